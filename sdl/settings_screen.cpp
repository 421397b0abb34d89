// The settings screen: its rows from the settings table, its keys, its
// writing into the store.
#include "sdl/settings_screen.h"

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

enum Mode { CHOOSING, BINDING, TYPING };

static const char TITLE[] = "Kravolt settings screen";
static const char NOTE[] =
    "Key bindings count at once. The other settings count from the next New Game "
    "(Ctrl+N). Enter changes the chosen setting; Save keeps them all.";
static const char* const LABELS[] = {"Save", "Defaults", "Cancel"};
const int BUTTONS = 3;
const int SAVE = 0, DEFAULTS = 1, CANCEL = 2;

static bool shown;
static SettingsScreenHooks hooks;
static SettingValues values;
static std::vector<int> rows;  // indices of settingRows, in the screen's order
static int chosen;             // a row
static int focus = -1;         // a button, or -1 for the rows
static Mode mode;
static std::string typed;
static std::string message;
static int firstLine;
static BoxLayout drawn;
static bool drawnValid;
static int rowLine0 = -1;  // the layout's line of the first row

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
    SetSettingDefaults(&values);
    LoadSettingRows(READ_BY_PALETTE, &values);
    LoadSettingRows(READ_BY_SETTINGS, &values);
    LoadSettingRows(READ_BY_SHELL, &values);
    values.fullscreen = fullscreen;
    hooks = given;
    shown = true;
    chosen = 0;
    focus = -1;
    mode = CHOOSING;
    message.clear();
    firstLine = 0;
    drawnValid = false;
}

bool SettingsScreenShown()
{
    return shown;
}

const char* SettingsScreenTitle()
{
    return TITLE;
}

static const SettingRow& Row(int i)
{
    return settingRows[rows[(size_t)i]];
}

// A key's name for the player: "S", "7", "Left arrow", "Space".
static std::string KeyName(int key)
{
    const char* code = CodeOfVirtualKey(key);
    std::string name = code ? code : "key";
    if (name.compare(0, 3, "Key") == 0 || name.compare(0, 5, "Digit") == 0)
        return name.substr(name[0] == 'K' ? 3 : 5);
    if (name.compare(0, 5, "Arrow") == 0)
        return name.substr(5) + " arrow";
    return name;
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
        return key == 0 ? "no key" : KeyName(key) + " (" + text + ")";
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
    if (i == chosen && mode == BINDING)
        value = "press a key (Esc keeps " + value + ")";
    else if (i == chosen && mode == TYPING)
        value = typed + "_";
    return std::string(row.label) + ": " + value;
}

static void Set(const SettingRow& row, const std::string& text)
{
    const char* refused = SettingFromText(row, text.c_str(), &values);
    message = refused ? std::string(row.label) + ": " + refused : "";
}

static void Step(int by)
{
    const SettingRow& row = Row(chosen);
    char text[SETTING_TEXT_SIZE];
    SettingToText(row, values, text, sizeof text);
    if (row.kind == SETTING_FLAG) {
        Set(row, text[0] == '1' ? "0" : "1");
    } else if (row.kind == SETTING_NUMBER) {
        int step = (row.high - row.low) / 200 > 1 ? (row.high - row.low) / 200 : 1;
        long next = atol(text) + (long)by * step;
        if (next >= row.low && next <= row.high)
            Set(row, std::to_string(next));
    }
}

// Enter on a row: a flag turns, a binding waits for its key, a number or a
// colour is typed.
static void Change()
{
    const SettingRow& row = Row(chosen);
    message.clear();
    if (row.kind == SETTING_FLAG) {
        Step(1);
    } else if (row.kind == SETTING_BINDING) {
        mode = BINDING;
    } else {
        char text[SETTING_TEXT_SIZE];
        SettingToText(row, values, text, sizeof text);
        typed = text;
        mode = TYPING;
    }
}

static void Bind(SDL_Scancode scancode)
{
    const SettingRow& row = Row(chosen);
    int key = VirtualKeyFromUsage((uint32_t)scancode);
    const char* refused = KeyBindingRefusal(rows[(size_t)chosen] - SETTING_FIRST_KEY, key,
                                            values.game.keys);
    mode = CHOOSING;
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
            RegistrySet(key, row.name, REGISTRY_TEXT, text, (uint32_t)n + 1);
            RegistryClose(key);
        }
    }
    shown = false;
    if (hooks.saved)
        hooks.saved(values.fullscreen);
}

static void Press(int button)
{
    if (button == SAVE) {
        Save();
    } else if (button == DEFAULTS) {
        for (int id : rows)
            SetSettingDefault(settingRows[id], &values);
        message = "The defaults are set; Save keeps them.";
    } else {
        shown = false;
    }
}

