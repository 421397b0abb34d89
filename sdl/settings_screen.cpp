// The settings screen: its rows from the settings table, what the player
// does with them, its writing into the store, its picture.
#include "sdl/settings_screen.h"
#include "sdl/settings_actions.h"

#include <stdlib.h>

#include <string>
#include <vector>

#include "app/registry.h"
#include "app/setting_table.h"
#include "app/settings.h"
#include "sdl/box_draw.h"
#include "sdl/box_font.h"
#include "shell/session/keymap.h"
#include "shell/session/setting_values.h"


// Holds the settings screen's state and works on a copy of the settings until Save.
// ShowSettingsScreen fills values and rows and has to come before the calls that use a row, since
// chosen is an index into rows. SettingsChange, SettingsStep and SettingsBind work on the chosen
// row, and new text reaches values through Set, which also leaves the message. DrawSettingsScreen
// keeps its layout in drawn and rowLine0, and SettingsClick reads those to find what lies under
// the mouse. Closing or Cancel just hides the screen.
static const char TITLE[] = "Kravolt settings screen";
static const char NOTE[] =
    "Key bindings count at once. The other settings count from the next New Game "
    "(Ctrl+N). Enter changes the chosen setting; Save keeps them all.";
static const char* const LABELS[SETTINGS_BUTTONS] = {"Save", "Defaults", "Cancel"};

static bool shown;
static SettingsScreenHooks hooks;
// The working copy: edits change it at once, the rows' values go to the store only at Save.
static SettingValues values;
static std::vector<int> rows;  // indices of settingRows, in the screen's order
static int chosen;             // a row
static int focus = -1;         // a button, or -1 for the rows
static SettingsMode mode;
static std::string typed;
static std::string message;
static int firstLine;
static BoxLayout drawn;
// False from opening until the first draw, when drawn may still be the layout of an earlier
// showing.
static bool drawnValid;
static int rowLine0 = -1;  // the layout's line of the first row

static const SettingRow& Row(int i);
static void Set(const SettingRow& row, const std::string& text);

static bool OnScreen(const SettingRow& row, int id)
{
    return (row.builds & IN_NATIVE) && (!row.keptByGame || id == SETTING_FULLSCREEN);
}

// The bindings first, then the game's numbers and the window, then the colours.
static void ChooseRows()
{
    rows.clear();
    const SettingSection order[] = {SECTION_KEYS, SECTION_MAIN, SECTION_PALETTE};
    for (SettingSection section : order)
        for (int i = 0; i < SETTING_COUNT; i++)
            if (settingRows[i].section == section && OnScreen(settingRows[i], i))
                rows.push_back(i);
}

void ShowSettingsScreen(bool fullscreen, const SettingsScreenHooks& given)
{
    ChooseRows();
    // Defaults go in before the loads, which write to the same values; the other way round they
    // would wipe out what was loaded.
    SetSettingDefaults(&values);
    LoadSettingRows(READ_BY_PALETTE, &values);
    LoadSettingRows(READ_BY_SETTINGS, &values);
    LoadSettingRows(READ_BY_SHELL, &values);
    values.fullscreen = fullscreen;
    hooks = given;
    shown = true;
    chosen = 0;
    focus = -1;
    mode = SETTINGS_CHOOSING;
    message.clear();
    firstLine = 0;
    drawnValid = false;
}

bool SettingsScreenShown()
{
    return shown;
}

SettingsMode SettingsScreenMode()
{
    return mode;
}

int SettingsFocus()
{
    return focus;
}

int SettingsChosen()
{
    return chosen;
}

int SettingsRowCount()
{
    return (int)rows.size();
}

void SettingsClose()
{
    shown = false;
}

void SettingsEndEdit()
{
    mode = SETTINGS_CHOOSING;
}

void SettingsTyped(const char* text)
{
    // Takes digits, minus and comma and drops the rest, so 12a,-3 adds 12,-3. The bytes of a
    // non-ASCII character match none of these and are dropped as well.
    for (const char* c = text; *c; c++)
        if ((*c >= '0' && *c <= '9') || *c == '-' || *c == ',')
            typed += *c;
}

void SettingsErase()
{
    if (!typed.empty())
        typed.pop_back();
}

void SettingsTakeTyped()
{
    mode = SETTINGS_CHOOSING;
    Set(Row(chosen), typed);
}

