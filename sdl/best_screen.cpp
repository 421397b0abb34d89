// The best-games screen: its state, its keys, the mouse and a controller,
// and its picture in the boxes' look.
#include "sdl/best_screen.h"

#include <string>
#include <vector>

#include "sdl/box_draw.h"
#include "sdl/box_font.h"
#include "shell/session/session.h"

// Keeps the state of a table of games shown over the field: whether it shows, whether it made the
// pause, and which row is chosen. Keys, clicks and pad buttons either move the row or come back as
// a BestScreenAction, which the caller must carry out; the handlers themselves do not close the
// screen. DrawBestScreen leaves its layout behind, and BestScreenClick measures against that
// layout, so clicks do nothing before the first drawing.
static bool shown;
// True only for a pause the screen made itself, so that closing leaves the player's own pause
// alone.
static bool pausedByScreen;
static int chosen;

bool BestScreenShown()
{
    return shown;
}

void ShowBestScreen()
{
    shown = true;
    chosen = 0;
    // Read before the toggle below, which would end a pause already in place.
    pausedByScreen = !ShellPaused();
    if (pausedByScreen)
        ShellTogglePause();
}

void CloseBestScreen(bool resume)
{
    shown = false;
    // ShellPaused() is asked again because a toggle would start a pause if the game were running
    // by now.
    if (resume && pausedByScreen && ShellPaused())
        ShellTogglePause();
    pausedByScreen = false;
}

int BestScreenChosen()
{
    return chosen;
}

BestScreenAction BestScreenKey(SDL_Scancode key, bool ctrl, const BestTable& table)
{
    int count = (int)table.games.size();
    switch (key) {
    case SDL_SCANCODE_ESCAPE:
        return BEST_SCREEN_CLOSE;
    case SDL_SCANCODE_B:
        return ctrl ? BEST_SCREEN_CLOSE : BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_UP:
        if (chosen > 0)
            chosen--;
        return BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_DOWN:
        // With an empty table count is 0 and chosen stays 0, which the tests against count below
        // then turn down.
        if (chosen + 1 < count)
            chosen++;
        return BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return chosen < count ? BEST_SCREEN_WATCH : BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_E:
        return chosen < count ? BEST_SCREEN_EXPORT : BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_S:
        return chosen < count ? BEST_SCREEN_SUBMIT : BEST_SCREEN_NOTHING;
    default:
        return BEST_SCREEN_NOTHING;
    }
}

// Mouse and controller: the rows chosen and the buttons pressed as the
// keys do.
static BoxLayout drawn;
static bool drawnValid;
static int rowLine0 = -1;  // the layout's line of the first game

// Index for index the same order as PRESSED; the 2 in BestScreenClick (Back) and the 3 in
// DrawBestScreen depend on it too.
static const char* const BUTTONS[] = {"Watch", "Export", "Back"};
static const BestScreenAction PRESSED[] = {BEST_SCREEN_WATCH, BEST_SCREEN_EXPORT,
                                           BEST_SCREEN_CLOSE};

BestScreenAction BestScreenClick(int x, int y, const BestTable& table)
{
    if (!drawnValid)
        return BEST_SCREEN_NOTHING;
    int button = BoxButtonAt(drawn, x, y);
    int count = (int)table.games.size();
    // Back works with an empty table, while the other two need a chosen row.
    if (button >= 0)
        return button == 2 || chosen < count ? PRESSED[button] : BEST_SCREEN_NOTHING;
    const BoxRect& t = drawn.text;
    if (rowLine0 < 0 || x < t.x || x >= t.x + t.w || y < t.y || y >= t.y + t.h)
        return BEST_SCREEN_NOTHING;
    // With firstLine 2, a click three lines down and rowLine0 4, the row is 2 + 3 - 4 = 1, the
    // second game. The introduction gives negative rows and the lines under the table give count
    // or more, so both are turned down.
    int row = drawn.firstLine + (y - t.y) / boxFont.lineHeight(drawn.scale) - rowLine0;
    if (row >= 0 && row < count)
        chosen = row;
    return BEST_SCREEN_NOTHING;
}

BestScreenAction BestScreenPad(uint8_t button, const BestTable& table)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return BestScreenKey(SDL_SCANCODE_UP, false, table);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return BestScreenKey(SDL_SCANCODE_DOWN, false, table);
    case SDL_CONTROLLER_BUTTON_A:
        return BestScreenKey(SDL_SCANCODE_RETURN, false, table);
    case SDL_CONTROLLER_BUTTON_X:
        return BestScreenKey(SDL_SCANCODE_E, false, table);
    case SDL_CONTROLLER_BUTTON_B:
        return BEST_SCREEN_CLOSE;
    default:
        return BEST_SCREEN_NOTHING;
    }
}

// Digits of DejaVu Sans are all of one width, and so is its figure space:
// numbers padded with it line up in columns.
static std::string Padded(long n, int width)
{
    // Counted before padding, because each figure space takes three bytes. Padded(7, 2) is one
    // space and the digit; a number wider than width is kept whole.
    std::string digits = std::to_string(n), out;
    for (int i = (int)digits.size(); i < width; i++)
        out += "\xe2\x80\x87";
    return out + digits;
}

void DrawBestScreen(SDL_Renderer* r, int width, int height, int /*top*/, const BestTable& table,
                    bool board, const std::string& status)
{
    std::vector<std::string> rows;
    for (size_t i = 0; i < table.games.size(); i++) {
        const BestGame& g = table.games[i];
        rows.push_back(Padded((long)i + 1, 2) + "    " + Padded((long)g.score, 10) + "    " +
                       Padded((long)g.level, 5) + "    " + (g.date.empty() ? "-" : g.date));
    }
    std::string text = std::string("Up and Down choose a game: Enter (A) watches it, E (X) "
                                   "exports its replay, ") +
                       (board ? "S sends it to the board, " : "") +
                       "Esc (B) goes back to the game.\n\n"
                       "         Score       Level    Date";
    for (const std::string& row : rows)
        text += "\n" + row;
    if (rows.empty())
        text += "\n\nNo game has ended yet.";
    if (!status.empty())
        text += "\n\n" + status;
    std::vector<std::string> labels(BUTTONS, BUTTONS + 3);
    drawn = LayOutBox(width, height, "Kravolt best games", text, labels, 0, boxFont);
    rowLine0 = -1;
    // The introduction wraps to a varying number of lines, so the first game is looked up by its
    // text. If that row was itself wrapped it is not found, and then no line is marked and no
    // click chooses one.
    for (size_t i = 0; !rows.empty() && i < drawn.lines.size(); i++)
        if (drawn.lines[i] == rows[0]) {
            rowLine0 = (int)i;
            break;
        }
    int chosenLine = rowLine0 >= 0 ? rowLine0 + chosen : -1;
    // The first layout starts at the top; when the chosen line lies below it, a second one makes
    // it the last line shown. With 20 lines shown and chosenLine 25, it starts at 6 and shows 6 to
    // 25. rowLine0 holds for both, as it counts in the whole list of lines.
    if (chosenLine >= drawn.shownLines)
        drawn = LayOutBox(width, height, "Kravolt best games", text, labels,
                          chosenLine - drawn.shownLines + 1, boxFont);
    drawnValid = true;
    DrawBoxPanel(r, drawn, "Kravolt best games", labels, -1, chosenLine);
}
