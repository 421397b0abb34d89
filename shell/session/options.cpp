// The shell's own options in the settings store.
#include "shell/session/options.h"

#include "app/settings.h"

void LoadShellOptions(ShellOptions* out)
{
    SettingValues v;
    SetSettingDefaults(&v);
    LoadSettingRows(READ_BY_SHELL, &v);
    out->pauseOnFocusLoss = v.pauseOnFocusLoss;
    out->fullscreen = v.fullscreen;
}

void SaveShellOptions(const ShellOptions& options)
{
    SettingValues v;
    SetSettingDefaults(&v);
    v.pauseOnFocusLoss = options.pauseOnFocusLoss;
    v.fullscreen = options.fullscreen;
    SaveSettingRows(READ_BY_SHELL, v);
}
