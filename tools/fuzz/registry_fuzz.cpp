// Fuzz target: the settings readers over an in-memory registry holding
// whatever the input says: values of any type and length, under both roots,
// the names the program reads among them.
#include <stddef.h>
#include <stdint.h>

#include "app/registry_memory.h"
#include "app/settings.h"
#include "core/motion.h"
#include "game/ship.h"
#include "game/state.h"
#include "render/colors.h"
#include "tools/fuzz/require.h"

static const char* const keyPaths[] = {
    "SOFTWARE\\Games\\Kravolt\\",
    "SOFTWARE\\Games\\Kravolt\\Palette\\",
    "SOFTWARE\\Games\\Kravolt\\Keys\\",
};

static const char* const valueNames[] = {
    "HiScore", "WindowX",  "WindowY",   "WindowW",   "WindowH",      "Maximized", "LicenseRead",
    "DrawDelay", "FieldSize", "Mono",   "Shield",    "Clockwise",    "CtrClockwise",
    "Thrust",  "RevThrust", "Fire",     "Bomb",      "Black",        "DkGrey",    "Grey",
    "White",   "DkRed",    "Red",       "DkGreen",   "Green",        "DkBlue",    "Blue",
    "DkYellow", "Yellow",  "DkCyan",    "Cyan",      "DkMagenta",    "Magenta",   "Other",
};

const size_t KEY_COUNT = sizeof keyPaths / sizeof keyPaths[0];
const size_t NAME_COUNT = sizeof valueNames / sizeof valueNames[0];

// Each value: root and type in one byte, key, name, length (up to 63, so
// that some do not fit the 32-byte text buffer), then the data bytes.
static bool refused[2];

static void FillRegistry(const uint8_t* data, size_t size)
{
    MemoryRegistryClear();
    refused[0] = refused[1] = false;
    size_t i = 0;
    while (i + 4 <= size) {
        uint8_t head = data[i];
        RegistryRoot root = head & 1 ? REGISTRY_CURRENT_USER : REGISTRY_LOCAL_MACHINE;
        RegistryType type = (RegistryType)((head >> 1) % 3);
        if (head & 0x80) {
            MemoryRegistryRefuseOpening(root, true);
            refused[root] = true;
        }
        const char* path = keyPaths[data[i + 1] % KEY_COUNT];
        const char* name = valueNames[data[i + 2] % NAME_COUNT];
        size_t length = data[i + 3] & 63;
        i += 4;
        if (length > size - i)
            length = size - i;
        MemoryRegistryPut(root, path, name, type, data + i, (uint32_t)length);
        i += length;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FillRegistry(data, size);

    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    REQUIRE(MemoryRegistryOpenKeys() == 0);

    GameSettings settings;
    LoadSettings(&settings);
    REQUIRE(MemoryRegistryOpenKeys() == 0);
    REQUIRE(settings.fieldSize >= FIELD_SIZE_MIN && settings.fieldSize <= FIELD_SIZE_MAX);
    REQUIRE(settings.fieldSize % FIELD_SIZE_STEP == 0);
    REQUIRE(settings.frameDelay >= 0);

    WindowSettings window;
    LoadWindowSettings(&window);
    REQUIRE(MemoryRegistryOpenKeys() == 0);
    REQUIRE(window.highScore >= 0);
    REQUIRE((window.x == PLACEMENT_DEFAULT) == (window.y == PLACEMENT_DEFAULT));
    REQUIRE((window.width == PLACEMENT_DEFAULT) == (window.height == PLACEMENT_DEFAULT));

    // What is saved reads back the same, unless neither root opens.
    if (refused[REGISTRY_LOCAL_MACHINE] && refused[REGISTRY_CURRENT_USER])
        return 0;
    // The game's values at exit, as a run that changed nothing leaves them.
    fieldSize = settings.fieldSize;
    highScore = window.highScore;
    WindowPlacement placement = {WINDOW_NORMAL, 10, 20, 650, 500};
    SaveSettings(highScore, fieldSize, &placement);
    REQUIRE(MemoryRegistryOpenKeys() == 0);
    GameSettings again;
    LoadSettings(&again);
    REQUIRE(again.fieldSize == settings.fieldSize);
    int32_t savedHigh = window.highScore;
    LoadWindowSettings(&window);
    REQUIRE(window.highScore == savedHigh);
    REQUIRE(window.x == 10 && window.y == 20 && window.width == 640 && window.height == 480);
    REQUIRE(!window.maximized);
    REQUIRE(window.licenseRead);
    return 0;
}
