// The table of settings, and reading and writing one row's value.
#include "app/setting_table.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "app/settings_text.h"
#include "core/motion.h"
#include "game/flow.h"

static constexpr int32_t Packed(Rgb c)
{
    return (int32_t)((uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue);
}

const uint8_t IN_ALL = IN_WINDOWS | IN_NATIVE | IN_PAGE;
const uint8_t IN_PORTABLE = IN_NATIVE | IN_PAGE;
const uint8_t IN_DESKTOP = IN_WINDOWS | IN_NATIVE;

#define AT(field) offsetof(SettingValues, field)

// One of the sixteen colours, index i of colorNames.
#define COLOR_ROW(i)                                                                        \
    {SECTION_PALETTE, colorNames[i], SETTING_COLOR, false, READ_BY_PALETTE, IN_ALL, false, \
     Packed(defaultColors[i]), 0, 255, MEND_NONE, colorNames[i],                         \
     "<r,g,b> ; 0-255 each, as Cyan = 0,255,255", AT(palette.colors[i])}

#define KEY_ROW(name, field, label)                                                          \
    {SECTION_KEYS, name, SETTING_BINDING, false, READ_BY_SETTINGS, IN_ALL, false,            \
     defaultKeyBindings.field, 0, 255, MEND_NONE, label, "<key code>", AT(game.keys.field)}

static const char WINDOW_HELP[] = "<n> ; the window, in pixels";

// In the order the game reads them: the palette first, then the frame
// delay, the field size and the keys, then what the window's creation
// reads; the portable builds' own options last.
constexpr SettingRow settingRows[SETTING_COUNT] = {
    {SECTION_PALETTE, "Mono", SETTING_FLAG, false, READ_BY_PALETTE, IN_ALL, false, 0, 0, 1,
     MEND_NONE, "Monochrome", "<0/1> ; 1: every colour but black shows white", AT(palette.mono)},
    COLOR_ROW(0), COLOR_ROW(1), COLOR_ROW(2), COLOR_ROW(3), COLOR_ROW(4), COLOR_ROW(5),
    COLOR_ROW(6), COLOR_ROW(7), COLOR_ROW(8), COLOR_ROW(9), COLOR_ROW(10), COLOR_ROW(11),
    COLOR_ROW(12), COLOR_ROW(13), COLOR_ROW(14), COLOR_ROW(15),

    {SECTION_MAIN, "DrawDelay", SETTING_NUMBER, false, READ_BY_SETTINGS, IN_ALL, false,
     FRAME_DELAY_NORMAL, 0, 1000, MEND_NOT_NEGATIVE, "Frame delay, ms",
     "<ms> ; milliseconds a frame, 0-1000, 50 by default", AT(game.frameDelay)},
    {SECTION_MAIN, "FieldSize", SETTING_NUMBER, false, READ_BY_SETTINGS, IN_ALL, false, 0, -8, 8,
     MEND_FIELD_SIZE, "Field size", "<sz> ; -8 (very small) < 0 (normal) < 8 (very large)",
     AT(game.fieldSize)},
    KEY_ROW("Shield", shield, "Shields"),
    KEY_ROW("Clockwise", clockwise, "Spin left"),
    KEY_ROW("CtrClockwise", ctrClockwise, "Spin right"),
    KEY_ROW("Thrust", thrust, "Forward thrust"),
    KEY_ROW("RevThrust", revThrust, "Reverse thrust"),
    KEY_ROW("Fire", fire, "Fire"),
    KEY_ROW("Bomb", bomb, "Smartbomb"),

    {SECTION_MAIN, "HiScore", SETTING_NUMBER, true, READ_BY_WINDOW, IN_ALL, true, 0, 0, INT32_MAX,
     MEND_POSITIVE, "High score", "dword:<n> ; the high score", AT(window.highScore)},
    {SECTION_MAIN, "WindowX", SETTING_NUMBER, false, READ_BY_WINDOW, IN_DESKTOP, true,
     PLACEMENT_DEFAULT, INT32_MIN, INT32_MAX, MEND_NONE, "Window's left edge", WINDOW_HELP,
     AT(window.x)},
    {SECTION_MAIN, "WindowY", SETTING_NUMBER, false, READ_BY_WINDOW, IN_DESKTOP, true,
     PLACEMENT_DEFAULT, INT32_MIN, INT32_MAX, MEND_NONE, "Window's top edge", WINDOW_HELP,
     AT(window.y)},
    {SECTION_MAIN, "WindowW", SETTING_NUMBER, false, READ_BY_WINDOW, IN_DESKTOP, true,
     PLACEMENT_DEFAULT, INT32_MIN, INT32_MAX, MEND_NONE, "Window's width", WINDOW_HELP,
     AT(window.width)},
    {SECTION_MAIN, "WindowH", SETTING_NUMBER, false, READ_BY_WINDOW, IN_DESKTOP, true,
     PLACEMENT_DEFAULT, INT32_MIN, INT32_MAX, MEND_NONE, "Window's height", WINDOW_HELP,
     AT(window.height)},
    {SECTION_MAIN, "Maximized", SETTING_FLAG, false, READ_BY_WINDOW, IN_DESKTOP, true, 0, 0, 1,
     MEND_NONE, "Maximized", "<0/1> ; 1: the window opens maximized", AT(window.maximized)},
    {SECTION_MAIN, "LicenseRead", SETTING_FLAG, true, READ_BY_WINDOW, IN_ALL, true, 0, 0, 1,
     MEND_EXACTLY_ONE, "First-run notice read", "dword:<0/1> ; 1: the first-run notice was read",
     AT(window.licenseRead)},

    {SECTION_MAIN, "PauseOnFocusLoss", SETTING_FLAG, false, READ_BY_SHELL, IN_PORTABLE, false, 0,
     0, 1, MEND_NONE, "Pause while the game is not in front",
     "<0/1> ; 1: pause while the game is not in front", AT(pauseOnFocusLoss)},
    {SECTION_MAIN, "Fullscreen", SETTING_FLAG, false, READ_BY_SHELL, IN_NATIVE, true, 0, 0, 1,
     MEND_NONE, "Fullscreen", "<0/1> ; 1: the window fills the screen", AT(fullscreen)},
    {SECTION_MAIN, "Board", SETTING_TEXT, false, READ_BY_SHELL, IN_NATIVE, false, 0, 0, 0,
     MEND_NONE, "Board", "<http://host:port> ; a board's address: games from its tickets, "
     "S in the best games sends one; empty: nothing is sent", AT(board)},
};

static constexpr bool Named(int id, const char* name)
{
    const char* a = settingRows[id].name;
    for (; *a && *a == *name; a++, name++) {
    }
    return *a == *name;
}

static_assert(SETTING_BOARD + 1 == SETTING_COUNT, "a row without its id");
static_assert(Named(SETTING_MONO, "Mono") && Named(SETTING_FIRST_COLOR, "Black") &&
                  Named(SETTING_DRAW_DELAY, "DrawDelay") &&
                  Named(SETTING_FIELD_SIZE, "FieldSize") &&
                  Named(SETTING_FIRST_KEY, "Shield") && Named(SETTING_HI_SCORE - 1, "Bomb") &&
                  Named(SETTING_HI_SCORE, "HiScore") && Named(SETTING_WINDOW_X, "WindowX") &&
                  Named(SETTING_WINDOW_Y, "WindowY") && Named(SETTING_WINDOW_W, "WindowW") &&
                  Named(SETTING_WINDOW_H, "WindowH") && Named(SETTING_MAXIMIZED, "Maximized") &&
                  Named(SETTING_LICENSE_READ, "LicenseRead") &&
                  Named(SETTING_PAUSE_ON_FOCUS_LOSS, "PauseOnFocusLoss") &&
                  Named(SETTING_FULLSCREEN, "Fullscreen") && Named(SETTING_BOARD, "Board"),
              "the ids name their rows");

static const char* const SECTION_NAMES[SECTION_COUNT] = {"Kravolt", "Palette", "Keys"};
const char MAIN_KEY[] = "SOFTWARE\\Games\\Kravolt\\";
const char PALETTE_KEY[] = "SOFTWARE\\Games\\Kravolt\\Palette\\";
const char KEYS_KEY[] = "SOFTWARE\\Games\\Kravolt\\Keys\\";
static const char* const KEY_PATHS[SECTION_COUNT] = {MAIN_KEY, PALETTE_KEY, KEYS_KEY};

const char* SettingSectionName(SettingSection section)
{
    return SECTION_NAMES[section];
}

const char* SettingKeyPath(SettingSection section)
{
    return KEY_PATHS[section];
}

static bool Same(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    return *a == *b;
}

const SettingRow* FindSettingIn(SettingSection section, const char* name)
{
    if (!name)
        return nullptr;
    for (const SettingRow& row : settingRows)
        if (row.section == section && Same(row.name, name))
            return &row;
    return nullptr;
}

bool FindSettingSection(const char* name, SettingSection* out)
{
    for (int s = 0; name && s < SECTION_COUNT; s++) {
        if (Same(SECTION_NAMES[s], name)) {
            *out = (SettingSection)s;
            return true;
        }
    }
    return false;
}

const SettingRow* FindSetting(const char* section, const char* name)
{
    SettingSection s;
    return FindSettingSection(section, &s) ? FindSettingIn(s, name) : nullptr;
}

static void* Slot(const SettingRow& row, SettingValues* values)
{
    return (char*)values + row.offset;
}

static const void* Slot(const SettingRow& row, const SettingValues& values)
{
    return (const char*)&values + row.offset;
}

// A number as written into its place: FieldSize's v becomes the field's
// half-height; any other number is its own value.
static void PutNumber(const SettingRow& row, int32_t v, SettingValues* values)
{
    int32_t* slot = (int32_t*)Slot(row, values);
    *slot = row.mend == MEND_FIELD_SIZE ? FieldSizeFromNumber(v) : v;
}

static void PutFlag(const SettingRow& row, bool on, SettingValues* values)
{
    *(bool*)Slot(row, values) = on;
}

static void PutColor(const SettingRow& row, Rgb c, SettingValues* values)
{
    *(Rgb*)Slot(row, values) = c;
}

static void PutText(const SettingRow& row, const char* text, size_t length, SettingValues* values)
{
    char* slot = (char*)Slot(row, values);
    length = BoundedTextLength(text, length < SETTING_TEXT_SIZE ? length : SETTING_TEXT_SIZE - 1);
    memcpy(slot, text, length);
    slot[length] = '\0';
}

void SetSettingDefault(const SettingRow& row, SettingValues* values)
{
    uint32_t d = (uint32_t)row.byDefault;
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING:
        PutNumber(row, row.byDefault, values);
        break;
    case SETTING_FLAG:
        PutFlag(row, row.byDefault != 0, values);
        break;
    case SETTING_COLOR:
        PutColor(row, Rgb{(uint8_t)(d >> 16), (uint8_t)(d >> 8), (uint8_t)d}, values);
        break;
    case SETTING_TEXT:
        PutText(row, "", 0, values);
        break;
    }
}

