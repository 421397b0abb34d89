// The shell's own options in the settings store.
#include "shell/session/options.h"

#include <string.h>

#include "app/settings.h"

// Defaults go in before the rows are loaded, so v is never read uninitialised.
void LoadShellOptions(ShellOptions* out)
{
    SettingValues v;
    SetSettingDefaults(&v);
    LoadSettingRows(READ_BY_SHELL, &v);
    out->pauseOnFocusLoss = v.pauseOnFocusLoss;
    out->fullscreen = v.fullscreen;
    memcpy(out->board, v.board, sizeof out->board);
}

// Only these three values come from the caller; the rest of v holds defaults, so the READ_BY_SHELL
// selection matters.
void SaveShellOptions(const ShellOptions& options)
{
    SettingValues v;
    SetSettingDefaults(&v);
    v.pauseOnFocusLoss = options.pauseOnFocusLoss;
    v.fullscreen = options.fullscreen;
    memcpy(v.board, options.board, sizeof v.board);
    SaveSettingRows(READ_BY_SHELL, v);
}
