// The settings store: which values are read and written, where, and how.
#include "app/settings.h"

#include <string.h>

#include "app/registry.h"
#include "app/settings_text.h"
#include "core/motion.h"
#include "game/ship.h"
#include "game/state.h"

static const uint32_t TEXT_SIZE = 32;    // a text value's buffer, terminator included
static const uint32_t NUMBER_SIZE = 4;   // HiScore and LicenseRead

// A text value as read: at most TEXT_SIZE bytes, and its length up to the
// terminator or the buffer's end, whichever comes first. Data that fills
// the whole buffer carries no terminator, so nothing may run past length.
struct SettingText {
    char bytes[TEXT_SIZE];
    size_t length;
};

// True when key holds name as a non-empty text.
static bool QueryText(RegistryKey key, const char* name, SettingText* out)
{
    if (!key)
        return false;
    memset(out->bytes, 0, sizeof out->bytes);
    uint32_t size = TEXT_SIZE;
    if (!RegistryQuery(key, name, out->bytes, &size))
        return false;
    if (size > TEXT_SIZE)
        size = TEXT_SIZE;
    out->length = BoundedTextLength(out->bytes, size);
    return out->length > 0;
}

// True when key holds name in at most four bytes, read as a little-endian
// number whatever its type: a shorter value fills the low bytes.
static bool QueryNumber(RegistryKey key, const char* name, int32_t* out)
{
    if (!key)
        return false;
    unsigned char bytes[NUMBER_SIZE] = {0, 0, 0, 0};
    uint32_t size = NUMBER_SIZE;
    if (!RegistryQuery(key, name, bytes, &size))
        return false;
    uint32_t v = 0;
    for (uint32_t i = 0; i < size && i < NUMBER_SIZE; i++)
        v |= (uint32_t)bytes[i] << (8 * i);
    *out = (int32_t)v;
    return true;
}

// A settings key opened for reading under both roots.
struct ReadKey {
    RegistryKey user;
    RegistryKey machine;
};

static ReadKey OpenForReading(const char* path)
{
    ReadKey k;
    k.user = RegistryOpen(REGISTRY_CURRENT_USER, path, REGISTRY_QUERY);
    k.machine = RegistryOpen(REGISTRY_LOCAL_MACHINE, path, REGISTRY_QUERY);
    return k;
}

static void CloseReadKey(ReadKey* k)
{
    if (k->user)
        RegistryClose(k->user);
    if (k->machine)
        RegistryClose(k->machine);
}

static bool ReadText(const ReadKey* k, const char* name, SettingText* out)
{
    return QueryText(k->user, name, out) || QueryText(k->machine, name, out);
}

static bool ReadNumber(const ReadKey* k, const char* name, int32_t* out)
{
    return QueryNumber(k->user, name, out) || QueryNumber(k->machine, name, out);
}

static int32_t ReadDecimal(const ReadKey* k, const char* name, int32_t fallback)
{
    SettingText t;
    if (!ReadText(k, name, &t))
        return fallback;
    return DecimalFromText(t.bytes, t.length);
}

static bool ReadFlag(const ReadKey* k, const char* name)
{
    SettingText t;
    return ReadText(k, name, &t) && t.bytes[0] == '1';
}

// A settings key opened for writing: under HKEY_LOCAL_MACHINE when it
// allows that, else under HKEY_CURRENT_USER.
struct WriteKey {
    RegistryKey target;
    // Only when the target is the machine's key: the user's key, whose
    // copies of the values written would otherwise shadow them at the next
    // read (left there by a run without the right to write the machine's).
    RegistryKey userCopy;
};

static WriteKey OpenForWriting(const char* path, RegistryAccess access)
{
    WriteKey k = {nullptr, nullptr};
    k.target = RegistryOpen(REGISTRY_LOCAL_MACHINE, path, access);
    if (k.target)
        k.userCopy = RegistryOpen(REGISTRY_CURRENT_USER, path, REGISTRY_QUERY_AND_SET);
    else
        k.target = RegistryOpen(REGISTRY_CURRENT_USER, path, access);
    return k;
}

static void CloseWriteKey(WriteKey* k)
{
    if (k->target)
        RegistryClose(k->target);
    if (k->userCopy)
        RegistryClose(k->userCopy);
}

// The text is written with its terminator, the size counting both.
static void WriteText(const WriteKey* k, const char* name, const char* text)
{
    uint32_t size = (uint32_t)strlen(text) + 1;
    RegistrySet(k->target, name, REGISTRY_TEXT, text, size);
    SettingText shadow;
    if (QueryText(k->userCopy, name, &shadow))
        RegistrySet(k->userCopy, name, REGISTRY_TEXT, text, size);
}

static void WriteDecimal(const WriteKey* k, const char* name, int32_t value)
{
    char text[12];
    FormatDecimal(value, text, sizeof text);
    WriteText(k, name, text);
}

