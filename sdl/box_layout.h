// Where a box's parts go in the window: its frame, title, text lines and
// buttons, at a whole scale of the font's base size chosen from the
// window's size. No SDL here: the font is measured through BoxFont, so that
// the unit tests lay boxes out with a font of their own.
#pragma once

#include <string>
#include <vector>

struct BoxFont {
    int (*textWidth)(const std::string& text, int scale);  // pixels
    int (*lineHeight)(int scale);
};

struct BoxRect {
    int x, y, w, h;
};

struct BoxLayout {
    int scale;
    int unit;  // the spacing step, pixels
    BoxRect frame, title, text;
    std::vector<std::string> lines;  // the text wrapped to the box's width
    int firstLine, shownLines;       // the lines that fit; the rest by scrolling
    std::vector<BoxRect> buttons;
};

// The largest scale tried: past it the box only gets emptier.
const int BOX_MAX_SCALE = 4;

// The box for a view width x height pixels, centred in it, its lines
// wrapped to the view. firstLine is the line the player scrolled to; it
// comes back clamped. The largest scale at which the whole text fits;
// when none does, scale 1, scrolling what does not fit.
BoxLayout LayOutBox(int width, int height, const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons, int firstLine, const BoxFont& font);

// The text's lines ("\n" ends) each broken at blanks to at most maxWidth
// pixels at scale, an indented line's pieces keeping its indent; a word
// wider than the line is cut where it must.
std::vector<std::string> WrapBoxText(const std::string& text, int maxWidth, int scale,
                                     const BoxFont& font);

// The button at (x, y), or -1.
int BoxButtonAt(const BoxLayout& layout, int x, int y);