static void Choose(int row)
{
    int count = (int)rows.size();
    chosen = row < 0 ? 0 : row >= count ? count - 1 : row;
    focus = -1;
}

// Tab's round: the rows, then each button.
static void Tab(int by)
{
    focus += by;
    if (focus >= BUTTONS)
        focus = -1;
    if (focus < -1)
        focus = BUTTONS - 1;
}

static void Enter()
{
    if (focus >= 0)
        Press(focus);
    else
        Change();
}

static void Typing(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
        mode = CHOOSING;
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        mode = CHOOSING;
        Set(Row(chosen), typed);
        break;
    case SDL_SCANCODE_BACKSPACE:
        if (!typed.empty())
            typed.pop_back();
        break;
    default:
        break;
    }
}

static void Key(const SDL_KeyboardEvent& key)
{
    if (mode == BINDING) {
        if (key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            mode = CHOOSING;
        else if (!key.repeat)
            Bind(key.keysym.scancode);
        return;
    }
    if (mode == TYPING) {
        Typing(key);
        return;
    }
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
        if (!key.repeat)
            shown = false;
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        if (!key.repeat)
            Enter();
        break;
    case SDL_SCANCODE_TAB:
        Tab(shift ? -1 : 1);
        break;
    case SDL_SCANCODE_UP:
        Choose(focus >= 0 ? chosen : chosen - 1);
        break;
    case SDL_SCANCODE_DOWN:
        Choose(focus >= 0 ? chosen : chosen + 1);
        break;
    case SDL_SCANCODE_PAGEUP:
        Choose(chosen - 10);
        break;
    case SDL_SCANCODE_PAGEDOWN:
        Choose(chosen + 10);
        break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
        if (focus >= 0)
            focus = (focus + (key.keysym.scancode == SDL_SCANCODE_LEFT ? BUTTONS - 1 : 1)) %
                    BUTTONS;
        else
            Step(key.keysym.scancode == SDL_SCANCODE_LEFT ? -1 : 1);
        break;
    default:
        break;
    }
}

static void Pad(const SDL_ControllerButtonEvent& button)
{
    if (mode != CHOOSING) {
        if (button.button == SDL_CONTROLLER_BUTTON_B)
            mode = CHOOSING;
        return;
    }
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A:
        Enter();
        break;
    case SDL_CONTROLLER_BUTTON_B:
        shown = false;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        Choose(chosen - 1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        if (focus < 0 && chosen + 1 >= (int)rows.size())
            focus = SAVE;  // past the last row, the buttons
        else
            Choose(chosen + 1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
        bool left = button.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        if (focus >= 0)
            focus = (focus + (left ? BUTTONS - 1 : 1)) % BUTTONS;
        else
            Step(left ? -1 : 1);
        break;
    }
    default:
        break;
    }
}

static void Click(int x, int y)
{
    if (!drawnValid)
        return;
    int button = BoxButtonAt(drawn, x, y);
    if (button >= 0) {
        focus = button;
        Press(button);
        return;
    }
    const BoxRect& t = drawn.text;
    if (mode != CHOOSING || rowLine0 < 0 || x < t.x || x >= t.x + t.w || y < t.y ||
        y >= t.y + t.h)
        return;
    int line = drawn.firstLine + (y - t.y) / boxFont.lineHeight(drawn.scale);
    int row = line - rowLine0;
    if (row < 0 || row >= (int)rows.size())
        return;
    if (row == chosen && focus < 0)
        Change();  // a click on the chosen row changes it
    else
        Choose(row);
}

bool SettingsScreenEvent(const SDL_Event& e, int scale)
{
    if (!shown)
        return false;
    switch (e.type) {
    case SDL_KEYDOWN:
        Key(e.key);
        return true;
    case SDL_TEXTINPUT:
        if (mode == TYPING)
            for (const char* c = e.text.text; *c; c++)
                if ((*c >= '0' && *c <= '9') || *c == '-' || *c == ',')
                    typed += *c;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            Click(e.button.x * scale, e.button.y * scale);
        return true;
    case SDL_MOUSEWHEEL:
        Choose(chosen - e.wheel.y);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        Pad(e.cbutton);
        return true;
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        return true;
    }
    return false;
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
    std::vector<std::string> labels(LABELS, LABELS + BUTTONS);
    drawn = LayOutBox(width, height, TITLE, text, labels, firstLine, boxFont);
    // The rows' lines, after the note however it was wrapped.
    rowLine0 = -1;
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
        if (chosen + 1 == (int)rows.size())
            firstLine = 1 << 20;
        drawn = LayOutBox(width, height, TITLE, text, labels, firstLine, boxFont);
        firstLine = drawn.firstLine;
    }
    drawnValid = true;
    DrawBoxPanel(r, drawn, TITLE, labels, focus, focus < 0 ? chosenLine : -1);
}
