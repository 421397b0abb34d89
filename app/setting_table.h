// Every setting the game keeps between runs, named once: its section and
// name, kind, default, the range a player may give and the mend of what
// lies beyond it, its help line and where its value goes. The registry
// reads and saves, the INI store's checks, the settings screens and the
// portable builds' help all go through these rows. Portable.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/reset.h"
#include "render/colors.h"

// The registry's main key and its two subkeys; in an INI document the
// sections "Kravolt", "Palette" and "Keys".
enum SettingSection { SECTION_MAIN, SECTION_PALETTE, SECTION_KEYS };
const int SECTION_COUNT = 3;

enum SettingKind {
    SETTING_NUMBER,   // decimal text, or a 4-byte number where dword is set
    SETTING_TEXT,     // text of low to high characters, or empty (not set)
    SETTING_COLOR,    // "r,g,b"
    SETTING_BINDING,  // a virtual-key code as decimal text
    SETTING_FLAG,     // "1" is on, any other text off
};

// A value's text as the registry holds it, terminator included.
const size_t SETTING_TEXT_SIZE = 32;

// The start-up reader of each value; every reader takes its rows in the
// table's order, which is the order of the reads the game always made.
enum SettingReader {
    READ_BY_PALETTE,   // BuildPalette, first of all: Mono, then the colours
    READ_BY_SETTINGS,  // LoadSettings: DrawDelay, FieldSize, the seven keys
    READ_BY_WINDOW,    // CreateMainWindow: HiScore, the placement, LicenseRead
    READ_BY_SHELL,     // the options of the portable builds alone
    READ_BY_PAGE,      // the page's own, which its scripts read and set where the page
                       // shows them (the Best games table): never the session's, so its
                       // saves leave them as stored, nor a settings panel's
};

// What becomes of a value that was read.
enum SettingMend {
    MEND_NONE,          // used as read
    MEND_FIELD_SIZE,    // v to the half-height (12 - v) x 1024, held to 4096..20480
    MEND_NOT_NEGATIVE,  // a negative number takes the default: the timer's period is unsigned
    MEND_POSITIVE,      // 0 or less is 0
    MEND_EXACTLY_ONE,   // a flag kept as a number: on only when it is 1
    MEND_PRINTABLE,     // a text of printable ASCII, no space at either end, or the default
};

// The builds that keep a value (SettingRow::builds).
const uint8_t IN_WINDOWS = 1;  // the registry of the Windows program
const uint8_t IN_NATIVE = 2;   // kravolt.ini
const uint8_t IN_PAGE = 4;     // the page's storage

// The placement value that lets the system choose (CW_USEDEFAULT).
const int32_t PLACEMENT_DEFAULT = INT32_MIN;

struct WindowSettings {
    int32_t x, y, width, height;  // outer placement; PLACEMENT_DEFAULT where absent
    bool maximized;               // Maximized starts with "1"
    bool licenseRead;             // LicenseRead is 1: no first-run notice
    int32_t highScore;            // HiScore; 0 where absent or not above 0
};

// Every value of the table, as the game uses it.
struct SettingValues {
    PaletteSettings palette;
    GameSettings game;
    WindowSettings window;
    bool pauseOnFocusLoss;  // PauseOnFocusLoss
    bool fullscreen;        // Fullscreen: the native window's state at its last close
    char board[SETTING_TEXT_SIZE];  // Board: a board's address; empty, nothing is sent
    char boardName[SETTING_TEXT_SIZE];  // BoardName: the page's player on its board
    bool boardAutoSubmit;               // BoardAutoSubmit: the page sends each new best game
};

