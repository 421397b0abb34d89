// The key script's Size command, its writer into a buffer, the replay's
// heading, and a script played and recorded frame by frame.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"

// The text in a heap block of exactly its size, no terminator, so that the
// address sanitizer catches any read past the end.
static bool ParseReplayExact(const std::string& text, ReplayOptions* options, KeyScript* script,
                             std::string* error)
{
    // The block is as long as the text, so there is no spare byte to hide an overrun; an empty
    // text gets one byte, while the length passed on stays 0.
    std::unique_ptr<char[]> block(new char[text.size() ? text.size() : 1]);
    memcpy(block.get(), text.data(), text.size());
    char message[256];
    // The message is copied whether or not the parse succeeds, so ParseReplay has to leave a
    // terminated text in it on success too.
    bool ok = ParseReplay(block.get(), text.size(), options, script, message, sizeof message);
    *error = message;
    return ok;
}

// Returns what WriteKeyScript puts in a file, by writing to a temporary one and reading it back.
// The checks are EXPECT, not ASSERT, because a fatal assertion can only stand in a function
// returning void.
static std::string Written(const KeyScript& script, const char* heading)
{
    FILE* f = tmpfile();
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(WriteKeyScript(f, script, heading));
    // The position after writing is the length of the text, so it must be taken before the rewind.
    long size = ftell(f);
    rewind(f);
    std::string text((size_t)size, '\0');
    EXPECT_EQ(fread(&text[0], 1, text.size(), f), text.size());
    fclose(f);
    return text;
}

TEST(KeyScriptSize, ReadsWidthAndHeight)
{
    KeyScript s;
    char error[128];
    // The sizes sit on both bounds of 1..32767, and the leading zero of 0640 must not turn the
    // number octal. The comma list gives two items for frame 7, so two lines make three items.
    // sizeof text - 1 leaves the terminator out of the script.
    const char text[] = "7 Size=1x32767,Fire\n9 Size=0640x480\n";
    ASSERT_TRUE(ParseKeyScript(text, sizeof text - 1, &s, error, sizeof error)) << error;
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_EQ(s.items[0].name, NAME_SIZE);
    EXPECT_EQ(s.items[0].first, 7u);
    EXPECT_EQ(s.items[0].last, 7u);
    EXPECT_EQ(s.items[0].width, 1);
    EXPECT_EQ(s.items[0].height, 32767);
    EXPECT_EQ(s.items[1].name, NAME_FIRE);
    EXPECT_EQ(s.items[2].width, 640);
    EXPECT_EQ(s.items[2].height, 480);
    // Size acts once on its frame; it is not a control that can be held over a range.
    EXPECT_FALSE(IsControl(NAME_SIZE));
}

TEST(KeyScriptSize, IsWrittenAsItIsRead)
{
    KeyScript s;
    char error[128];
    // Only a text already in the writer's own form comes back unchanged: one name to a line, and a
    // single frame without a range.
    const char text[] = "5 Size=640x480\n6-8 Bomb\n";
    ASSERT_TRUE(ParseKeyScript(text, sizeof text - 1, &s, error, sizeof error));
    EXPECT_EQ(Written(s, nullptr), text);
    EXPECT_STREQ(ScriptNameText(NAME_SIZE), "Size");
}

TEST(KeyScriptText, TheBufferGetsWhatTheFileGets)
{
    KeyScript s;
    char error[128];
    const char text[] = "1-40 Fire,Clockwise\n41 F5\n50 Size=300x200\n";
    ASSERT_TRUE(ParseKeyScript(text, sizeof text - 1, &s, error, sizeof error));
    // The comma list comes back as one line per item, each repeating the range 1-40, and the
    // heading becomes a first line behind "# ".
    const std::string expected = "# from a test\n1-40 Fire\n1-40 Clockwise\n41 F5\n50 Size=300x200\n";
    ASSERT_EQ(Written(s, "from a test"), expected);

    char room[128];
    // The returned length leaves out the terminator.
    EXPECT_EQ(FormatKeyScript(room, sizeof room, s, "from a test"), expected.size());
    EXPECT_EQ(std::string(room), expected);
}

TEST(KeyScriptText, ACutTextStaysTerminatedAndCountsItsWholeLength)
{
    KeyScript s;
    s.items.push_back(ScriptItem{12, 345, NAME_THRUST});
    const std::string expected = "12-345 Thrust\n";
    // The expected text has 14 characters, so sizes run from 0 to 15, and 15 is the first that
    // holds it all with its terminator. Size 5, for example, must give "12-3" and still return 14.
    for (size_t size = 0; size <= expected.size() + 1; size++) {
        // Four bytes beyond the size given to the formatter act as a guard: they must still be 'z'
        // afterwards. At size 0 that covers the whole block, so not even a terminator may be
        // written.
        std::vector<char> room(size + 4, 'z');
        EXPECT_EQ(FormatKeyScript(room.data(), size, s, nullptr), expected.size()) << size;
        if (size > 0) {
            std::string got(room.data());
            EXPECT_EQ(got, expected.substr(0, size - 1)) << size;
        }
        for (size_t i = size; i < room.size(); i++)
            EXPECT_EQ(room[i], 'z') << size;
    }
}

