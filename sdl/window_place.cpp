// Opening the window where it fits, fullscreen, and the placement kept.
#include "sdl/window_place.h"

#include "sdl/x11_desktop.h"
#include "shell/session/window_fit.h"

// Places the game's window and remembers its normal placement, which windowed holds while the
// window is maximised or fullscreen. OpenGameWindow fits the stored placement before creating the
// window and, if it opens in the normal state, again with its frame known. NoteWindowEvent keeps
// windowed up to date but skips states that are not normal; ToggleFullscreen goes back to it and
// PlacementToSave falls back on it. Positions are those of the frame's corner, sizes those of the
// client area.
const int MAX_DISPLAYS = 16;

// The last placement in the normal state: frame corner, client size.
static WindowSettings windowed;
// Kept apart from the window's flags so that fullscreen does not lose it.
static bool windowedMaximized;
// Fullscreen made by hand, where no window manager answers SDL's request.
static bool ownFullscreen;

static int Displays(DisplayArea* out)
{
    int n = SDL_GetNumVideoDisplays();
    int count = 0;
    for (int i = 0; i < n && count < MAX_DISPLAYS; i++) {
        SDL_Rect b, u;
        if (SDL_GetDisplayBounds(i, &b) != 0)
            continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0)
            u = b;
        // SDL gives a corner and a size, DisplayArea takes edges: x 1920 with width 1280 becomes
        // 1920 to 3200.
        out[count++] = DisplayArea{{b.x, b.y, b.x + b.w, b.y + b.h},
                                   {u.x, u.y, u.x + u.w, u.y + u.h}};
    }
    return count;
}

static FrameBorders Borders(SDL_Window* window)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return FrameBorders{0, 0, 0, 0};
    // SDL's order is top, left, bottom, right; FrameBorders starts with left.
    return FrameBorders{left, top, right, bottom};
}

// SDL reports where the client area is; the frame is what is placed.
static void Current(SDL_Window* window, WindowSettings* s)
{
    FrameBorders b = Borders(window);
    int x, y, w, h;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // A client area at x 108 with a left border of 8 has its frame at 100.
    s->x = x - b.left;
    s->y = y - b.top;
    s->width = w;
    s->height = h;
}

// ownFullscreen is asked separately because SDL sets no flag for it.
static bool Normal(SDL_Window* window)
{
    const Uint32 OTHER = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                         SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    return !ownFullscreen && !(SDL_GetWindowFlags(window) & OTHER);
}

SDL_Window* OpenGameWindow(const char* title, const WindowSettings& stored, bool fullscreen,
                           int defaultWidth, int defaultHeight, int minWidth, int minHeight)
{
    DisplayArea displays[MAX_DISPLAYS];
    int count = Displays(displays);
    WindowSettings s = stored;
    // No window, so no frame yet: the borders count as zero until the second fit.
    FitPlacement(&s, defaultWidth, defaultHeight, displays, count, FrameBorders{0, 0, 0, 0});
    if (s.width < minWidth)
        s.width = minWidth;
    if (s.height < minHeight)
        s.height = minHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.maximized)
        flags |= SDL_WINDOW_MAXIMIZED;
    int x = s.x != PLACEMENT_DEFAULT ? s.x : (int)SDL_WINDOWPOS_UNDEFINED;
    int y = s.y != PLACEMENT_DEFAULT ? s.y : (int)SDL_WINDOWPOS_UNDEFINED;
    SDL_Window* window = SDL_CreateWindow(title, x, y, s.width, s.height, flags);
    // A second try without the stored place and size, should the system refuse them.
    if (!window)
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  defaultWidth, defaultHeight, flags);
    if (!window)
        return nullptr;
    SDL_SetWindowMinimumSize(window, minWidth, minHeight);
    // Shown, the window has its frame: the whole of it must fit too.
    SDL_PumpEvents();
    if (Normal(window)) {
        WindowSettings now = s;
        Current(window, &now);
        WindowSettings fitted = now;
        FitPlacement(&fitted, defaultWidth, defaultHeight, displays, count, Borders(window));
        if (fitted.width != now.width || fitted.height != now.height)
            SDL_SetWindowSize(window, fitted.width, fitted.height);
        if (fitted.x != PLACEMENT_DEFAULT && (fitted.x != now.x || fitted.y != now.y))
            SDL_SetWindowPosition(window, fitted.x, fitted.y);
        windowed = fitted;
    } else {
        windowed = s;
    }
    windowedMaximized = s.maximized;
    if (fullscreen)
        ToggleFullscreen(window);
    return window;
}

void NoteWindowEvent(SDL_Window* window, const SDL_WindowEvent& e)
{
    // A restore reported during fullscreen does not clear the flag, or leaving fullscreen would
    // take the window for one that was not maximised.
    if (e.event == SDL_WINDOWEVENT_MAXIMIZED)
        windowedMaximized = true;
    else if (e.event == SDL_WINDOWEVENT_RESTORED && !IsFullscreen(window))
        windowedMaximized = false;
    if ((e.event == SDL_WINDOWEVENT_MOVED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
        Normal(window))
        Current(window, &windowed);
}

bool IsFullscreen(SDL_Window* window)
{
    // SDL's desktop flag contains the plain fullscreen bit, so either kind matches.
    return ownFullscreen || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void ToggleFullscreen(SDL_Window* window)
{
    if (!IsFullscreen(window)) {
        // Must come before the switch, after which Normal is false and the old placement can no
        // longer be read.
        if (Normal(window))
            Current(window, &windowed);
        SDL_Rect b;
        if (WindowManagerRuns(window)) {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &b) == 0) {
            // Set before the move and resize, so that NoteWindowEvent does not record their events
            // as a normal placement.
            ownFullscreen = true;
            SDL_SetWindowPosition(window, b.x, b.y);
            SDL_SetWindowSize(window, b.w, b.h);
            SDL_RaiseWindow(window);
        }
        return;
    }
    if (ownFullscreen)
        ownFullscreen = false;
    else
        SDL_SetWindowFullscreen(window, 0);
    // The window as it was; a window manager may have done it already.
    if (!windowedMaximized && windowed.x != PLACEMENT_DEFAULT) {
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

WindowPlacement PlacementToSave(SDL_Window* window)
{
    WindowPlacement p = {WINDOW_NORMAL, 0, 0, 0, 0};
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_MINIMIZED)
        p.state = WINDOW_MINIMIZED;
    else if ((flags & SDL_WINDOW_MAXIMIZED) || (IsFullscreen(window) && windowedMaximized))
        p.state = WINDOW_MAXIMIZED;
    // The remembered placement stands for a window that is not normal; otherwise the present one
    // is read.
    WindowSettings s = windowed;
    if (Normal(window))
        Current(window, &s);
    if (p.state == WINDOW_NORMAL && (s.x == PLACEMENT_DEFAULT || s.y == PLACEMENT_DEFAULT))
        p.state = WINDOW_MINIMIZED;  // no placement known: what is stored stays
    p.left = s.x;
    p.top = s.y;
    // Client size added to the frame's corner: x 100 with width 800 gives right 900.
    p.right = s.x + s.width;
    p.bottom = s.y + s.height;
    return p;
}