const char* SettingsScreenTitle()
{
    return TITLE;
}

static const SettingRow& Row(int i)
{
    return settingRows[rows[(size_t)i]];
}

static std::string ValueText(const SettingRow& row)
{
    char text[SETTING_TEXT_SIZE];
    SettingToText(row, values, text, sizeof text);
    switch (row.kind) {
    case SETTING_FLAG:
        return text[0] == '1' ? "on" : "off";
    case SETTING_BINDING: {
        int key = atoi(text);
        return key == 0 ? "no key" : std::string(KeyLabel(key)) + " (" + text + ")";
    }
    case SETTING_NUMBER:
        return std::string(text) + "   (" + std::to_string(row.low) + " to " +
               std::to_string(row.high) + ")";
    default:
        return text;
    }
}

static std::string RowLine(int i)
{
    const SettingRow& row = Row(i);
    std::string value = ValueText(row);
    if (i == chosen && mode == SETTINGS_BINDING)
        value = "press a key (Esc keeps " + value + ")";
    else if (i == chosen && mode == SETTINGS_TYPING)
        value = typed + "_";
    return std::string(row.label) + ": " + value;
}

static void Set(const SettingRow& row, const std::string& text)
{
    // A null answer means the text was accepted, and clears the message of an earlier refusal.
    const char* refused = SettingFromText(row, text.c_str(), &values);
    message = refused ? std::string(row.label) + ": " + refused : "";
}

void SettingsStep(int by)
{
    const SettingRow& row = Row(chosen);
    char text[SETTING_TEXT_SIZE];
    SettingToText(row, values, text, sizeof text);
    if (row.kind == SETTING_FLAG) {
        Set(row, text[0] == '1' ? "0" : "1");
    } else if (row.kind == SETTING_NUMBER) {
        // About 200 steps cross a wide range, and a narrow one goes by ones: 0 to 1000 gives 5, 10
        // to 100 gives 0 and so 1.
        int step = (row.high - row.low) / 200 > 1 ? (row.high - row.low) / 200 : 1;
        long next = atol(text) + (long)by * step;
        // A step past an end is dropped, not cut to the end: at 998 of 1000 with step 5 the value
        // stays 998.
        if (next >= row.low && next <= row.high)
            Set(row, std::to_string(next));
    }
}

// Enter on a row: a flag turns, a binding waits for its key, a number or a
// colour is typed.
void SettingsChange()
{
    const SettingRow& row = Row(chosen);
    message.clear();
    if (row.kind == SETTING_FLAG) {
        SettingsStep(1);
    } else if (row.kind == SETTING_BINDING) {
        mode = SETTINGS_BINDING;
    } else {
        char text[SETTING_TEXT_SIZE];
        SettingToText(row, values, text, sizeof text);
        typed = text;
        mode = SETTINGS_TYPING;
    }
}

void SettingsBind(SDL_Scancode scancode)
{
    const SettingRow& row = Row(chosen);
    // SDL numbers its scancodes by USB HID usage, so the scancode serves as the usage here. The
    // binding itself is set as a virtual-key code.
    int key = VirtualKeyFromUsage((uint32_t)scancode);
    // The check takes the control's number counted from the first key row of the table, not the
    // row on the screen.
    const char* refused = KeyBindingRefusal(rows[(size_t)chosen] - SETTING_FIRST_KEY, key,
                                            values.game.keys);
    mode = SETTINGS_CHOOSING;
    if (refused)
        message = std::string(row.label) + ": " + refused;
    else
        Set(row, std::to_string(key));
}

static void Save()
{
    if (hooks.ground)
        hooks.ground();
    for (int id : rows) {
        const SettingRow& row = settingRows[id];
        if (id == SETTING_FULLSCREEN)
            continue;  // the window's own state, which the save at exit keeps
        char text[SETTING_TEXT_SIZE];
        size_t n = SettingToText(row, values, text, sizeof text);
        RegistryKey key = RegistryOpen(REGISTRY_LOCAL_MACHINE, SettingKeyPath(row.section),
                                       REGISTRY_WRITE);
        if (key) {
            // One byte more than the text's length, so that the closing zero is stored with it.
            RegistrySet(key, row.name, REGISTRY_TEXT, text, (uint32_t)n + 1);
            RegistryClose(key);
        }
    }
    shown = false;
    if (hooks.saved)
        hooks.saved(values.fullscreen);
}

