// The boxes' font, opened once per scale as it is first needed.
#include "sdl/box_font.h"

#include <SDL_ttf.h>
#include <stdlib.h>

// Measures and draws text through SDL_ttf, with one opened font for each scale. StartBoxFont must
// come first, as it sets the path and starts the library; FontAt then opens further sizes as they
// are asked for. The layout measures through boxFont with the same fonts that DrawBoxText draws
// with, so wrapped lines come out as wide as planned.
static const char DEFAULT_FONT[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels at scale 1: readable in a 320 x 240 window.
const int BASE_SIZE = 12;

static std::string fontPath;
// Slot 0 stays empty, as FontAt raises the scale to 1. A font that failed to open leaves null and
// is tried again on the next call.
static TTF_Font* fonts[BOX_MAX_SCALE + 1];

static TTF_Font* FontAt(int scale)
{
    if (scale < 1)
        scale = 1;
    if (scale > BOX_MAX_SCALE)
        scale = BOX_MAX_SCALE;
    if (!fonts[scale]) {
        fonts[scale] = TTF_OpenFont(fontPath.c_str(), BASE_SIZE * scale);
        if (fonts[scale])
            TTF_SetFontHinting(fonts[scale], TTF_HINTING_LIGHT);
    }
    return fonts[scale];
}

bool StartBoxFont(std::string* why)
{
    const char* named = getenv("KRAVOLT_FONT");
    // A variable that is set but empty counts as not set.
    fontPath = named && named[0] ? named : DEFAULT_FONT;
    if (TTF_Init() != 0) {
        *why = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return false;
    }
    // Opened at once, so that a missing font file is told at the start and not at the first box.
    if (!FontAt(1)) {
        *why = "no font for the boxes at " + fontPath + " (" + TTF_GetError() +
               "); install fonts-dejavu-core or name a TrueType font in KRAVOLT_FONT";
        return false;
    }
    return true;
}

static int TextWidth(const std::string& text, int scale)
{
    int w = 0, h = 0;
    TTF_Font* f = FontAt(scale);
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

static int LineHeight(int scale)
{
    TTF_Font* f = FontAt(scale);
    // The fallback is never 0, which matters because callers divide by the line height.
    return f ? TTF_FontLineSkip(f) : BASE_SIZE * scale;
}

const BoxFont boxFont = {TextWidth, LineHeight};

void DrawBoxText(SDL_Renderer* r, const std::string& text, int x, int y, int scale, SDL_Color c)
{
    TTF_Font* f = FontAt(scale);
    if (!f || text.empty())
        return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), c);
    if (!s)
        return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_Rect to = {x, y, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &to);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}
