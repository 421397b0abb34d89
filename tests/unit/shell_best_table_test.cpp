// The best-games table: a new game's place, ten kept, ties, the merge of
// two copies' tables, the text written and read back, and every kind of
// bad entry refused alone while the good ones are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/formats/best_table.h"
#include "tests/unit/best_scores.h"
#include "tests/unit/case_name.h"

namespace {

// A replay of its own for every seed, so that each game has its own name.
std::string ReplayText(uint32_t seed, uint32_t frames = 500)
{
    // Only the seed and frame count vary, which is enough to change the text and so the name made
    // from it. The default of 500 frames is also what AttachBestReplay is later expected to report
    // as the game's end.
    return "# kravolt replay: --seed " + std::to_string(seed) + " --frames " +
           std::to_string(frames) +
           " --width 800 --height 600 --field 0 --draw-delay 50 --hiscore 0\n1-40 Fire\n";
}

// Builds a complete game from what a test cares about. The level follows from the score, so 12340
// gives level 13, and the end frame 500 agrees with the default length in ReplayText. The replay
// has to be set before the name, because the name is computed from the replay's text.
BestGame Game(int32_t score, const std::string& date, uint32_t seed)
{
    BestGame g;
    g.score = score;
    g.level = 1 + score / 1000;
    g.date = date;
    g.startFrame = 10;
    g.endFrame = 500;
    g.replay = ReplayText(seed);
    g.name = BestReplayName(g.replay);
    return g;
}

// InsertBestGame returns the place counted from 1, not an index, and 0 is kept for a game that was
// not listed. That is why 700, landing between 900 and 500, gives 2.
TEST(BestTable, ANewGameTakesItsPlaceByScore)
{
    BestTable t;
    EXPECT_EQ(InsertBestGame(&t, Game(500, "2024-01-01 10:00", 1)), 1);
    EXPECT_EQ(InsertBestGame(&t, Game(900, "2024-01-01 10:05", 2)), 1);
    EXPECT_EQ(InsertBestGame(&t, Game(700, "2024-01-01 10:10", 3)), 2);
    // A score of zero is still a game and is listed while there is room.
    EXPECT_EQ(InsertBestGame(&t, Game(0, "2024-01-01 10:15", 4)), 4);
    EXPECT_EQ(Scores(t), (std::vector<int32_t>{900, 700, 500, 0}));
}

TEST(BestTable, TenAreKeptAndAWorseEleventhIsNot)
{
    BestTable t;
    // The scores rise from 100 to 1000, so every insert goes in above the games already there, and
    // the seeds 10 to 19 keep the names apart.
    for (int i = 0; i < 10; i++)
        ASSERT_GT(InsertBestGame(&t, Game(100 * (i + 1), "2024-01-01 10:00", 10 + i)), 0);
    // With the lowest kept score at 100, a 50 has no place: the answer is 0 and the table must
    // stay as it was.
    EXPECT_EQ(InsertBestGame(&t, Game(50, "2024-01-02 10:00", 30)), 0);
    ASSERT_EQ(t.games.size(), 10u);
    EXPECT_EQ(t.games.back().score, 100);
    // A better eleventh pushes the tenth out.
    EXPECT_EQ(InsertBestGame(&t, Game(550, "2024-01-02 10:00", 31)), 6);
    // Five games, 1000 down to 600, stay above the 550, which makes it sixth. The 100 drops off
    // the end and 200 becomes the last.
    ASSERT_EQ(t.games.size(), 10u);
    EXPECT_EQ(t.games.back().score, 200);
    EXPECT_EQ(t.games.front().score, 1000);
}

// Equal scores are ordered by date and then by end frame, not by the order of insertion. Two
// merged copies could otherwise list the same games differently.
TEST(BestTable, OfEqualScoresTheEarlierGameStaysAbove)
{
    BestTable t;
    InsertBestGame(&t, Game(300, "2024-03-01 09:00", 1));
    EXPECT_EQ(InsertBestGame(&t, Game(300, "2024-03-02 09:00", 2)), 2);
    // An older game of the same score (merged from another copy) goes above.
    EXPECT_EQ(InsertBestGame(&t, Game(300, "2024-02-01 09:00", 3)), 1);
    EXPECT_EQ(t.games[0].date, "2024-02-01 09:00");
    EXPECT_EQ(t.games[2].date, "2024-03-02 09:00");
    // Within the same minute, the game that ended first in its session.
    BestTable minute;
    // The later game is inserted first, so that plain insertion order would give the wrong result.
    // Score and date are equal, which leaves the end frames, 1000 against 2000, to decide.
    BestGame later = Game(300, "2024-03-01 09:00", 5), sooner = Game(300, "2024-03-01 09:00", 6);
    later.endFrame = 2000;
    sooner.endFrame = 1000;
    InsertBestGame(&minute, later);
    EXPECT_EQ(InsertBestGame(&minute, sooner), 1);
    EXPECT_EQ(minute.games[1].endFrame, 2000u);
    // A full table of 300s: another 300 only ties the last and stays out.
    for (int i = 0; i < 7; i++)
        InsertBestGame(&t, Game(300, "2024-03-03 09:00", 10 + i));
    // Three games from above and seven more make exactly ten, so the next insert meets a full
    // table.
    ASSERT_EQ(t.games.size(), 10u);
    // The April date is later than all ten listed, so the tie rule would put this game eleventh
    // and it is turned away.
    EXPECT_EQ(InsertBestGame(&t, Game(300, "2024-04-01 09:00", 40)), 0);
}

// A repeated game also gives 0, even with nine places free, so a 0 does not by itself mean that
// the score was too low.
TEST(BestTable, TheSameGameIsNeverListedTwice)
{
    BestTable t;
    BestGame g = Game(400, "2024-01-01 10:00", 5);
    EXPECT_EQ(InsertBestGame(&t, g), 1);
    EXPECT_EQ(InsertBestGame(&t, g), 0);
    EXPECT_EQ(t.games.size(), 1u);
}

TEST(BestTable, MergingTwoCopiesKeepsTheTenBestOfBothOnce)
{
    // Two copies started from the same stored table, then each played on.
    BestTable shared;
    // The shared games score 1000 to 1003. Seeds from 100, 200 and 300 up keep the three groups of
    // games distinct.
    for (int i = 0; i < 4; i++)
        InsertBestGame(&shared, Game(1000 + i, "2024-01-01 10:00", 100 + i));
    BestTable a = shared, b = shared;
    for (int i = 0; i < 5; i++) {
        InsertBestGame(&a, Game(2000 + 10 * i, "2024-01-02 10:00", 200 + i));
        InsertBestGame(&b, Game(1500 + 10 * i, "2024-01-03 10:00", 300 + i));
    }
    // Each direction merges into a fresh copy, so that both merges start from the unmerged a and
    // b.
    BestTable ab = a, ba = b;
    MergeBestTables(&ab, b);
    MergeBestTables(&ba, a);
    // Both tables hold nine games, fourteen different ones in all. The five from 2000 up and the
    // five from 1500 up fill the ten places, and the four shared games fall out.
    std::vector<int32_t> want = {2040, 2030, 2020, 2010, 2000, 1540, 1530, 1520, 1510, 1500};
    EXPECT_EQ(Scores(ab), want);
    // Whichever copy merges, the table is the same.
    ASSERT_EQ(ab.games.size(), ba.games.size());
    // Names are compared and not scores, since a name tells which game it is while two games may
    // share a score.
    for (size_t i = 0; i < ab.games.size(); i++)
        EXPECT_EQ(ab.games[i].name, ba.games[i].name) << i;
    // The shared games, listed by both, are not doubled when they fit.
    BestTable small = shared;
    MergeBestTables(&small, shared);
    EXPECT_EQ(small.games.size(), 4u);
}

// A withdrawn name must outlast a merge. Without the list, a stored copy that still holds the game
// would bring it back each time the two are merged.
TEST(BestTable, AGameTheTableWithdrewIsNotMergedBackFromAStore)
{
    BestTable stored;
    InsertBestGame(&stored, Game(500, "2024-01-01 10:00", 1));
    InsertBestGame(&stored, Game(400, "2024-01-01 10:00", 2));
    BestTable own = stored;
    own.games.erase(own.games.begin());
    // The name is taken from the stored table because the game has already been erased from the
    // table's own list. Index 0 is the 500 in both, the higher score being first.
    own.withdrawn.push_back(stored.games[0].name);
    InsertBestGame(&own, Game(525, "2024-01-01 10:00", 3));
    MergeBestTables(&own, stored);
    // The 500 stays out, the 400 that both tables hold appears once, and the 525 that only the own
    // table has is kept.
    EXPECT_EQ(Scores(own), (std::vector<int32_t>{525, 400}));
}

TEST(BestTable, NamesComeFromTheReplay)
{
    std::string r = ReplayText(9);
    // An equal text in another string must give the same name, so the name can depend on the
    // contents alone.
    EXPECT_EQ(BestReplayName(r), BestReplayName(std::string(r)));
    EXPECT_NE(BestReplayName(r), BestReplayName(ReplayText(10)));
    EXPECT_TRUE(IsBestReplayName(BestReplayName(r)));
    // The accepted form is "best-", exactly sixteen lowercase hex digits and ".keys". Each entry
    // breaks it in one respect or more: no digits, a wrong ending, capitals, a "g", a path in
    // place of the prefix, or seventeen digits.
    for (const char* bad : {"", "best-.keys", "best-0123456789abcdef.key",
                            "best-0123456789ABCDEF.keys", "best-0123456789abcdeg.keys",
                            "../0123456789abcdef.keys", "best-0123456789abcdef0.keys"})
        EXPECT_FALSE(IsBestReplayName(bad)) << bad;
}

TEST(BestTable, TheTextReadsBackToTheSameTable)
{
    BestTable t;
    // The three games cover the edges: an ordinary one, a zero score with an empty date, and the
    // largest score an int32_t can hold.
    InsertBestGame(&t, Game(12340, "2024-05-01 12:34", 1));
    InsertBestGame(&t, Game(0, "", 2));
    InsertBestGame(&t, Game(2147483647, "2024-05-02 00:00", 3));
    std::string text = FormatBestTable(t);
    BestTableRead r;
    ParseBestTable(text.data(), text.size(), &r);
    // The streamed problems[0] is evaluated only when the check fails, and then the list has a
    // first element.
    EXPECT_TRUE(r.problems.empty()) << r.problems[0];
    ASSERT_EQ(r.games.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(r.games[i].score, t.games[i].score);
        EXPECT_EQ(r.games[i].level, t.games[i].level);
        EXPECT_EQ(r.games[i].date, t.games[i].date);
        EXPECT_EQ(r.games[i].startFrame, t.games[i].startFrame);
        EXPECT_EQ(r.games[i].name, t.games[i].name);
        // The text carries the replay's name but not its contents, so a game just read has an
        // empty replay until AttachBestReplay fills it in.
        EXPECT_TRUE(r.games[i].replay.empty());
    }
    // The largest score was inserted last but is written as Game 1, because the text follows the
    // table's order.
    EXPECT_NE(text.find("[Game 1]\nScore=2147483647\n"), std::string::npos) << text;
}

// One kind of damage to a game's entry. The problem is a piece that the message must contain, not
// the whole message.
struct BadEntry {
    const char* name;
    const char* section;  // one game's lines, after a good game
    const char* problem;  // what the problem's line says
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of BadEntry.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadEntry& c, std::ostream* os)
{
    *os << c.name;
}

class BestTableBadEntry : public ::testing::TestWithParam<BadEntry> {};

// The name ending in "aa" is used again by the case same_game_twice; the other cases use "cc" or a
// refused name so as not to clash with it.
const char GOOD[] =
    "[Game 1]\nScore=500\nLevel=3\nDate=2024-01-01 10:00\nStart=0\n"
    "Replay=best-00000000000000aa.keys\n";

TEST_P(BestTableBadEntry, IsAProblemAndTheGoodGameIsStillRead)
{
    // The bad section stands between two good games, which shows that reading picks up again at
    // the next heading. The jump to Game 9 shows that the numbers need not follow on.
    std::string text = std::string(GOOD) + GetParam().section +
                       "\n[Game 9]\nScore=7\nLevel=1\nStart=0\nReplay=best-00000000000000bb.keys\n";
    BestTableRead r;
    ParseBestTable(text.data(), text.size(), &r);
    // Exactly one problem is expected per bad entry, even where a wrong heading leaves several
    // lines without a game. On failure, a list that is not empty has at least two entries, so
    // problems[1] exists.
    ASSERT_EQ(r.problems.size(), 1u) << (r.problems.empty() ? "" : r.problems[1]);
    EXPECT_NE(r.problems[0].find(GetParam().problem), std::string::npos) << r.problems[0];
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with "line ".
    EXPECT_EQ(r.problems[0].rfind("line ", 0), 0u) << r.problems[0];
    ASSERT_EQ(r.games.size(), 2u);
    EXPECT_EQ(r.games[0].score, 500);
    EXPECT_EQ(r.games[1].score, 7);  // the one after the bad one, without a date
}

// The numeric cases sit just past the limits: 2147483648 is one more than an int32_t holds and
// 4294967296 one more than a uint32_t. A missing Start is a problem, whereas a missing Date is
// not, as the last good game shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestTableBadEntry,
    ::testing::Values(
        BadEntry{"score_not_digits",
                 "[Game 2]\nScore=12x\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "Score=\"12x\" is not a number"},
        BadEntry{"score_negative",
                 "[Game 2]\nScore=-5\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "Score=\"-5\" is not a number"},
        BadEntry{"score_too_large",
                 "[Game 2]\nScore=2147483648\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "not a number"},
        BadEntry{"level_too_large",
                 "[Game 2]\nScore=1\nLevel=99999999999\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "Level=\"99999999999\" is not a number"},
        BadEntry{"start_too_large",
                 "[Game 2]\nScore=1\nLevel=1\nStart=4294967296\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "Start=\"4294967296\" is not a number"},
        BadEntry{"replay_not_a_name",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\nReplay=../../.bashrc\n",
                 "is not a replay's name"},
        BadEntry{"date_too_long",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\nDate=2024-01-01 10:00:00:00\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "is not a date"},
        BadEntry{"date_not_printable",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\nDate=\x01\x02\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "is not a date"},
        BadEntry{"no_start",
                 "[Game 2]\nScore=1\nLevel=1\nReplay=best-00000000000000cc.keys\n",
                 "[Game 2] has no Start"},
        BadEntry{"score_twice",
                 "[Game 2]\nScore=1\nScore=2\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "Score given twice"},
        BadEntry{"unknown_value",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\nColour=red\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "\"Colour\" is not a value of a game"},
        BadEntry{"line_without_value",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\njust words\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "\"just words\" is not a value"},
        BadEntry{"not_a_game_heading",
                 "[Player]\nScore=1\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000cc.keys\n",
                 "\"[Player]\" is not a game's heading"},
        BadEntry{"same_game_twice",
                 "[Game 2]\nScore=1\nLevel=1\nStart=0\n"
                 "Replay=best-00000000000000aa.keys\n",
                 "[Game 2] is a game listed before it"}),
    CaseName());

// A stray value costs only its own line: the game after it is still read. Lines are counted from
// 1.
TEST(BestTable, ValuesBeforeAnyGameAreAProblem)
{
    std::string text = std::string("Score=5\n") + GOOD;
    BestTableRead r;
    ParseBestTable(text.data(), text.size(), &r);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], "line 1: \"Score=5\" comes before any game");
    EXPECT_EQ(r.games.size(), 1u);
}

