// Laying out a box: the scale, the wrapped lines and every part's place.
#include "sdl/box_layout.h"

// Spacing in steps of a third of a line, so that it grows with the scale.
static int Unit(const BoxFont& font, int scale)
{
    // A line of 15 pixels gives a unit of 5; very small fonts still get 1, so that parts do not
    // touch.
    int u = font.lineHeight(scale) / 3;
    return u > 0 ? u : 1;
}

// The longest prefix of word (whole UTF-8 characters, at least one) that
// fits maxWidth.
static size_t FittingPrefix(const std::string& lead, const std::string& word, int maxWidth,
                            int scale, const BoxFont& font)
{
    size_t fit = 0;
    for (size_t i = 1; i <= word.size(); i++) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut is tried only before a
        // byte that starts one, or at the end of the word.
        if (i < word.size() && (word[i] & 0xC0) == 0x80)
            continue;  // inside a character
        // The first character is taken whatever its width, so that cutting a word always makes it
        // shorter.
        if (fit > 0 && font.textWidth(lead + word.substr(0, i), scale) > maxWidth)
            break;
        fit = i;
    }
    return fit;
}

static void WrapLine(const std::string& line, int maxWidth, int scale, const BoxFont& font,
                     std::vector<std::string>* out)
{
    size_t indent = line.find_first_not_of(' ');
    // A blank line is kept as spacing, and a line that fits is kept exactly, runs of spaces
    // included, which columns of a table need. Only a line that must be wrapped has its inner
    // spaces reduced to one.
    if (indent == std::string::npos || font.textWidth(line, scale) <= maxWidth) {
        out->push_back(line);
        return;
    }
    std::string lead = line.substr(0, indent);
    // Four wide letters stand for the least room worth keeping beside the indent.
    if (font.textWidth(lead + "MMMM", scale) > maxWidth)
        lead.clear();  // an indent that leaves no room is dropped
    std::string current;
    size_t at = indent;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        std::string word = line.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        // The indent is put before the first word of each new line, so wrapped lines stay under
        // the start of the first.
        std::string joined = current.empty() ? lead + word : current + " " + word;
        if (font.textWidth(joined, scale) <= maxWidth) {
            current = joined;
            continue;
        }
        if (!current.empty())
            out->push_back(current);
        current.clear();
        // A word too long even for a line of its own is cut into pieces, each with the indent;
        // what remains starts the line that the next words join.
        while (font.textWidth(lead + word, scale) > maxWidth) {
            size_t cut = FittingPrefix(lead, word, maxWidth, scale, font);
            out->push_back(lead + word.substr(0, cut));
            word = word.substr(cut);
        }
        current = lead + word;
    }
    if (!current.empty())
        out->push_back(current);
}

std::vector<std::string> WrapBoxText(const std::string& text, int maxWidth, int scale,
                                     const BoxFont& font)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();  // the Windows program's line ends
        WrapLine(line, maxWidth, scale, font, &lines);
        // Tested after the line is added, so empty text gives one empty line, and text ending in a
        // line break gets an empty last one.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

struct Sizes {
    // Pixels at one scale; buttonsW covers the whole row with the gaps between the buttons.
    int unit, line, pad, margin, buttonH, buttonsW, titleW;
    std::vector<int> buttonW;
};

static Sizes SizesAt(int scale, const std::string& title, const std::vector<std::string>& buttons,
                     const BoxFont& font)
{
    Sizes s;
    s.unit = Unit(font, scale);
    s.line = font.lineHeight(scale);
    s.pad = 2 * s.unit;
    s.margin = s.unit;
    s.buttonH = s.line + s.unit;
    s.buttonsW = 0;
    for (const std::string& label : buttons) {
        int w = font.textWidth(label, scale) + 4 * s.unit;
        // A short label such as OK still gets a button three line heights wide.
        if (w < 3 * s.line)
            w = 3 * s.line;
        s.buttonW.push_back(w);
        // The gap is added only between buttons: widths 60 and 80 with a unit of 5 make 60 + 80 +
        // 10 = 150.
        s.buttonsW += w + (s.buttonsW > 0 ? 2 * s.unit : 0);
    }
    s.titleW = font.textWidth(title, scale) + 2 * s.unit;
    return s;
}

