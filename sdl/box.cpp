// The open boxes: their queue, their answers to the player, their picture.
#include "sdl/box.h"

#include <deque>

#include "sdl/box_draw.h"
#include "sdl/box_font.h"
#include "shell/session/session.h"

// Keeps a queue of boxes of which only the front one is drawn and answered. BoxEvent passes keys,
// pad buttons, clicks and the wheel to small handlers that move the focus, scroll, turn the page
// or close; they use the front box unchecked, so they may run only after BoxEvent has found one.
// DrawBox stores its layout in drawn, and clicks and scrolling are measured against it. Whenever
// the front box or its page changes, drawnValid is cleared, so that an old layout is not used for
// new contents.
enum ButtonKind { BUTTON_BACK, BUTTON_NEXT, BUTTON_CLOSE, BUTTON_OK, BUTTON_SETTINGS };

// Indexed by ButtonKind, so the two must keep the same order.
static const char* const LABELS[] = {"Back", "Next", "Close", "OK", "Settings"};

struct OpenedBox {
    std::vector<BoxPage> pages;
    void (*closed)(BoxChoice);
    bool settingsButton;
    // focus counts in the list Buttons() gives for the current page, not in ButtonKind, so it must
    // be set anew when the page changes.
    int page, focus, firstLine;
};

static std::deque<OpenedBox> boxes;
static BoxLayout drawn;  // as the player last saw it: for the mouse and scrolling
static bool drawnValid;

static std::vector<ButtonKind> Buttons(const OpenedBox& b)
{
    // Built anew on each call from the page number. Of three pages, the middle one has Back, Next,
    // Close and the last one Back, Close, with Settings in front where asked for.
    std::vector<ButtonKind> kinds;
    if (b.settingsButton)
        kinds.push_back(BUTTON_SETTINGS);
    bool paged = b.pages.size() > 1;
    if (paged && b.page > 0)
        kinds.push_back(BUTTON_BACK);
    if (paged && b.page + 1 < (int)b.pages.size())
        kinds.push_back(BUTTON_NEXT);
    kinds.push_back(paged ? BUTTON_CLOSE : BUTTON_OK);
    return kinds;
}

// Enter goes on: Next where there is one, else what closes.
static int DefaultFocus(const OpenedBox& b)
{
    std::vector<ButtonKind> kinds = Buttons(b);
    for (size_t i = 0; i < kinds.size(); i++)
        if (kinds[i] == BUTTON_NEXT)
            return (int)i;
    // The closing button is always the last one in the list.
    return (int)kinds.size() - 1;
}

void OpenBox(const std::vector<BoxPage>& pages, void (*closed)(BoxChoice), bool settingsButton)
{
    // A queued box always has a page, which BoxTitle and DrawBox rely on; for an empty list closed
    // is not called.
    if (pages.empty())
        return;
    if (boxes.empty())
        ShellReleaseControls();  // what is held now is let go; its key-up is the box's
    boxes.push_back(OpenedBox{pages, closed, settingsButton, 0, 0, 0});
    boxes.back().focus = DefaultFocus(boxes.back());
    drawnValid = false;
}

void TellInBox(const char* title, const std::string& text)
{
    OpenBox({BoxPage{title, text}}, nullptr, false);
}

void CloseAllBoxes()
{
    boxes.clear();
    drawnValid = false;
}

bool BoxShown()
{
    return !boxes.empty();
}

const char* BoxTitle()
{
    // The pointer leads into the front box's own string and is good only while that box is in the
    // queue.
    return boxes.empty() ? nullptr : boxes.front().pages[(size_t)boxes.front().page].title.c_str();
}

static void Close(BoxChoice choice)
{
    // Copied out and called last, after the box has left the queue, so that the callback sees the
    // next state and may open a box itself.
    void (*closed)(BoxChoice) = boxes.front().closed;
    boxes.pop_front();
    drawnValid = false;
    ShellReleaseControls();
    if (closed)
        closed(choice);
}

static void Activate()
{
    OpenedBox& b = boxes.front();
    std::vector<ButtonKind> kinds = Buttons(b);
    switch (kinds[(size_t)b.focus]) {
    case BUTTON_BACK:
    case BUTTON_NEXT:
        // Buttons() offers Back and Next only where such a page exists, which keeps page in range
        // without a test here.
        b.page += kinds[(size_t)b.focus] == BUTTON_NEXT ? 1 : -1;
        b.firstLine = 0;
        b.focus = DefaultFocus(b);
        drawnValid = false;
        break;
    case BUTTON_SETTINGS:
        // Close removes the box that b refers to, so b must not be used after this call.
        Close(BOX_CHOSE_SETTINGS);
        break;
    default:
        Close(BOX_CHOSE_CLOSE);
        break;
    }
}

