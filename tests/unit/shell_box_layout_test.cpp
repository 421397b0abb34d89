// The native boxes' layout with a font of fixed widths: every part inside
// the view at every size from 320 x 240 up, a whole scale as large as the
// text allows, wrapped lines that keep their indent and lose no word, and
// scrolling where the text cannot fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/box_layout.h"
#include "sdl/help_text.h"

namespace {

// 6 pixels a character and 14 a line at scale 1, whole multiples above.
int Width(const std::string& text, int scale)
{
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return 6 * scale * n;
}

int Line(int scale)
{
    return 14 * scale;
}

const BoxFont FONT = {Width, Line};

bool Inside(const BoxRect& inner, const BoxRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string words;
    for (const std::string& line : lines) {
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        words += (words.empty() ? "" : " ") + line.substr(start);
    }
    return words;
}

std::string NoBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

const std::vector<std::string> PAGED = {"Back", "Next", "Close"};

}  // namespace

TEST(BoxLayout, EveryPartIsInsideTheViewAtEverySize)
{
    const struct {
        int width, height;
    } views[] = {{320, 240}, {321, 241}, {400, 300}, {640, 480}, {800, 632}, {1280, 720},
                 {1920, 1080}, {3840, 2160}, {2000, 300}, {330, 1400}};
    const std::string texts[] = {NativeKeysHelp(), NativeSettingsHelpMore(), "OK?",
                                 std::string(3000, 'x')};
    for (const auto& v : views) {
        for (const std::string& text : texts) {
            BoxLayout b = LayOutBox(v.width, v.height, "Kravolt help", text, PAGED, 0, FONT);
            BoxRect view = {0, 0, v.width, v.height};
            SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height));
            ASSERT_GE(b.scale, 1);
            EXPECT_TRUE(Inside(b.frame, view));
            EXPECT_TRUE(Inside(b.title, b.frame));
            EXPECT_TRUE(Inside(b.text, b.frame));
            ASSERT_EQ(b.buttons.size(), 3u);
            for (const BoxRect& r : b.buttons)
                EXPECT_TRUE(Inside(r, b.frame));
            for (int i = 0; i < b.shownLines; i++)
                EXPECT_LE(Width(b.lines[(size_t)(b.firstLine + i)], b.scale), b.text.w);
            EXPECT_EQ(b.text.h, b.shownLines * Line(b.scale));
            // Centred, to the pixel that an odd size leaves.
            EXPECT_LE(abs(b.frame.x * 2 + b.frame.w - v.width), 1);
            EXPECT_LE(abs(b.frame.y * 2 + b.frame.h - v.height), 1);
        }
    }
}

TEST(BoxLayout, TheScaleIsTheLargestAtWhichTheWholeTextFits)
{
    const std::string notice = "Kravolt is free. You may play it as much as you like.";
    BoxLayout small = LayOutBox(320, 240, "Kravolt", notice, {"OK"}, 0, FONT);
    BoxLayout mid = LayOutBox(800, 632, "Kravolt", notice, {"OK"}, 0, FONT);
    BoxLayout full = LayOutBox(3840, 2160, "Kravolt", notice, {"OK"}, 0, FONT);
    EXPECT_EQ(small.scale, 1);
    EXPECT_EQ(mid.scale, 2);
    EXPECT_EQ(full.scale, BOX_MAX_SCALE);
    for (const BoxLayout* b : {&small, &mid, &full}) {
        EXPECT_EQ(b->shownLines, (int)b->lines.size());  // no scrolling
        EXPECT_EQ(Joined(b->lines), notice);
    }
    // The help's pages fill a 1280 x 720 screen at the first scale whole.
    BoxLayout help = LayOutBox(1280, 720, "Kravolt help", NativeKeysHelp(), PAGED, 0, FONT);
    EXPECT_EQ(help.shownLines, (int)help.lines.size());
}

TEST(BoxLayout, WrappedLinesKeepTheirIndentAndEveryWord)
{
    const std::string text =
        "A first line that is long enough to be wrapped more than once here\n"
        "\n"
        "    an indented line that is long enough to be wrapped as well, twice over\n"
        "/a/path/without/any/blank/in/it/that/is/longer/than/the/line/is/wide";
    std::vector<std::string> lines = WrapBoxText(text, 6 * 24, 1, FONT);
    for (const std::string& line : lines)
        EXPECT_LE(Width(line, 1), 6 * 24) << line;
    EXPECT_EQ(NoBlanks(Joined(lines)), NoBlanks(text));  // nothing lost
    bool indented = false, blank = false;
    for (const std::string& line : lines) {
        if (line.empty())
            blank = true;
        else if (blank && !indented && line.compare(0, 4, "    ") == 0)
            indented = true;
    }
    EXPECT_TRUE(blank);
    EXPECT_TRUE(indented);
    // Every piece of the indented line keeps the indent.
    size_t i = 0;
    while (i < lines.size() && lines[i].find("an indented") == std::string::npos)
        i++;
    ASSERT_LT(i, lines.size());
    for (; i < lines.size() && lines[i].find("/a/path") == std::string::npos; i++)
        EXPECT_EQ(lines[i].compare(0, 4, "    "), 0) << lines[i];
    // A Windows line end is no character of the line.
    EXPECT_EQ(WrapBoxText("one\r\ntwo", 600, 1, FONT), (std::vector<std::string>{"one", "two"}));
    // A word cut where it must is cut between whole UTF-8 characters.
    std::vector<std::string> cut = WrapBoxText(std::string(30, 'x') + "\xc3\xa9\xc3\xa9", 6 * 31,
                                               1, FONT);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], "\xc3\xa9");
}

TEST(BoxLayout, TextThatCannotFitScrollsAndTheScrollIsClamped)
{
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "line " + std::to_string(i) + "\n";
    BoxLayout top = LayOutBox(320, 240, "Long", text, {"OK"}, -5, FONT);
    EXPECT_EQ(top.scale, 1);
    EXPECT_EQ(top.firstLine, 0);
    EXPECT_LT(top.shownLines, (int)top.lines.size());
    EXPECT_GE(top.shownLines, 5);
    BoxLayout end = LayOutBox(320, 240, "Long", text, {"OK"}, 1000, FONT);
    EXPECT_EQ(end.firstLine + end.shownLines, (int)end.lines.size());
    EXPECT_EQ(end.lines[(size_t)(end.firstLine + end.shownLines - 1)], "");
    EXPECT_EQ(end.lines[(size_t)(end.firstLine + end.shownLines - 2)], "line 59");
}

TEST(BoxLayout, AButtonIsFoundWhereItIsDrawn)
{
    BoxLayout b = LayOutBox(640, 480, "About", "Text", PAGED, 0, FONT);
    for (size_t i = 0; i < b.buttons.size(); i++) {
        const BoxRect& r = b.buttons[i];
        EXPECT_EQ(BoxButtonAt(b, r.x, r.y), (int)i);
        EXPECT_EQ(BoxButtonAt(b, r.x + r.w - 1, r.y + r.h - 1), (int)i);
        EXPECT_EQ(BoxButtonAt(b, r.x + r.w / 2, r.y - 1), -1);
    }
    // In order from the left, none over another.
    for (size_t i = 1; i < b.buttons.size(); i++)
        EXPECT_GT(b.buttons[i].x, b.buttons[i - 1].x + b.buttons[i - 1].w);
    EXPECT_EQ(BoxButtonAt(b, b.text.x, b.text.y), -1);
}