static void WriteNumber(const WriteKey* k, const char* name, int32_t value)
{
    uint32_t v = (uint32_t)value;
    unsigned char bytes[NUMBER_SIZE] = {(unsigned char)v, (unsigned char)(v >> 8),
                                        (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
    RegistrySet(k->target, name, REGISTRY_NUMBER, bytes, NUMBER_SIZE);
    int32_t shadow;
    if (QueryNumber(k->userCopy, name, &shadow))
        RegistrySet(k->userCopy, name, REGISTRY_NUMBER, bytes, NUMBER_SIZE);
}

void LoadPaletteSettings(PaletteSettings* out)
{
    ReadKey k = OpenForReading(PALETTE_KEY);
    out->mono = ReadFlag(&k, "Mono");
    for (int i = 0; i < COLOR_COUNT; i++) {
        SettingText t;
        if (ReadText(&k, colorNames[i], &t))
            out->colors[i] = ColorFromText(t.bytes, t.length);
        else
            out->colors[i] = defaultColors[i];
    }
    CloseReadKey(&k);
}

void LoadSettings(GameSettings* out)
{
    ReadKey k = OpenForReading(MAIN_KEY);
    out->frameDelay = ReadDecimal(&k, "DrawDelay", 50);
    // The timer takes its period unsigned: a negative delay would be a
    // frame every 24 days or so, a game frozen at its first frame.
    if (out->frameDelay < 0)
        out->frameDelay = 50;
    SettingText t;
    if (ReadText(&k, "FieldSize", &t))
        out->fieldSize = FieldSizeFromNumber(DecimalFromText(t.bytes, t.length));
    else
        out->fieldSize = FIELD_SIZE_NORMAL;
    CloseReadKey(&k);

    k = OpenForReading(KEYS_KEY);
    const KeyBindings& d = defaultKeyBindings;
    KeyBindings& keys = out->keys;
    keys.shield = ReadDecimal(&k, "Shield", d.shield);
    keys.clockwise = ReadDecimal(&k, "Clockwise", d.clockwise);
    keys.ctrClockwise = ReadDecimal(&k, "CtrClockwise", d.ctrClockwise);
    keys.thrust = ReadDecimal(&k, "Thrust", d.thrust);
    keys.revThrust = ReadDecimal(&k, "RevThrust", d.revThrust);
    keys.fire = ReadDecimal(&k, "Fire", d.fire);
    keys.bomb = ReadDecimal(&k, "Bomb", d.bomb);
    CloseReadKey(&k);
}

void LoadWindowSettings(WindowSettings* out)
{
    ReadKey k = OpenForReading(MAIN_KEY);
    int32_t stored = 0;
    out->highScore = ReadNumber(&k, "HiScore", &stored) && stored > 0 ? stored : 0;
    out->x = ReadDecimal(&k, "WindowX", PLACEMENT_DEFAULT);
    out->y = ReadDecimal(&k, "WindowY", PLACEMENT_DEFAULT);
    out->width = ReadDecimal(&k, "WindowW", PLACEMENT_DEFAULT);
    out->height = ReadDecimal(&k, "WindowH", PLACEMENT_DEFAULT);
    out->maximized = ReadFlag(&k, "Maximized");
    int32_t license = 0;
    out->licenseRead = ReadNumber(&k, "LicenseRead", &license) && license == 1;
    CloseReadKey(&k);

    // A position or size with only one half given would put the window
    // (or its bottom edge) two thousand million pixels away: let the system
    // choose the pair instead.
    if (out->x == PLACEMENT_DEFAULT || out->y == PLACEMENT_DEFAULT)
        out->x = out->y = PLACEMENT_DEFAULT;
    if (out->width == PLACEMENT_DEFAULT || out->height == PLACEMENT_DEFAULT)
        out->width = out->height = PLACEMENT_DEFAULT;
}

void StoreLicenseRead()
{
    WriteKey k = OpenForWriting(MAIN_KEY, REGISTRY_SET_VALUE);
    if (k.target)
        WriteNumber(&k, "LicenseRead", 1);
    CloseWriteKey(&k);
}

static void WritePlacement(const WriteKey* k, const WindowPlacement* window)
{
    if (window->state == WINDOW_MAXIMIZED) {
        WriteText(k, "Maximized", "1");
    } else if (window->state == WINDOW_NORMAL) {
        WriteText(k, "Maximized", "0");
        WriteDecimal(k, "WindowX", window->left);
        WriteDecimal(k, "WindowY", window->top);
        WriteDecimal(k, "WindowW", window->right - window->left);
        WriteDecimal(k, "WindowH", window->bottom - window->top);
    }
}

void SaveSettings(const WindowPlacement* window)
{
    WriteKey k = OpenForWriting(MAIN_KEY, REGISTRY_WRITE);
    if (!k.target) {
        CloseWriteKey(&k);
        return;
    }
    // Another copy of the game may have saved a better score since this one
    // read its own: the save keeps the higher of the two.
    ReadKey stored = OpenForReading(MAIN_KEY);
    int32_t best = 0;
    if (!ReadNumber(&stored, "HiScore", &best) || best < 0)
        best = 0;
    CloseReadKey(&stored);
    if (highScore != 0 && highScore > best)
        WriteNumber(&k, "HiScore", highScore);
    WriteNumber(&k, "LicenseRead", 1);
    WriteDecimal(&k, "FieldSize", FieldSizeToNumber(fieldSize));
    WritePlacement(&k, window);
    CloseWriteKey(&k);
}

void SavePlacement(const WindowPlacement* window)
{
    WriteKey k = OpenForWriting(MAIN_KEY, REGISTRY_WRITE);
    if (k.target)
        WritePlacement(&k, window);
    CloseWriteKey(&k);
}