static void MoveFocus(int by)
{
    OpenedBox& b = boxes.front();
    int count = (int)Buttons(b).size();
    // In C++ the remainder of a negative number is negative, hence the added count: from 0 of 3
    // buttons, one step left gives -1, then 2, the last button.
    b.focus = ((b.focus + by) % count + count) % count;
}

static void Scroll(int lines)
{
    OpenedBox& b = boxes.front();
    b.firstLine += lines;
    // With 30 lines and 12 shown, the last possible first line is 18. Before the box is drawn its
    // length is unknown, and it goes to the top.
    int most = drawnValid ? (int)drawn.lines.size() - drawn.shownLines : 0;
    if (b.firstLine > most)
        b.firstLine = most;
    if (b.firstLine < 0)
        b.firstLine = 0;
}

static int Page()
{
    // One line less than is shown, so that a line stays in sight across the step, but at least
    // one.
    return drawnValid && drawn.shownLines > 1 ? drawn.shownLines - 1 : 1;
}

static void Key(const SDL_KeyboardEvent& key)
{
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
        // Key repeat is ignored, or holding Esc would close the queued boxes one after another.
        if (!key.repeat)
            Close(BOX_CHOSE_CLOSE);
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        if (!key.repeat)
            Activate();
        break;
    case SDL_SCANCODE_TAB:
        MoveFocus(shift ? -1 : 1);
        break;
    case SDL_SCANCODE_LEFT:
        MoveFocus(-1);
        break;
    case SDL_SCANCODE_RIGHT:
        MoveFocus(1);
        break;
    case SDL_SCANCODE_UP:
        Scroll(-1);
        break;
    case SDL_SCANCODE_DOWN:
        Scroll(1);
        break;
    case SDL_SCANCODE_PAGEUP:
        Scroll(-Page());
        break;
    case SDL_SCANCODE_PAGEDOWN:
        Scroll(Page());
        break;
    case SDL_SCANCODE_HOME:
        // Far more lines than a box holds; Scroll cuts it back to the first or last position.
        Scroll(-(1 << 20));
        break;
    case SDL_SCANCODE_END:
        Scroll(1 << 20);
        break;
    default:
        break;
    }
}

static void Pad(const SDL_ControllerButtonEvent& button)
{
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A:
        Activate();
        break;
    case SDL_CONTROLLER_BUTTON_B:
        Close(BOX_CHOSE_CLOSE);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        MoveFocus(-1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        MoveFocus(1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        Scroll(-1);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        Scroll(1);
        break;
    default:
        break;
    }
}

static void Click(int x, int y)
{
    int i = drawnValid ? BoxButtonAt(drawn, x, y) : -1;
    if (i < 0)
        return;
    // DrawBox makes the labels from Buttons() in order, so the index of the drawn button is also
    // its focus.
    boxes.front().focus = i;
    Activate();
}

bool BoxEvent(const SDL_Event& e, int scale)
{
    if (boxes.empty())
        return false;
    switch (e.type) {
    case SDL_KEYDOWN:
        Key(e.key);
        return true;
    // Taken without effect, so that the game behind the box does not get them.
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // The layout is in device pixels and the mouse in window units, hence the scale.
        if (e.button.button == SDL_BUTTON_LEFT)
            Click(e.button.x * scale, e.button.y * scale);
        return true;
    case SDL_MOUSEWHEEL:
        // A positive wheel step is away from the user and moves towards the top, three lines at a
        // time.
        Scroll(-3 * e.wheel.y);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        Pad(e.cbutton);
        return true;
    }
    // Other events, such as the one to quit, are left to the caller even while a box shows.
    return false;
}

void DrawBox(SDL_Renderer* r, int width, int height)
{
    if (boxes.empty())
        return;
    OpenedBox& o = boxes.front();
    const BoxPage& page = o.pages[(size_t)o.page];
    std::vector<std::string> labels;
    for (ButtonKind k : Buttons(o))
        labels.push_back(LABELS[k]);
    drawn = LayOutBox(width, height, page.title, page.text, labels, o.firstLine, boxFont);
    drawnValid = true;
    // The layout may have limited the line, for instance in a resized window; kept here, so that
    // the next scroll starts from what is really shown.
    o.firstLine = drawn.firstLine;
    DrawBoxPanel(r, drawn, page.title, labels, o.focus, -1);
}