TEST(BestTable, ATextThatIsNoTableGivesNoGameAndAProblem)
{
    // The first text needs its length given because it contains zero bytes, and its literal is
    // split so that the "E" is not taken as part of the hex escape. The last is nothing but line
    // ends, harmless in themselves, so only its size, one byte over the limit, can cause the
    // problem.
    for (std::string text : {std::string("\x7f" "ELF\x01\x01\x01\0\0\0", 10),
                             std::string("just a note\nof two lines\n"),
                             std::string(BEST_TABLE_MAX_BYTES + 1, '\n')}) {
        BestTableRead r;
        ParseBestTable(text.data(), text.size(), &r);
        EXPECT_TRUE(r.games.empty());
        EXPECT_FALSE(r.problems.empty());
    }
    // Comments, blank lines and an empty text are no problem.
    for (std::string text : {std::string(""), std::string("; nothing yet\n\n# nor here\r\n")}) {
        BestTableRead r;
        ParseBestTable(text.data(), text.size(), &r);
        EXPECT_TRUE(r.games.empty());
        EXPECT_TRUE(r.problems.empty()) << r.problems[0];
    }
}

TEST(BestTable, MoreThanTenGamesReadsTheBestTenAndSaysSo)
{
    BestTable t;
    std::string text;
    // The games are written worst first, with scores from 0 to 110. Keeping merely the first ten
    // read would lose the 110 and the 100 in place of the 0 and the 10.
    for (int i = 0; i < 12; i++) {
        BestTable one;
        InsertBestGame(&one, Game(10 * i, "2024-01-01 10:00", 50 + i));
        std::string part = FormatBestTable(one);
        // Cutting at the first "[" drops whatever precedes the heading, so that the parts join
        // into one list. Every part is headed Game 1, and the repeated number must do no harm.
        text += part.substr(part.find('['));
    }
    BestTableRead r;
    ParseBestTable(text.data(), text.size(), &r);
    ASSERT_EQ(r.games.size(), 10u);
    EXPECT_EQ(r.games.front().score, 110);
    EXPECT_EQ(r.games.back().score, 20);
    // Two games are dropped, but the surplus is reported once.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("more than ten"), std::string::npos);
}