void SetSettingDefaults(SettingValues* values)
{
    memset(values, 0, sizeof *values);
    for (const SettingRow& row : settingRows)
        SetSettingDefault(row, values);
}

// A number read as the game always took it, its mend applied.
static void PutStoredNumber(const SettingRow& row, int32_t v, SettingValues* values)
{
    switch (row.mend) {
    case MEND_NOT_NEGATIVE:
        if (v < 0)
            v = row.byDefault;
        break;
    case MEND_POSITIVE:
        if (v <= 0)
            v = 0;
        break;
    case MEND_NONE:
    case MEND_FIELD_SIZE:
    case MEND_EXACTLY_ONE:
        break;
    }
    PutNumber(row, v, values);
}

void SettingFromStoredText(const SettingRow& row, const char* text, size_t length,
                           SettingValues* values)
{
    length = BoundedTextLength(text, length);
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING:
        PutStoredNumber(row, DecimalFromText(text, length), values);
        break;
    case SETTING_FLAG:
        PutFlag(row, length > 0 && text[0] == '1', values);
        break;
    case SETTING_COLOR:
        PutColor(row, ColorFromText(text, length), values);
        break;
    case SETTING_TEXT:
        PutText(row, text, length, values);
        break;
    }
}

void SettingFromStoredNumber(const SettingRow& row, int32_t number, SettingValues* values)
{
    if (row.kind == SETTING_FLAG)
        PutFlag(row, row.mend == MEND_EXACTLY_ONE ? number == 1 : number != 0, values);
    else
        PutStoredNumber(row, number, values);
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// True when text (from its start) holds the number the decimal conversion
// reads: blanks, a sign, then a digit.
static bool HasNumber(const char* text)
{
    while (IsBlank(*text))
        text++;
    if (*text == '+' || *text == '-')
        text++;
    return *text >= '0' && *text <= '9';
}

// Every component of a colour given starts with its number: "255,0,0",
// "128" and "0,64" do; "#808080" and "0,green" do not.
static bool HasColorNumbers(const char* text)
{
    for (int component = 0; component < 3; component++) {
        if (!HasNumber(text))
            return false;
        text = strchr(text, ',');
        if (!text)
            return true;
        text++;
    }
    return true;
}

static char reason[160];

static const char* Refuse(const char* what, const SettingRow& row)
{
    switch (row.kind) {
    case SETTING_COLOR:
        snprintf(reason, sizeof reason, "%s: %s is r,g,b, numbers from 0 to 255", what, row.name);
        break;
    case SETTING_BINDING:
        snprintf(reason, sizeof reason, "%s: %s is a key code from %d to %d", what, row.name,
                 (int)row.low, (int)row.high);
        break;
    case SETTING_TEXT:
        snprintf(reason, sizeof reason, "%s: %s is at most %u characters", what, row.name,
                 (unsigned)(SETTING_TEXT_SIZE - 1));
        break;
    case SETTING_NUMBER:
    case SETTING_FLAG:
        snprintf(reason, sizeof reason, "%s: %s is a number from %d to %d", what, row.name,
                 (int)row.low, (int)row.high);
        break;
    }
    return reason;
}

const char* SettingFromText(const SettingRow& row, const char* text, SettingValues* values)
{
    if (!text)
        text = "";
    const size_t length = strlen(text);
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING: {
        if (!HasNumber(text))
            return Refuse(row.kind == SETTING_BINDING ? "not a key code" : "not a number", row);
        int32_t v = DecimalFromText(text, length);
        if (row.mend == MEND_FIELD_SIZE)
            v = FieldSizeToNumber(FieldSizeFromNumber(v));
        else if (v < row.low || v > row.high)
            return Refuse("out of range", row);
        PutNumber(row, v, values);
        return nullptr;
    }
    case SETTING_FLAG:
        PutFlag(row, text[0] == '1', values);
        return nullptr;
    case SETTING_COLOR:
        if (!HasColorNumbers(text))
            return Refuse("not a colour", row);
        PutColor(row, ColorFromText(text, length), values);
        return nullptr;
    case SETTING_TEXT:
        if (length >= SETTING_TEXT_SIZE)
            return Refuse("too long", row);
        PutText(row, text, length, values);
        return nullptr;
    }
    return nullptr;
}

size_t SettingToText(const SettingRow& row, const SettingValues& values, char* out, size_t size)
{
    const void* slot = Slot(row, values);
    int n = 0;
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING: {
        int32_t v = *(const int32_t*)slot;
        if (row.mend == MEND_FIELD_SIZE)
            v = FieldSizeToNumber(v);
        n = snprintf(out, size, "%d", (int)v);
        break;
    }
    case SETTING_FLAG:
        n = snprintf(out, size, "%d", *(const bool*)slot ? 1 : 0);
        break;
    case SETTING_COLOR: {
        Rgb c = *(const Rgb*)slot;
        n = snprintf(out, size, "%d,%d,%d", c.red, c.green, c.blue);
        break;
    }
    case SETTING_TEXT:
        n = snprintf(out, size, "%s", (const char*)slot);
        break;
    }
    return n > 0 ? (size_t)n : 0;
}

int32_t SettingNumber(const SettingRow& row, const SettingValues& values)
{
    const void* slot = Slot(row, values);
    if (row.kind == SETTING_FLAG)
        return *(const bool*)slot ? 1 : 0;
    return *(const int32_t*)slot;
}
