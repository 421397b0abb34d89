// Looking for an X11 window manager, as the EWMH tells it to announce itself.
// Xlib is reached as SDL reaches it, through the library loaded at run
// time: the program links no X11 library of its own.
#include "sdl/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

typedef Atom (*InternAtomFn)(Display*, const char*, Bool);
typedef int (*GetWindowPropertyFn)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                   unsigned long*, unsigned long*, unsigned char**);
typedef int (*FreeFn)(void*);

bool WindowManagerRuns(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    static void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return true;  // SDL's own request is all there is
    InternAtomFn internAtom = (InternAtomFn)SDL_LoadFunction(xlib, "XInternAtom");
    GetWindowPropertyFn getProperty =
        (GetWindowPropertyFn)SDL_LoadFunction(xlib, "XGetWindowProperty");
    FreeFn xfree = (FreeFn)SDL_LoadFunction(xlib, "XFree");
    if (!internAtom || !getProperty || !xfree)
        return true;
    Display* display = info.info.x11.display;
    Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                             &type, &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data)
        xfree(data);
    return found;
}