void SettingsPress(int button)
{
    if (button == SETTINGS_SAVE) {
        Save();
    } else if (button == SETTINGS_DEFAULTS) {
        for (int id : rows)
            SetSettingDefault(settingRows[id], &values);
        message = "The defaults are set; Save keeps them.";
    } else {
        shown = false;
    }
}

void SettingsChoose(int row)
{
    int count = (int)rows.size();
    // Held to the list, so callers may pass a step beyond it: with 12 rows, -6 gives 0 and 15
    // gives 11.
    chosen = row < 0 ? 0 : row >= count ? count - 1 : row;
    focus = -1;
}

// Tab's round: the rows, then each button.
void SettingsTab(int by)
{
    // With three buttons Tab goes -1, 0, 1, 2 and back to -1; Shift+Tab from -1 reaches -2 and
    // wraps to 2.
    focus += by;
    if (focus >= SETTINGS_BUTTONS)
        focus = -1;
    if (focus < -1)
        focus = SETTINGS_BUTTONS - 1;
}

void SettingsMoveFocus(int by)
{
    // Adding the count keeps the remainder from going negative: from 0 to the left, (0 - 1 + 3) %
    // 3 is 2.
    if (focus >= 0)
        focus = (focus + by + SETTINGS_BUTTONS) % SETTINGS_BUTTONS;
}

void SettingsEnter()
{
    if (focus >= 0)
        SettingsPress(focus);
    else
        SettingsChange();
}

void SettingsClick(int x, int y)
{
    if (!drawnValid)
        return;
    // Buttons are tried before the mode is looked at, so they answer during an edit too.
    int button = BoxButtonAt(drawn, x, y);
    if (button >= 0) {
        focus = button;
        SettingsPress(button);
        return;
    }
    const BoxRect& t = drawn.text;
    if (mode != SETTINGS_CHOOSING || rowLine0 < 0 || x < t.x || x >= t.x + t.w || y < t.y ||
        y >= t.y + t.h)
        return;
    int line = drawn.firstLine + (y - t.y) / boxFont.lineHeight(drawn.scale);
    int row = line - rowLine0;
    if (row < 0 || row >= (int)rows.size())
        return;
    if (row == chosen && focus < 0)
        SettingsChange();  // a click on the chosen row changes it
    else
        SettingsChoose(row);
}

void DrawSettingsScreen(SDL_Renderer* r, int width, int height)
{
    if (!shown)
        return;
    std::vector<std::string> lines;
    std::string text = std::string(NOTE) + "\n";
    for (int i = 0; i < (int)rows.size(); i++)
        lines.push_back(RowLine(i));
    for (const std::string& line : lines)
        text += "\n" + line;
    text += "\n\n" + (message.empty() ? std::string(" ") : message);
    std::vector<std::string> labels(LABELS, LABELS + SETTINGS_BUTTONS);
    // This first layout finds where the rows fell after wrapping; the second is made once the
    // scrolling is known.
    drawn = LayOutBox(width, height, TITLE, text, labels, firstLine, boxFont);
    // The rows' lines, after the note however it was wrapped.
    rowLine0 = -1;
    // Looks for the first row's exact text. If that row was itself wrapped there is no match,
    // rowLine0 stays -1, and clicks on rows are ignored.
    for (size_t i = 0; i + lines.size() <= drawn.lines.size(); i++)
        if (drawn.lines[i] == lines[0]) {
            rowLine0 = (int)i;
            break;
        }
    int chosenLine = rowLine0 >= 0 ? rowLine0 + chosen : -1;
    if (chosenLine >= 0) {
        // The chosen row in sight, and the message below the last with it.
        int want = chosenLine;
        if (want < drawn.firstLine)
            firstLine = want;
        else if (want >= drawn.firstLine + drawn.shownLines)
            firstLine = want - drawn.shownLines + 1;
        else
            firstLine = drawn.firstLine;
        // A line number far beyond the text asks for the very end; the one the layout settles on
        // is read back below.
        if (chosen + 1 == (int)rows.size())
            firstLine = 1 << 20;
        drawn = LayOutBox(width, height, TITLE, text, labels, firstLine, boxFont);
        firstLine = drawn.firstLine;
    }
    drawnValid = true;
    DrawBoxPanel(r, drawn, TITLE, labels, focus, focus < 0 ? chosenLine : -1);
}
