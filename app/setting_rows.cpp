// The table of settings: every row, in the order the game reads them.
#include "app/setting_table.h"

#include "game/flow.h"

// Builds the constant table that drives the settings code: a row holds a setting's section, name,
// kind, limits, mend and the offset of its value in SettingValues. Two row macros fill in what the
// colours share and what the control keys share. The order of the rows is a rule of its own,
// because SettingId picks rows by index. The static assertions at the end stop the build when
// chosen ids and their rows no longer agree.
static constexpr int32_t Packed(Rgb c)
{
    // Red 0, green 255, blue 255 packs to 0x00FFFF. Three bytes fill 24 bits at most, so the
    // signed result is never negative, and SetSettingDefault takes it apart with the same shifts.
    return (int32_t)((uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue);
}

// The builds are single bits, so these masks are 7, 6 and 3, and a row belongs to a build when
// that build's bit is set.
const uint8_t IN_ALL = IN_WINDOWS | IN_NATIVE | IN_PAGE;
const uint8_t IN_PORTABLE = IN_NATIVE | IN_PAGE;
const uint8_t IN_DESKTOP = IN_WINDOWS | IN_NATIVE;

// The offset carries no type. Slot's callers cast by the row's kind: int32_t for numbers and
// bindings, bool for flags, Rgb for colours, and a char array of SETTING_TEXT_SIZE for texts. A
// row's kind and its field's type must therefore change together.
#define AT(field) offsetof(SettingValues, field)

// One of the sixteen colours, index i of colorNames.
#define COLOR_ROW(i)                                                                        \
    {SECTION_PALETTE, colorNames[i], SETTING_COLOR, false, READ_BY_PALETTE, IN_ALL, false, \
     Packed(defaultColors[i]), 0, 255, MEND_NONE, colorNames[i],                         \
     "<r,g,b> ; 0-255 each, as Cyan = 0,255,255", AT(palette.colors[i])}

// The one field name picks both the default binding and the place of the value, so the two cannot
// name different keys. The limits 0 and 255 bind a player's text only, since a stored key code is
// not checked against them.
#define KEY_ROW(name, field, label)                                                          \
    {SECTION_KEYS, name, SETTING_BINDING, false, READ_BY_SETTINGS, IN_ALL, false,            \
     defaultKeyBindings.field, 0, 255, MEND_NONE, label, "<key code>", AT(game.keys.field)}

// One array rather than four equal literals, so that the four placement rows hold the same pointer
// and count as sharing their help.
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
    {SECTION_MAIN, "Board", SETTING_TEXT, false, READ_BY_SHELL, IN_NATIVE, false, 0, 1,
     SETTING_TEXT_SIZE - 1, MEND_NONE, "Board",
     "<http://host:port> ; a board's address: games from its tickets, "
     "S in the best games sends one; empty: nothing is sent", AT(board)},
    // The page's board is the one serving it; a name is held to that
    // board's rule for names.
    {SECTION_MAIN, "BoardName", SETTING_TEXT, false, READ_BY_PAGE, IN_PAGE, false, 0, 1, 24,
     MEND_PRINTABLE, "Player name",
     "<name> ; the player's name on the board serving the page, 1-24 characters",
     AT(boardName)},
    {SECTION_MAIN, "BoardAutoSubmit", SETTING_FLAG, false, READ_BY_PAGE, IN_PAGE, false, 0, 0, 1,
     MEND_NONE, "Submit each new best game",
     "<0/1> ; 1: each new best game goes to that board", AT(boardAutoSubmit)},
};

// Compares at compile time, where strcmp cannot be relied on. The loop stops at the first
// difference or at the end of the row's name, and the last comparison is true only when both
// strings end there: "Mono" against "Monochrome" compares the terminator with 'c' and fails.
static constexpr bool Named(int id, const char* name)
{
    const char* a = settingRows[id].name;
    for (; *a && *a == *name; a++, name++) {
    }
    return *a == *name;
}

// The ids run from 0, so the last must be 37 for 38 rows. Too many rows would not compile, but too
// few would leave zeroed rows at the end, which is why the last row is also checked by name below.
static_assert(SETTING_BOARD_AUTO_SUBMIT + 1 == SETTING_COUNT, "a row without its id");
// Finding "Black" at the first colour and "DrawDelay" right after the last one fixes the length of
// the colour run. "Shield" and "Bomb" fix both ends of the key run in the same way. Rows inside
// those runs are not checked by name, so their order needs care when it is edited.
static_assert(Named(SETTING_MONO, "Mono") && Named(SETTING_FIRST_COLOR, "Black") &&
                  Named(SETTING_DRAW_DELAY, "DrawDelay") &&
                  Named(SETTING_FIELD_SIZE, "FieldSize") &&
                  Named(SETTING_FIRST_KEY, "Shield") && Named(SETTING_HI_SCORE - 1, "Bomb") &&
                  Named(SETTING_HI_SCORE, "HiScore") && Named(SETTING_WINDOW_X, "WindowX") &&
                  Named(SETTING_WINDOW_Y, "WindowY") && Named(SETTING_WINDOW_W, "WindowW") &&
                  Named(SETTING_WINDOW_H, "WindowH") && Named(SETTING_MAXIMIZED, "Maximized") &&
                  Named(SETTING_LICENSE_READ, "LicenseRead") &&
                  Named(SETTING_PAUSE_ON_FOCUS_LOSS, "PauseOnFocusLoss") &&
                  Named(SETTING_FULLSCREEN, "Fullscreen") && Named(SETTING_BOARD, "Board") &&
                  Named(SETTING_BOARD_NAME, "BoardName") &&
                  Named(SETTING_BOARD_AUTO_SUBMIT, "BoardAutoSubmit"),
              "the ids name their rows");
