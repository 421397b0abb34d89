// Presenting the picture through SDL's window surface.
#include "sdl/present.h"

// The surface the renderer draws on, as it was: a surface made anew after
// a resize may come at the same address.
static SDL_Surface* drawnOn;
static void* drawnPixels;
static int drawnWidth, drawnHeight;
static SDL_Renderer* over;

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

SDL_Renderer* BeginPresent(SDL_Window* window, const ShellScreen* s)
{
    // A new surface after every change of size: SDL drops the old one.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return nullptr;
    if (!over || surface != drawnOn || surface->pixels != drawnPixels ||
        surface->w != drawnWidth || surface->h != drawnHeight) {
        if (over)
            SDL_DestroyRenderer(over);
        over = SDL_CreateSoftwareRenderer(surface);
        drawnOn = surface;
        drawnPixels = surface->pixels;
        drawnWidth = surface->w;
        drawnHeight = surface->h;
        if (!over)
            return nullptr;
    }
    int w = s->width < surface->w ? s->width : surface->w;
    int h = s->height < surface->h ? s->height : surface->h;
    if (w > 0 && h > 0) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return nullptr;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, s->rgba, s->pitch,
                          surface->format->format, surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    return over;
}

bool EndPresent(SDL_Window* window)
{
    if (over)
        SDL_RenderFlush(over);
    return SDL_UpdateWindowSurface(window) == 0;
}