struct SettingRow {
    SettingSection section;
    const char* name;    // the registry value's and the INI line's own spelling
    SettingKind kind;
    bool dword;          // kept as a 4-byte number (REG_DWORD; "dword:" in an INI file)
    SettingReader reader;
    uint8_t builds;      // IN_WINDOWS, IN_NATIVE, IN_PAGE
    bool keptByGame;     // the game's own record (kept at exit), which no settings screen sets
    int32_t byDefault;   // as written: a number (FieldSize's v), a key code, 0 or 1, 0xRRGGBB
    int32_t low, high;   // a number or key code a player may give; a text's length
    SettingMend mend;
    const char* label;   // the settings screens' words for it
    const char* help;    // its help line after "Name = "; rows in a run that share
                         // one are listed together as "{A,B} = help"
    size_t offset;       // where in SettingValues its value goes
};

const int SETTING_COUNT = 38;
extern const SettingRow settingRows[SETTING_COUNT];

// Rows that code picks out by itself (the exit save, the placement's
// pairs), by their index in the table.
enum SettingId {
    SETTING_MONO,
    SETTING_FIRST_COLOR,  // colour i is SETTING_FIRST_COLOR + i
    SETTING_DRAW_DELAY = SETTING_FIRST_COLOR + COLOR_COUNT,
    SETTING_FIELD_SIZE,
    SETTING_FIRST_KEY,  // in the KeyBindings order
    SETTING_HI_SCORE = SETTING_FIRST_KEY + 7,
    SETTING_WINDOW_X,
    SETTING_WINDOW_Y,
    SETTING_WINDOW_W,
    SETTING_WINDOW_H,
    SETTING_MAXIMIZED,
    SETTING_LICENSE_READ,
    SETTING_PAUSE_ON_FOCUS_LOSS,
    SETTING_FULLSCREEN,
    SETTING_BOARD,
    SETTING_BOARD_NAME,
    SETTING_BOARD_AUTO_SUBMIT,
};

// "Kravolt", "Palette" or "Keys".
const char* SettingSectionName(SettingSection section);

// The registry keys the settings live under, with their trailing
// backslashes, and the one of a section.
extern const char MAIN_KEY[];     // the game's own values
extern const char PALETTE_KEY[];  // the colours
extern const char KEYS_KEY[];     // the control keys
const char* SettingKeyPath(SettingSection section);

// The section of that name (spelling ignores case); false for none.
bool FindSettingSection(const char* name, SettingSection* out);

// The row of that section and name, whose spellings ignore case; nullptr
// for a setting the game does not know.
const SettingRow* FindSetting(const char* section, const char* name);
const SettingRow* FindSettingIn(SettingSection section, const char* name);

// Every value, or one row's, at its default.
void SetSettingDefaults(SettingValues* values);
void SetSettingDefault(const SettingRow& row, SettingValues* values);

// A stored value as the game always read it: text through the decimal
// conversion (no digits give 0), a colour's components' low 8 bits, a
// flag's first character, then the row's mend. The Windows program's
// registry reads, which never refuse anything.
void SettingFromStoredText(const SettingRow& row, const char* text, size_t length,
                           SettingValues* values);
void SettingFromStoredNumber(const SettingRow& row, int32_t number, SettingValues* values);

// A player's text (a field of a settings screen, a line of the settings
// file), which must hold what the game reads out of it: a number (words
// after it are let be, as "20 ms"), a number before each comma of a
// colour, a key code, 0 or 1, a text of the row's length (of printable
// ASCII for MEND_PRINTABLE) or none. Sets the value and returns nullptr,
// or returns why the text is refused in the player's words and leaves the
// value as it was. Beyond its range a FieldSize is held to its nearest
// limit and a colour's component keeps its low 8 bits, as the game always
// did; any other number beyond its range is refused. The reason lives
// until the next call.
const char* SettingFromText(const SettingRow& row, const char* text, SettingValues* values);

// The value as the text that reads back the same ("50", "-2", "0,255,255",
// "1"); the length written, as snprintf.
size_t SettingToText(const SettingRow& row, const SettingValues& values, char* out, size_t size);

// The number a dword row keeps (HiScore, LicenseRead).
int32_t SettingNumber(const SettingRow& row, const SettingValues& values);
