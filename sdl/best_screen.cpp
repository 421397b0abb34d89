// The best-games screen: its state, its keys, and its stroke-font drawing.
#include "sdl/best_screen.h"

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "game/font.h"
#include "shell/session/session.h"

static bool shown;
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
    pausedByScreen = !ShellPaused();
    if (pausedByScreen)
        ShellTogglePause();
}

void CloseBestScreen(bool resume)
{
    shown = false;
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
        if (chosen + 1 < count)
            chosen++;
        return BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return chosen < count ? BEST_SCREEN_WATCH : BEST_SCREEN_NOTHING;
    case SDL_SCANCODE_E:
        return chosen < count ? BEST_SCREEN_EXPORT : BEST_SCREEN_NOTHING;
    default:
        return BEST_SCREEN_NOTHING;
    }
}

// ---- Drawing ----------------------------------------------------------------

// The font's grid points in font units, y up: x -256..256, y -512..512.
struct GridPoint {
    double x, y;
};

static GridPoint Grid(char letter)
{
    const ShapePoint& p = fontPoints[letter - 'a'];
    double turn = p.angle * (2.0 * M_PI / 256.0);
    return GridPoint{floor(p.radius * cos(turn) + 0.5), floor(p.radius * sin(turn) + 0.5)};
}

// The text's characters in cells of width cell from (x, y), the top left;
// each glyph 0.6 cells wide and 1.2 high. A character with no glyph is a gap.
static void DrawText(SDL_Renderer* r, const std::string& text, double x, double y, double cell)
{
    const double sx = 0.3 * cell / 256.0, sy = 0.6 * cell / 512.0;
    for (size_t i = 0; i < text.size(); i++) {
        const char* stroke = FindStroke(text[i] == ':' ? '.' : text[i]);
        if (!stroke)
            continue;
        double cx = x + (i + 0.5) * cell, cy = y + 0.6 * cell;
        SDL_Point points[16];
        int n = 0;
        for (const char* s = stroke; *s && n < 16; s++) {
            GridPoint g = Grid(*s);
            points[n++] = SDL_Point{(int)lround(cx + g.x * sx), (int)lround(cy - g.y * sy)};
        }
        if (n == 1)
            SDL_RenderDrawPoint(r, points[0].x, points[0].y);
        else
            SDL_RenderDrawLines(r, points, n);
    }
}

void DrawBestScreen(SDL_Renderer* r, int width, int height, int top, const BestTable& table)
{
    const int COLUMNS = 40, ROWS = 16;
    const double LINE = 1.8;  // line height in cells
    int fieldHeight = height - top;
    if (width <= 0 || fieldHeight <= 0)
        return;
    double cell = 0.9 * width / COLUMNS;
    if (cell > 0.9 * fieldHeight / (ROWS * LINE))
        cell = 0.9 * fieldHeight / (ROWS * LINE);
    double x = (width - COLUMNS * cell) / 2;
    double y = top + (fieldHeight - ROWS * LINE * cell) / 2;

    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_Rect field = {0, top, width, fieldHeight};
    SDL_RenderFillRect(r, &field);

    std::vector<std::string> lines;
    lines.push_back("BEST GAMES");
    lines.push_back("");
    lines.push_back("        SCORE  LEVEL  DATE");
    char row[80];
    for (size_t i = 0; i < table.games.size(); i++) {
        const BestGame& g = table.games[i];
        snprintf(row, sizeof row, "%2d %10ld  %5ld  %s", (int)i + 1, (long)g.score,
                 (long)g.level, g.date.c_str());
        lines.push_back(row);
    }
    if (table.games.empty())
        lines.push_back("   NO GAME HAS ENDED YET");
    while (lines.size() < (size_t)ROWS - 2)
        lines.push_back("");
    lines.push_back("UP DOWN CHOOSE  ENTER WATCH  E EXPORT");
    lines.push_back("ESC BACK TO THE GAME");

    for (size_t i = 0; i < lines.size(); i++) {
        bool isChosen = !table.games.empty() && i == (size_t)chosen + 3;
        if (i == 0)
            SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        else if (isChosen)
            SDL_SetRenderDrawColor(r, 255, 255, 0, 255);
        else if (i == 2 || i + 2 >= lines.size())
            SDL_SetRenderDrawColor(r, 0, 255, 255, 255);
        else
            SDL_SetRenderDrawColor(r, 192, 192, 192, 255);
        double ly = y + i * LINE * cell;
        DrawText(r, lines[i], x, ly, cell);
        if (isChosen) {
            SDL_Rect box = {(int)(x - 0.3 * cell), (int)(ly - 0.3 * cell),
                            (int)((COLUMNS - 1.4) * cell), (int)(1.8 * cell)};
            SDL_RenderDrawRect(r, &box);
        }
    }
}
