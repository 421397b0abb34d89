// The boxes' picture: panel, title bar, text, scroll bar and buttons.
#include "sdl/box_draw.h"

#include "sdl/box_font.h"

// The panel's colour is no colour of the field's default palette, so that
// the tests find the box by it.
static const SDL_Color PANEL = {16, 16, 48, 255};
static const SDL_Color EDGE = {0, 160, 176, 255};
static const SDL_Color TITLE_TEXT = {0, 0, 0, 255};
static const SDL_Color TEXT = {232, 232, 232, 255};
static const SDL_Color BUTTON = {40, 40, 88, 255};
static const SDL_Color CHOSEN = {255, 255, 0, 255};

static void Fill(SDL_Renderer* r, const BoxRect& box, SDL_Color c)
{
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_Rect rect = {box.x, box.y, box.w, box.h};
    SDL_RenderFillRect(r, &rect);
}

static void Edge(SDL_Renderer* r, const BoxRect& box, int thickness, SDL_Color c)
{
    // The four strips lie inside the box, so an edge takes no room beyond it.
    Fill(r, BoxRect{box.x, box.y, box.w, thickness}, c);
    Fill(r, BoxRect{box.x, box.y + box.h - thickness, box.w, thickness}, c);
    Fill(r, BoxRect{box.x, box.y, thickness, box.h}, c);
    Fill(r, BoxRect{box.x + box.w - thickness, box.y, thickness, box.h}, c);
}

// In the frame's right margin, where no text goes.
static void DrawScrollBar(SDL_Renderer* r, const BoxLayout& b)
{
    int count = (int)b.lines.size();
    if (count <= b.shownLines)
        return;
    // The margin is two units wide; the bar takes one unit in its middle, with half a unit free on
    // each side.
    int x = b.frame.x + b.frame.w - 2 * b.unit + b.unit / 2;
    Fill(r, BoxRect{x, b.text.y, b.unit, b.text.h}, BUTTON);
    int top = b.text.h * b.firstLine / count;
    int h = b.text.h * b.shownLines / count;
    // At least one unit high, or the thumb would vanish in a very long text.
    Fill(r, BoxRect{x, b.text.y + top, b.unit, h > b.unit ? h : b.unit}, EDGE);
}

void DrawBoxPanel(SDL_Renderer* r, const BoxLayout& b, const std::string& title,
                  const std::vector<std::string>& labels, int focus, int chosenLine)
{
    int line = boxFont.lineHeight(b.scale);
    Fill(r, b.frame, PANEL);
    Fill(r, b.title, EDGE);
    // Drawn after the panel and the title bar, which would otherwise cover it.
    Edge(r, b.frame, b.scale, EDGE);
    DrawBoxText(r, title, b.title.x + b.unit, b.title.y + b.unit / 2, b.scale, TITLE_TEXT);
    // Holds the text and the chosen line's edge inside the text area. It must be lifted before the
    // scroll bar and the buttons, which lie outside it.
    SDL_Rect clip = {b.text.x, b.text.y, b.text.w, b.text.h};
    SDL_RenderSetClipRect(r, &clip);
    for (int i = 0; i < b.shownLines; i++) {
        // LayOutBox keeps firstLine + shownLines within the lines, so the index needs no test
        // here.
        int at = b.firstLine + i;
        bool chosen = at == chosenLine;
        if (chosen)
            Edge(r, BoxRect{b.text.x, b.text.y + i * line, b.text.w, line}, b.scale, CHOSEN);
        // The chosen line moves right by two pixels per scale step, clear of the edge drawn around
        // it.
        DrawBoxText(r, b.lines[(size_t)at], b.text.x + (chosen ? 2 * b.scale : 0),
                    b.text.y + i * line, b.scale, chosen ? CHOSEN : TEXT);
    }
    SDL_RenderSetClipRect(r, nullptr);
    DrawScrollBar(r, b);
    for (size_t i = 0; i < b.buttons.size() && i < labels.size(); i++) {
        bool chosen = (int)i == focus;
        const BoxRect& br = b.buttons[i];
        Fill(r, br, BUTTON);
        Edge(r, br, chosen ? 2 * b.scale : b.scale, chosen ? CHOSEN : EDGE);
        // Measured again to centre the label, since a short one gets a button wider than its text
        // needs.
        int w = boxFont.textWidth(labels[i], b.scale);
        DrawBoxText(r, labels[i], br.x + (br.w - w) / 2, br.y + b.unit / 2, b.scale,
                    chosen ? CHOSEN : TEXT);
    }
}
