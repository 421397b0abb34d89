// Fuzz target: the settings file. Any text loads or is refused whole; the
// settings read from it stay in their ranges; a loaded document written
// out and loaded again is the same document.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "app/settings.h"
#include "core/motion.h"
#include "shell/ini_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniLoad load = LoadIniText((const char*)data, size);
    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    GameSettings settings;
    LoadSettings(&settings);
    WindowSettings window;
    LoadWindowSettings(&window);
    if (settings.fieldSize < FIELD_SIZE_MIN || settings.fieldSize > FIELD_SIZE_MAX)
        abort();
    if (load != INI_LOADED)
        return 0;
    std::string once = IniText();
    if (LoadIniText(once.data(), once.size()) == INI_BAD)
        abort();
    if (IniText() != once)
        abort();
    // A save over whatever was read writes only what loads back.
    WindowPlacement placement = {WINDOW_NORMAL, 1, 2, 3, 4};
    SaveSettings(&placement);
    std::string saved = IniText();
    if (LoadIniText(saved.data(), saved.size()) == INI_BAD)
        abort();
    return 0;
}