TEST(BestTable, AReplayIsAttachedOnlyWhenItIsTheOneNamed)
{
    BestGame g = Game(100, "2024-01-01 10:00", 7);
    std::string replay = g.replay;
    // Without replay and end frame, the game is as it would be after reading the table's text.
    // Each refusal below works on its own copy, which leaves g untouched for the success at the
    // end.
    g.replay.clear();
    g.endFrame = 0;
    std::string why;
    BestGame other = g;
    // The replay of seed 8 gives another name than the one recorded for seed 7, so it is refused.
    EXPECT_FALSE(AttachBestReplay(&other, ReplayText(8), &why));
    EXPECT_NE(why.find("is not the one recorded"), std::string::npos) << why;
    // A replay that ends before the game begins.
    BestGame late = g;
    // The replay runs 500 frames, so a start at 501 lies just beyond its end.
    late.startFrame = 501;
    EXPECT_FALSE(AttachBestReplay(&late, replay, &why));
    EXPECT_NE(why.find("ends before the game begins"), std::string::npos) << why;
    // Not a replay at all, though named by its own text.
    BestGame junk = g;
    // Giving the junk its own matching name gets it past the name check, so the refusal has to
    // come from reading the text, whose first line is not a replay's header.
    junk.name = BestReplayName("1-40 Fire\n");
    EXPECT_FALSE(AttachBestReplay(&junk, "1-40 Fire\n", &why));
    EXPECT_NE(why.find("replay line 1"), std::string::npos) << why;

    ASSERT_TRUE(AttachBestReplay(&g, replay, &why)) << why;
    EXPECT_EQ(g.replay, replay);
    // The end frame was cleared to 0 above, so the 500 comes from the replay's own frame count.
    EXPECT_EQ(g.endFrame, 500u);
}

}  // namespace

// Digits of the date are kept, each space becomes "-", and other characters are dropped. "no date
// at all" has three spaces and no digits, which with the "-" after the score makes four in a row.
// An empty date becomes "undated".
TEST(BestTable, AnExportIsNamedForItsScoreAndDate)
{
    const struct {
        const char* date;
        const char* name;
    } cases[] = {
        {"2026-05-01 12:34", "kravolt-best-4321-20260501-1234.keys"},
        {"", "kravolt-best-4321-undated.keys"},
        {"no date at all", "kravolt-best-4321----.keys"},  // every space a "-"
        {"2026/05/01  9:05", "kravolt-best-4321-20260501--905.keys"},
    };
    for (const auto& c : cases) {
        BestGame g = Game(4321, c.date, 1);
        EXPECT_EQ(BestExportName(g), c.name) << c.date;
    }
}
