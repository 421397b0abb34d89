// The settings store: which values are read and written, where, and how.
#include "app/settings.h"

#include <string.h>

#include "app/registry.h"
#include "app/settings_text.h"

static const uint32_t TEXT_SIZE = SETTING_TEXT_SIZE;  // a text value's buffer, terminator included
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
    k->user = k->machine = nullptr;
}

static bool ReadText(const ReadKey* k, const char* name, SettingText* out)
{
    return QueryText(k->user, name, out) || QueryText(k->machine, name, out);
}

static bool ReadNumber(const ReadKey* k, const char* name, int32_t* out)
{
    return QueryNumber(k->user, name, out) || QueryNumber(k->machine, name, out);
}

// One row's value, when the key holds it; else it keeps what it had.
static void ReadRow(const ReadKey* k, const SettingRow& row, SettingValues* values)
{
    if (row.dword) {
        int32_t n = 0;
        if (ReadNumber(k, row.name, &n))
            SettingFromStoredNumber(row, n, values);
        return;
    }
    SettingText t;
    if (ReadText(k, row.name, &t))
        SettingFromStoredText(row, t.bytes, t.length, values);
}

void LoadSettingRows(SettingReader reader, SettingValues* values)
{
    // A key is open while its rows come one after another: the main key is
    // closed before the keys key opens.
    ReadKey k = {nullptr, nullptr};
    int open = -1;
    for (const SettingRow& row : settingRows) {
        if (row.reader != reader)
            continue;
        if (row.section != open) {
            CloseReadKey(&k);
            k = OpenForReading(SettingKeyPath(row.section));
            open = row.section;
        }
        ReadRow(&k, row, values);
    }
    CloseReadKey(&k);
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
    k->target = k->userCopy = nullptr;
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
    SettingValues v;
    SetSettingDefaults(&v);
    LoadSettingRows(READ_BY_PALETTE, &v);
    *out = v.palette;
}

void LoadSettings(GameSettings* out)
{
    SettingValues v;
    SetSettingDefaults(&v);
    LoadSettingRows(READ_BY_SETTINGS, &v);
    *out = v.game;
}

void LoadWindowSettings(WindowSettings* out)
{
    SettingValues v;
    SetSettingDefaults(&v);
    LoadSettingRows(READ_BY_WINDOW, &v);
    *out = v.window;
    // A position or size with only one half given would put the window
    // (or its bottom edge) two thousand million pixels away: let the system
    // choose the pair instead.
    if (out->x == PLACEMENT_DEFAULT || out->y == PLACEMENT_DEFAULT)
        out->x = out->y = PLACEMENT_DEFAULT;
    if (out->width == PLACEMENT_DEFAULT || out->height == PLACEMENT_DEFAULT)
        out->width = out->height = PLACEMENT_DEFAULT;
}

// One row's value as the table keeps it: a number, or its text.
static void WriteRow(const WriteKey* k, SettingId id, const SettingValues& values)
{
    const SettingRow& row = settingRows[id];
    if (row.dword) {
        WriteNumber(k, row.name, SettingNumber(row, values));
        return;
    }
    char text[SETTING_TEXT_SIZE];
    SettingToText(row, values, text, sizeof text);
    WriteText(k, row.name, text);
}

void StoreLicenseRead()
{
    WriteKey k = OpenForWriting(MAIN_KEY, REGISTRY_SET_VALUE);
    if (k.target) {
        SettingValues v;
        SetSettingDefaults(&v);
        v.window.licenseRead = true;
        WriteRow(&k, SETTING_LICENSE_READ, v);
    }
    CloseWriteKey(&k);
}

static void WritePlacement(const WriteKey* k, const WindowPlacement* window)
{
    if (window->state == WINDOW_MINIMIZED)
        return;
    SettingValues v;
    SetSettingDefaults(&v);
    v.window.maximized = window->state == WINDOW_MAXIMIZED;
    WriteRow(k, SETTING_MAXIMIZED, v);
    if (window->state != WINDOW_NORMAL)
        return;
    v.window.x = window->left;
    v.window.y = window->top;
    v.window.width = window->right - window->left;
    v.window.height = window->bottom - window->top;
    WriteRow(k, SETTING_WINDOW_X, v);
    WriteRow(k, SETTING_WINDOW_Y, v);
    WriteRow(k, SETTING_WINDOW_W, v);
    WriteRow(k, SETTING_WINDOW_H, v);
}

void SaveSettings(int32_t highScore, int32_t fieldSize, const WindowPlacement* window)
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
    if (!ReadNumber(&stored, settingRows[SETTING_HI_SCORE].name, &best) || best < 0)
        best = 0;
    CloseReadKey(&stored);
    SettingValues v;
    SetSettingDefaults(&v);
    v.window.highScore = highScore;
    v.window.licenseRead = true;
    v.game.fieldSize = fieldSize;
    if (highScore != 0 && highScore > best)
        WriteRow(&k, SETTING_HI_SCORE, v);
    WriteRow(&k, SETTING_LICENSE_READ, v);
    WriteRow(&k, SETTING_FIELD_SIZE, v);
    WritePlacement(&k, window);
    CloseWriteKey(&k);
}

void SaveSettingRows(SettingReader reader, const SettingValues& values)
{
    WriteKey k = {nullptr, nullptr};
    int open = -1;
    for (int id = 0; id < SETTING_COUNT; id++) {
        const SettingRow& row = settingRows[id];
        if (row.reader != reader)
            continue;
        if (row.section != open) {
            CloseWriteKey(&k);
            k = OpenForWriting(SettingKeyPath(row.section), REGISTRY_WRITE);
            open = row.section;
        }
        if (k.target)
            WriteRow(&k, (SettingId)id, values);
    }
    CloseWriteKey(&k);
}

void SavePlacement(const WindowPlacement* window)
{
    WriteKey k = OpenForWriting(MAIN_KEY, REGISTRY_WRITE);
    if (k.target)
        WritePlacement(&k, window);
    CloseWriteKey(&k);
}
