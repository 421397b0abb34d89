// The shell's own options in the settings store.
#include "shell/session/options.h"

#include <string.h>

#include "app/registry.h"
#include "app/settings.h"

static bool ReadFlag(RegistryKey key, const char* name)
{
    char text[32] = {0};
    uint32_t size = sizeof text;
    return key && RegistryQuery(key, name, text, &size) && size > 0 && text[0] == '1';
}

static void WriteFlag(RegistryKey key, const char* name, bool on)
{
    RegistrySet(key, name, REGISTRY_TEXT, on ? "1" : "0", 2);
}

void LoadShellOptions(ShellOptions* out)
{
    RegistryKey key = RegistryOpen(REGISTRY_LOCAL_MACHINE, MAIN_KEY, REGISTRY_QUERY);
    out->pauseOnFocusLoss = ReadFlag(key, "PauseOnFocusLoss");
    out->fullscreen = ReadFlag(key, "Fullscreen");
    if (key)
        RegistryClose(key);
}

void SaveShellOptions(const ShellOptions& options)
{
    RegistryKey key = RegistryOpen(REGISTRY_LOCAL_MACHINE, MAIN_KEY, REGISTRY_WRITE);
    if (!key)
        return;
    WriteFlag(key, "PauseOnFocusLoss", options.pauseOnFocusLoss);
    WriteFlag(key, "Fullscreen", options.fullscreen);
    RegistryClose(key);
}