// In order: seed, frames, width, height, field, draw delay, high score. Rules and ticket are not
// set here, and the heading names neither while there is no ticket.
static const ReplayOptions someGame = {4021, 900, 640, 480, -3, 30, 25000};
static const char someHeading[] =
    "kravolt replay: --seed 4021 --frames 900 --width 640 --height 480 --field -3 "
    "--draw-delay 30 --hiscore 25000";

TEST(ReplayHeading, IsWrittenWithEveryOption)
{
    char heading[REPLAY_HEADING_SIZE];
    FormatReplayHeading(someGame, heading);
    EXPECT_STREQ(heading, someHeading);

    // Each value has the most characters its option can take; INT32_MIN is one longer than
    // INT32_MAX because of its sign.
    const ReplayOptions widest = {4294967295u, 4294967295u, 32767, 32767, INT32_MIN, INT32_MIN,
                                  INT32_MIN};
    FormatReplayHeading(widest, heading);
    EXPECT_STREQ(heading,
                 "kravolt replay: --seed 4294967295 --frames 4294967295 --width 32767 "
                 "--height 32767 --field -2147483648 --draw-delay -2147483648 "
                 "--hiscore -2147483648");
}

TEST(ReplayHeading, NamesTheRulesAndTicketOfABoardsGame)
{
    // FormatReplayHeading is given no length, so REPLAY_HEADING_SIZE must hold the longest
    // heading: the widest value of each option, the rules and a ticket of REPLAY_TICKET_MAX
    // characters.
    char heading[REPLAY_HEADING_SIZE];
    ReplayOptions widest = {4294967295u, 4294967295u, 32767, 32767, INT32_MIN, INT32_MIN,
                            INT32_MIN};
    widest.rules = 4294967295u;
    const std::string ticket(REPLAY_TICKET_MAX, 'z');
    // The extra byte is the terminator, so the ticket field needs room for REPLAY_TICKET_MAX + 1.
    memcpy(widest.ticket, ticket.c_str(), ticket.size() + 1);
    FormatReplayHeading(widest, heading);
    EXPECT_EQ(std::string(heading),
              "kravolt replay: --seed 4294967295 --frames 4294967295 --width 32767 "
              "--height 32767 --field -2147483648 --draw-delay -2147483648 "
              "--hiscore -2147483648 --rules 4294967295 --ticket " + ticket);

    // A ticket brings both options into the heading: --rules 1 appears although this game never
    // sets its rules.
    ReplayOptions ticketed = someGame;
    memcpy(ticketed.ticket, "ab-12", 6);
    FormatReplayHeading(ticketed, heading);
    EXPECT_EQ(std::string(heading), std::string(someHeading) + " --rules 1 --ticket ab-12");

    ReplayOptions back;
    KeyScript script;
    char error[128];
    // FormatReplayHeading writes neither the "# " nor the line end, so both are added here;
    // FormatReplay adds them itself.
    std::string text = std::string("# ") + heading + "\n";
    ASSERT_TRUE(ParseReplay(text.data(), text.size(), &back, &script, error, sizeof error))
        << error;
    EXPECT_EQ(back.rules, 1u);
    EXPECT_STREQ(back.ticket, "ab-12");
    EXPECT_EQ(back.seed, someGame.seed);
}

TEST(ReplayHeading, ReadsBackWhatWasWritten)
{
    KeyScript s;
    s.items.push_back(ScriptItem{1, 200, NAME_FIRE});
    ScriptItem size{420, 420, NAME_SIZE};
    size.width = 900;
    size.height = 300;
    s.items.push_back(size);
    char text[512];
    size_t length = FormatReplay(text, sizeof text, someGame, s);
    // The length counts the whole text even if it was cut, so only a length below the buffer's
    // size shows that nothing is missing.
    ASSERT_LT(length, sizeof text);
    EXPECT_EQ(std::string(text), "# " + std::string(someHeading) + "\n1-200 Fire\n420 Size=900x300\n");

    ReplayOptions o = {};
    KeyScript back;
    std::string error;
    ASSERT_TRUE(ParseReplayExact(std::string(text, length), &o, &back, &error)) << error;
    EXPECT_EQ(o.seed, 4021u);
    EXPECT_EQ(o.frames, 900u);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.field, -3);
    EXPECT_EQ(o.drawDelay, 30);
    EXPECT_EQ(o.hiscore, 25000);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].width, 900);
    EXPECT_EQ(back.items[1].height, 300);
}

