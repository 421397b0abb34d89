// Presenting the picture through SDL's window surface.
#include "sdl/present.h"

void ChoosePresentation()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void DrawableSize(SDL_Window* window, int* width, int* height, int* scale)
{
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    *width = w;
    *height = h;
    *scale = ww > 0 && w / ww > 0 ? w / ww : 1;
}

bool PresentScreen(SDL_Window* window, const ShellScreen* s)
{
    // A new surface after every change of size: SDL drops the old one.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    int w = s->width < surface->w ? s->width : surface->w;
    int h = s->height < surface->h ? s->height : surface->h;
    if (w <= 0 || h <= 0)
        return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, s->rgba, s->pitch, surface->format->format,
                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window) == 0;
}
