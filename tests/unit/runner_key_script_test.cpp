// The key script reader: what it makes of a script, and that it stays
// inside the buffer it is given.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "shell/formats/key_script.h"

// The text in a heap block of exactly its size, no terminator, so that the
// address sanitizer catches any read past the end.
static bool ParseExact(const std::string& text, KeyScript* script, std::string* error = nullptr)
{
    // An empty text still gets a block of one byte, but the parser is told the size is 0 and has
    // no business reading it.
    std::unique_ptr<char[]> block(new char[text.size() ? text.size() : 1]);
    memcpy(block.get(), text.data(), text.size());
    char message[256];
    bool ok = ParseKeyScript(block.get(), text.size(), script, message, sizeof message);
    if (error)
        *error = message;
    return ok;
}

// Width and height are compared too. The expected items below leave them out of their
// initializers, so a parsed key item must not carry a size either.
static bool operator==(const ScriptItem& a, const ScriptItem& b)
{
    return a.first == b.first && a.last == b.last && a.name == b.name && a.width == b.width &&
           a.height == b.height;
}

TEST(KeyScript, ReadsRangesNamesAndCommandsInOrder)
{
    KeyScript s;
    ASSERT_TRUE(ParseExact("# fire while turning\n1-40 Fire,Clockwise\n41 F5\n7 +,-,n,NewGame,F12", &s));
    // A single frame number becomes a range that starts and ends on it, and each name on a line
    // gets its own item with that line's range. The plus sign reads as NAME_SMALLER and the minus
    // sign as NAME_LARGER.
    const ScriptItem expected[] = {
        {1, 40, NAME_FIRE}, {1, 40, NAME_CLOCKWISE}, {41, 41, NAME_F1 + 4},
        {7, 7, NAME_SMALLER}, {7, 7, NAME_LARGER}, {7, 7, NAME_NORMAL},
        {7, 7, NAME_NEW_GAME}, {7, 7, NAME_F12},
    };
    ASSERT_EQ(s.items.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < s.items.size(); i++)
        EXPECT_TRUE(s.items[i] == expected[i]) << i;
}

TEST(KeyScript, EveryControlNameInBindingOrder)
{
    KeyScript s;
    ASSERT_TRUE(ParseExact("3 Shield,Clockwise,CtrClockwise,Thrust,RevThrust,Fire,Bomb", &s));
    // Has to stop the test on a mismatch, because the loop indexes the items by control number.
    ASSERT_EQ(s.items.size(), (size_t)CONTROL_COUNT);
    for (int c = 0; c < CONTROL_COUNT; c++) {
        // The control names take the values from 0 up in binding order, so a name serves directly
        // as a control's index.
        EXPECT_EQ(s.items[c].name, c);
        EXPECT_TRUE(IsControl(s.items[c].name));
    }
    EXPECT_FALSE(IsControl(NAME_F1));
}

TEST(KeyScript, LargestFrameNumberIsTaken)
{
    KeyScript s;
    // This is 2 to the power 32, less 1: the largest value of an unsigned 32-bit number, tried as
    // a single frame and as the end of a range.
    ASSERT_TRUE(ParseExact("4294967295 Fire\n1-4294967295 Bomb\n", &s));
    EXPECT_EQ(s.items[0].first, 4294967295u);
    EXPECT_EQ(s.items[1].last, 4294967295u);
}

TEST(KeyScript, EmptyBufferIsAnEmptyScript)
{
    KeyScript s;
    char message[64];
    // With size 0 the null pointer must not be read.
    EXPECT_TRUE(ParseKeyScript(nullptr, 0, &s, message, sizeof message));
    EXPECT_TRUE(s.items.empty());
}

// Every prefix of a script, each in a block of exactly its length: a reader
// that looks one byte too far is caught by the sanitizer, and none crashes.
TEST(KeyScript, NoPrefixReadsPastItsEnd)
{
    // Holds the places where a reader may look ahead: spaces round a comma, a comment, a CRLF, an
    // empty line, and a last line without a line end.
    const std::string text =
        "  12-340 Fire , Thrust # comment, with - and 9\r\n"
        "\n"
        "5 F10,NewGame\n"
        "6-7 Bomb";
    for (size_t n = 0; n <= text.size(); n++) {
        KeyScript s;
        std::string error;
        // The result is ignored, since many prefixes stop in the middle of a range or a name and
        // are rightly refused.
        ParseExact(text.substr(0, n), &s, &error);
    }
}

TEST(KeyScript, LineAtTheLengthLimitIsTakenOneMoreIsNot)
{
    std::string line = "1 Fire #";
    // The start is 8 characters, so 1016 more bring the line to exactly 1024. The newline added
    // below does not count towards the limit.
    line += std::string(KEY_SCRIPT_MAX_LINE - line.size(), 'x');
    KeyScript s;
    EXPECT_TRUE(ParseExact(line + "\n", &s));
    std::string error;
    EXPECT_FALSE(ParseExact(line + "x\n", &s, &error));
    EXPECT_EQ(error, "key script line 1: line longer than 1024 characters");
}

TEST(KeyScript, ErrorNamesTheLineAndFitsItsBuffer)
{
    KeyScript s;
    char small[24];
    memset(small, 'z', sizeof small);
    EXPECT_FALSE(ParseKeyScript("1 Fire\n2 Bogus", 14, &s, small, sizeof small));
    // The message is cut to 23 characters and a terminator. The line number still shows, because
    // the part compared below is only 17 characters long.
    EXPECT_EQ(strlen(small), sizeof small - 1);
    EXPECT_EQ(std::string(small).rfind("key script line 2", 0), 0u);
}

TEST(KeyScript, QuotedNameIsShortAndPrintable)
{
    KeyScript s;
    std::string error;
    // The 200 letters alone would break the limit of 120, so the message can quote only part of
    // the name.
    EXPECT_FALSE(ParseExact("1 " + std::string(200, 'Q') + "\x01", &s, &error));
    EXPECT_LT(error.size(), 120u);
    for (char c : error)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F);
}

TEST(KeyScript, WrittenScriptReadsBackTheSame)
{
    KeyScript s;
    ASSERT_TRUE(ParseExact("9-20 Fire,Shield\n3 F1\n3 n\n100-100 Thrust\n", &s));
    // A tmpfile is opened in binary mode, so ftell below gives the exact number of bytes written.
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(WriteKeyScript(f, s, "heading"));
    long size = ftell(f);
    rewind(f);
    std::string text((size_t)size, '\0');
    ASSERT_EQ(fread(&text[0], 1, text.size(), f), text.size());
    fclose(f);
    // The writer puts out one item per line: the two names on the first line are split, and
    // 100-100 shrinks to 100. The heading becomes a comment, which the reader skips on the way
    // back.
    EXPECT_EQ(text, "# heading\n9-20 Fire\n9-20 Shield\n3 F1\n3 n\n100 Thrust\n");
    KeyScript back;
    ASSERT_TRUE(ParseExact(text, &back));
    ASSERT_EQ(back.items.size(), s.items.size());
    for (size_t i = 0; i < s.items.size(); i++)
        EXPECT_TRUE(back.items[i] == s.items[i]) << i;
}