TEST(ReplayHeading, AFieldOfAnySizeSaturatesAsTheSettingsDo)
{
    ReplayOptions o = {};
    KeyScript s;
    std::string error;
    std::string heading(someHeading);
    // The first "-3" in the heading is the field's value. Its replacement is beyond even 64 bits
    // and must end at INT32_MIN, whereas a high score out of range is refused.
    heading.replace(heading.find("-3"), 2, "-99999999999999999999");
    ASSERT_TRUE(ParseReplayExact("# " + heading, &o, &s, &error)) << error;
    EXPECT_EQ(o.field, INT32_MIN);
}

struct BadReplayCase {
    const char* name;
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadReplayCase; without it a failure would show the struct's raw bytes.
static void PrintTo(const BadReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadReplay : public ::testing::TestWithParam<BadReplayCase> {};

TEST_P(BadReplay, IsRefusedNamingItsLine)
{
    ReplayOptions o = {};
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseReplayExact(GetParam().text, &o, &s, &error));
    EXPECT_EQ(error, GetParam().error);
}

// Expected whenever the first line does not open with "# kravolt replay:". A macro, as is GAME, so
// that it can join neighbouring string literals.
#define FORM                                                                          \
    "replay line 1: a replay starts with its heading '# kravolt replay: --seed N "    \
    "--frames N --width W --height H --field V --draw-delay MS --hiscore N'"
// Every required option but --hiscore, so that a case can leave that one out, spoil it or add
// something after it.
#define GAME "--seed 1 --frames 9 --width 8 --height 6 --field 0 --draw-delay 50"

INSTANTIATE_TEST_SUITE_P(Cases, BadReplay, ::testing::Values(
    BadReplayCase{"Empty", "", FORM},
    BadReplayCase{"KeysOnly", "1 Fire\n", FORM},
    BadReplayCase{"NoHash", "kravolt replay: " GAME " --hiscore 0\n", FORM},
    BadReplayCase{"NoColon", "# kravolt replay " GAME " --hiscore 0\n", FORM},
    BadReplayCase{"NoHiscore", "# kravolt replay: " GAME "\n", "replay line 1: the heading has no --hiscore"},
    BadReplayCase{"SeedTwice", "# kravolt replay: " GAME " --hiscore 0 --seed 2",
                  "replay line 1: --seed given twice"},
    BadReplayCase{"NoValue", "# kravolt replay: " GAME " --hiscore", "replay line 1: --hiscore needs a value"},
    BadReplayCase{"UnknownOption", "# kravolt replay: " GAME " --hiscore 0 --trace",
                  "replay line 1: '--trace' is no option of the heading"},
    BadReplayCase{"HiscoreTooLarge", "# kravolt replay: " GAME " --hiscore 2147483648",
                  "replay line 1: --hiscore: '2147483648' is not an integer in "
                  "-2147483648..2147483647"},
    BadReplayCase{"SignedWidth", "# kravolt replay: --width +0 --seed 1",
                  "replay line 1: --width: '+0' is not an integer in 1..32767"},
    BadReplayCase{"FieldNotAnInteger", "# kravolt replay: --field 1.5", "replay line 1: --field: '1.5' is not an integer"},
    BadReplayCase{"ControlBytes", "# kravolt replay: --seed \x01\x02",
                  "replay line 1: --seed: '\?\?' is not an integer in 0..4294967295"},
    BadReplayCase{"BadLaterLine", "# kravolt replay: " GAME " --hiscore 0\n1 Fire\n\n3-1 Fire\n",
                  "replay line 4: range 3-1 ends before it starts"}),
    [](const ::testing::TestParamInfo<BadReplayCase>& info) { return std::string(info.param.name); });

// Every prefix in a block of exactly its length: a reader that looks one
// byte too far is caught by the sanitizer.
TEST(ReplayHeading, NoPrefixReadsPastItsEnd)
{
    // Mixes a CRLF line end, a plain newline and a last line with no end at all.
    const std::string text = "# kravolt replay: " GAME " --hiscore 7\r\n5-9 Fire\n12 Size=10x20";
    ReplayOptions o = {};
    KeyScript s;
    std::string error;
    for (size_t n = 0; n <= text.size(); n++)
        ParseReplayExact(text.substr(0, n), &o, &s, &error);

    // A heading alone, without a line end, is a whole replay. Two characters fewer remove " 7" and
    // leave --hiscore without its value; two fewer from the full text leave "Size=10x".
    const size_t headingEnd = text.find('\r');
    EXPECT_TRUE(ParseReplayExact(text.substr(0, headingEnd), &o, &s, &error)) << error;
    EXPECT_FALSE(ParseReplayExact(text.substr(0, headingEnd - 2), &o, &s, &error));
    EXPECT_EQ(error, "replay line 1: --hiscore needs a value");
    EXPECT_FALSE(ParseReplayExact(text.substr(0, text.size() - 2), &o, &s, &error));
    EXPECT_EQ(error, "replay line 3: 'Size=10x' is not Size=WxH with W and H in 1..32767");
    // Emptied so that the count of two below can come only from the last parse.
    s.items.clear();
    EXPECT_TRUE(ParseReplayExact(text, &o, &s, &error)) << error;
    EXPECT_EQ(o.hiscore, 7);
    EXPECT_EQ(s.items.size(), 2u);
}

// The held controls and the commands of every frame of a script.
static std::string PlayedFrames(const KeyScript& script, uint64_t frames)
{
    ScriptPlayer player;
    StartPlayback(script, &player);
    std::string out;
    // Frames count from 1 and are asked for in rising order.
    for (uint64_t k = 1; k <= frames; k++) {
        out += std::to_string(k) + ":";
        const ScriptItem* commands = nullptr;
        size_t count = FrameCommands(&player, k, &commands);
        for (size_t i = 0; i < count; i++) {
            out += " ";
            out += ScriptNameText(commands[i].name);
        }
        FrameControls held = HeldControls(&player, k);
        out += " |";
        // Held controls are listed by their number, not by when they were pressed, so Thrust can
        // come before a Fire that began earlier.
        for (int c = 0; c < CONTROL_COUNT; c++) {
            if (ControlHeld(held, c)) {
                out += " ";
                out += ScriptNameText((uint8_t)c);
            }
        }
        out += "\n";
    }
    return out;
}

TEST(ScriptPlayback, HoldsOverlappingRangesAndGivesCommandsByFrameThenAsWritten)
{
    KeyScript s;
    char error[128];
    // The lines are deliberately out of frame order. Frame 4 must give n before +, as written, and
    // the end of 2-3 Fire must not release the Fire that 3-5 still holds. Last frames are
    // inclusive, so frame 6 holds nothing.
    const char text[] = "2-3 Fire\n4 n\n3-5 Fire\n2 F2,NewGame\n4 +\n1 Size=10x10\n5-5 Bomb\n";
    ASSERT_TRUE(ParseKeyScript(text, sizeof text - 1, &s, error, sizeof error));
    EXPECT_EQ(PlayedFrames(s, 6),
              "1: Size |\n"
              "2: F2 NewGame | Fire\n"
              "3: | Fire\n"
              "4: n + | Fire\n"
              "5: | Fire Bomb\n"
              "6: |\n");
}

TEST(ScriptRecording, PlaysBackWhatWasRecorded)
{
    // Frame by frame: Fire over 2..4 and again 6, Thrust from 3 to the end.
    const bool fire[] = {false, true, true, true, false, true, false};
    // Frame k is at index k - 1 in both arrays.
    const bool thrust[] = {false, false, true, true, true, true, true};
    ScriptRecorder r;
    StartRecording(&r);
    for (uint32_t k = 1; k <= 7; k++) {
        // Relies on the function keys' names being numbered in sequence: F1 + 2 is written as F3.
        if (k == 3)
            RecordCommand(&r, k, NAME_F1 + 2);
        if (k == 5)
            RecordSize(&r, k, 320, 240);
        RecordCommand(&r, k, NAME_FIRE);  // a control is no command
        FrameControls held = {0};
        HoldControl(&held, NAME_FIRE, fire[k - 1]);
        HoldControl(&held, NAME_THRUST, thrust[k - 1]);
        // Called after the frame's commands. Fire's range 2-4 is known to have ended only when
        // frame 5 shows it released, which is why it is written after that frame's Size.
        RecordControls(&r, k, held);
    }
    // Closes what is still held: Thrust is down through frame 7, and no later frame would end its
    // range.
    FinishRecording(&r);

    char text[256];
    FormatKeyScript(text, sizeof text, r.script, nullptr);
    // A range is written when it ends.
    EXPECT_STREQ(text, "3 F3\n5 Size=320x240\n2-4 Fire\n6 Fire\n3-7 Thrust\n");
    // The recorded items are not in frame order, yet play back by frame. The eighth frame, one
    // past the recording, shows that Thrust is let go.
    EXPECT_EQ(PlayedFrames(r.script, 8),
              "1: |\n"
              "2: | Fire\n"
              "3: F3 | Thrust Fire\n"
              "4: | Thrust Fire\n"
              "5: Size | Thrust\n"
              "6: | Thrust Fire\n"
              "7: | Thrust\n"
              "8: |\n");
}