// The frame's height around lines of text.
static int FrameHeight(const Sizes& s, int lines)
{
    return (s.line + s.unit) + s.pad + lines * s.line + s.pad + s.buttonH + s.pad;
}

static int Widest(const std::vector<std::string>& lines, int scale, const BoxFont& font)
{
    int widest = 0;
    for (const std::string& line : lines) {
        int w = font.textWidth(line, scale);
        if (w > widest)
            widest = w;
    }
    return widest;
}

static void Place(BoxLayout* b, const Sizes& s, int width, int height, int textW)
{
    int inner = textW;
    if (inner < s.buttonsW)
        inner = s.buttonsW;
    if (inner < s.titleW)
        inner = s.titleW;
    // The window's limit comes last, so it wins over the text, the buttons and the title.
    if (inner > width - 2 * s.margin - 2 * s.pad)
        inner = width - 2 * s.margin - 2 * s.pad;
    int w = inner + 2 * s.pad;
    int h = FrameHeight(s, b->shownLines);
    b->frame = BoxRect{(width - w) / 2, (height - h) / 2, w, h};
    b->title = BoxRect{b->frame.x, b->frame.y, w, s.line + s.unit};
    b->text = BoxRect{b->frame.x + s.pad, b->title.y + b->title.h + s.pad, inner,
                      b->shownLines * s.line};
    // The row of buttons ends at the right pad and keeps the order of the labels, so the index
    // BoxButtonAt returns is also the label's index.
    int x = b->frame.x + w - s.pad - s.buttonsW;
    int y = b->text.y + b->text.h + s.pad;
    for (int bw : s.buttonW) {
        b->buttons.push_back(BoxRect{x, y, bw, s.buttonH});
        x += bw + 2 * s.unit;
    }
}

// The narrowest a box at a scale above 1 is wrapped to, in widths of "n":
// narrower, and a smaller scale reads better.
const int MIN_WRAP_ENS = 40;

BoxLayout LayOutBox(int width, int height, const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons, int firstLine, const BoxFont& font)
{
    BoxLayout b;
    // Tried from the largest down, and the first scale that fits is used. Scale 1 is taken without
    // the tests, so there is always a layout, and text too long for it is scrolled.
    for (int scale = BOX_MAX_SCALE; scale >= 1; scale--) {
        Sizes s = SizesAt(scale, title, buttons, font);
        int room = width - 2 * s.margin - 2 * s.pad;
        // Wrapped anew for each scale, since both the room and the letters' widths change with it.
        std::vector<std::string> lines = WrapBoxText(text, room, scale, font);
        if (scale > 1 && (room < MIN_WRAP_ENS * font.textWidth("n", scale) ||
                          s.buttonsW > room ||
                          FrameHeight(s, (int)lines.size()) > height - 2 * s.margin))
            continue;
        b.scale = scale;
        b.unit = s.unit;
        b.lines = lines;
        int fit = (height - 2 * s.margin - FrameHeight(s, 0)) / s.line;
        // One line is shown even where the window is too low for it.
        if (fit < 1)
            fit = 1;
        int count = (int)b.lines.size();
        b.shownLines = count < fit ? count : fit;
        // Limited from above and then from below, so a caller may pass a line past the end or a
        // negative one; the line really used is returned in b.firstLine.
        if (firstLine > count - b.shownLines)
            firstLine = count - b.shownLines;
        b.firstLine = firstLine > 0 ? firstLine : 0;
        Place(&b, s, width, height, Widest(b.lines, scale, font));
        break;
    }
    return b;
}

int BoxButtonAt(const BoxLayout& layout, int x, int y)
{
    for (size_t i = 0; i < layout.buttons.size(); i++) {
        const BoxRect& r = layout.buttons[i];
        // The right and bottom edges are outside: a button at x 100 with width 60 takes 100 to
        // 159.
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return (int)i;
    }
    return -1;
}
