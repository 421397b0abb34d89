// A game from a board's ticket names the ticket in its replay's heading
// (and a text that is no ticket starts a game without one); the state line
// kept for a board is the one a sink gets, with or without a sink.
#include <gtest/gtest.h>

#include <string>

#include "shell/formats/replay.h"
#include "shell/session/session.h"

namespace {

std::string Heading()
{
    std::string text(ShellReplayText(nullptr, 0) + 1, '\0');
    text.resize(ShellReplayText(&text[0], text.size()));
    return text.substr(0, text.find('\n'));
}

void StartView()
{
    ShellLoadSettings(nullptr, 0);
    ShellSetViewSize(800, 620, 1);
}

TEST(TicketGame, TheHeadingNamesAGoodTicketOnlyAndOnlyForThatGame)
{
    const std::string good = "7c1f0a9e4b2d6f8813a5c7e9d1b3f502";
    struct Case {
        std::string ticket;
        bool named;
    } cases[] = {
        {good, true},
        {"Ab-9", true},
        {std::string(REPLAY_TICKET_MAX, 'a'), true},
        {std::string(REPLAY_TICKET_MAX + 1, 'a'), false},
        {"two words", false},
        {"a/b", false},
        {"--seed", true},  // letters and '-': the heading reads it back as the ticket
        {"", false},
    };
    for (const Case& c : cases) {
        StartView();
        ShellStartTicketGame(99, c.ticket.c_str());
        std::string heading = Heading();
        EXPECT_EQ(heading.find("--seed 99 "), 18u) << heading;
        if (c.named)
            EXPECT_EQ(heading.substr(heading.size() - c.ticket.size() - 20),
                      " --rules 1 --ticket " + c.ticket)
                << heading;
        else
            EXPECT_EQ(heading.find("--ticket"), std::string::npos) << heading;
        // The heading reads back as a replay of the same ticket.
        std::string text(ShellReplayText(nullptr, 0) + 1, '\0');
        text.resize(ShellReplayText(&text[0], text.size()));
        ReplayOptions o;
        KeyScript script;
        char error[160] = "";
        ASSERT_TRUE(ParseReplay(text.data(), text.size(), &o, &script, error, sizeof error))
            << error;
        EXPECT_EQ(std::string(o.ticket), c.named ? c.ticket : "");
        // The next game from the settings has none.
        ShellStartGameInView(5);
        EXPECT_EQ(Heading().find("--ticket"), std::string::npos);
    }
}

std::string sunk;

void Sink(const char* line, size_t length, void*)
{
    sunk.assign(line, length);
}

// Twenty frames of the same game; the last line kept.
std::string PlayKept(bool withSink)
{
    StartView();
    sunk.clear();
    ShellSetStateLineSink(withSink ? Sink : nullptr, nullptr);
    ShellKeepStateLines(true);
    ShellStartGame(31, 800, 600);
    uint64_t now = 1000;
    ShellAdvance(now);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(ShellAdvance(now += 50), 1);
    size_t length = 0;
    const char* line = ShellLastStateLine(&length);
    std::string kept(line, length);
    ShellKeepStateLines(false);
    ShellSetStateLineSink(nullptr, nullptr);
    return kept;
}

TEST(TicketGame, TheKeptLineIsTheSinksWithOrWithoutOne)
{
    std::string alone = PlayKept(false);
    std::string withSink = PlayKept(true);
    EXPECT_EQ(withSink, sunk);
    EXPECT_EQ(alone, withSink);
    EXPECT_EQ(alone.rfind("{\"frame\":20,", 0), 0u) << alone;
    EXPECT_EQ(alone.back(), '\n');
    size_t length = 1;
    ShellLastStateLine(&length);
    EXPECT_EQ(length, 0u);  // none kept once it is off
}

}  // namespace
