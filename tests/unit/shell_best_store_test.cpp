// The best games read from and saved over a store: a table and its replays
// read back, two copies saving over one store keeping the best of both, a
// stored table that cannot be read whole kept aside (and nothing written
// when it cannot be), a replay the store refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/session/best_store.h"
#include "tests/unit/best_scores.h"

namespace {

// A store in memory, shared by the copies of a test.
struct MemoryStore {
    // While false, ReadTable answers BEST_STORE_MISSING, which a read takes as an empty store and
    // not as a problem.
    bool hasTable = false;
    // Checked before hasTable, so a table can be present and still not readable; a successful
    // WriteTable clears it.
    bool tableUnreadable = false;
    std::string table;
    std::map<std::string, std::string> replays;
    // The table text at each KeepAside call, oldest first; the count also numbers the place
    // reported.
    std::vector<std::string> keptAside;
    bool refuseReplays = false;
    bool refuseAside = false;
    // Tells a save that wrote nothing from one that wrote the same text again.
    int tableWrites = 0;
};

// The user pointer in each of these callbacks is the MemoryStore that StoreOf was given.
BestStoreRead ReadTable(std::string* text, void* user)
{
    MemoryStore* s = (MemoryStore*)user;
    if (s->tableUnreadable)
        return BEST_STORE_UNREADABLE;
    if (!s->hasTable)
        return BEST_STORE_MISSING;
    *text = s->table;
    return BEST_STORE_READ;
}

bool ReadReplay(const std::string& name, std::string* text, void* user)
{
    MemoryStore* s = (MemoryStore*)user;
    auto it = s->replays.find(name);
    if (it == s->replays.end())
        return false;
    *text = it->second;
    return true;
}

// A refusal leaves the map untouched; otherwise a text already under that name is replaced.
bool WriteReplay(const std::string& name, const std::string& text, void* user)
{
    MemoryStore* s = (MemoryStore*)user;
    if (s->refuseReplays)
        return false;
    s->replays[name] = text;
    return true;
}

// Clearing tableUnreadable lets the next read see the new text, as if the bad table had been moved
// out of the way.
bool WriteTable(const std::string& text, void* user)
{
    MemoryStore* s = (MemoryStore*)user;
    s->table = text;
    s->hasTable = true;
    s->tableUnreadable = false;
    s->tableWrites++;
    return true;
}

void RemoveReplay(const std::string& name, void* user)
{
    ((MemoryStore*)user)->replays.erase(name);
}

// Records the old table but leaves it in place for WriteTable to replace. An unreadable table has
// no text to give, so a marker stands in for it. The place is numbered after the push, so the
// first is aside-1.
bool KeepAside(std::string* where, void* user)
{
    MemoryStore* s = (MemoryStore*)user;
    if (s->refuseAside)
        return false;
    s->keptAside.push_back(s->tableUnreadable ? "(unreadable)" : s->table);
    *where = "aside-" + std::to_string(s->keptAside.size());
    return true;
}

// The callbacks are given by position, so their order must match the members of BestStore. Only
// the pointer is held: s must outlive the result, and stores made from one s share its contents.
BestStore StoreOf(MemoryStore* s)
{
    return BestStore{ReadTable, ReadReplay, WriteReplay, WriteTable, RemoveReplay, KeepAside, s};
}

// Different seeds give different replay texts to take names from, even for equal scores and dates.
// The start and end frames are not zero, so a field lost on the way through the store shows up.
BestGame Game(int32_t score, uint32_t seed, const std::string& date = "2024-06-01 20:00")
{
    BestGame g;
    g.score = score;
    g.level = 2;
    g.date = date;
    g.startFrame = 3;
    g.endFrame = 90;
    g.replay = "# kravolt replay: --seed " + std::to_string(seed) +
               " --frames 90 --width 800 --height 600 --field 0 --draw-delay 50 --hiscore 0\n"
               "5-9 Fire\n";
    g.name = BestReplayName(g.replay);
    return g;
}

// Starts from fresh contents on each call, so nothing carries over from an earlier read.
BestStoreContents Read(MemoryStore* s)
{
    BestStoreContents c;
    ReadBestStore(StoreOf(s), &c);
    return c;
}

TEST(BestStore, ASavedTableReadsBackWithItsReplays)
{
    MemoryStore store;
    std::string aside;
    EXPECT_TRUE(Read(&store).table.games.empty());
    EXPECT_TRUE(Read(&store).problems.empty());
    EXPECT_FALSE(Read(&store).found);
    // Nothing to save and nothing stored: nothing is written.
    BestTable none;
    std::vector<std::string> quiet;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &none, &aside, &quiet));
    EXPECT_EQ(store.tableWrites, 0);
    BestTable own;
    // The lower score goes in first, so reading back 700 before 300 shows the table's order and
    // not the order of insertion.
    InsertBestGame(&own, Game(300, 1));
    InsertBestGame(&own, Game(700, 2));
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(store.replays.size(), 2u);
    BestStoreContents back = Read(&store);
    EXPECT_TRUE(back.found);
    EXPECT_TRUE(back.problems.empty()) << back.problems[0];
    ASSERT_EQ(Scores(back.table), (std::vector<int32_t>{700, 300}));
    EXPECT_EQ(back.table.games[0].replay, Game(700, 2).replay);
    EXPECT_EQ(back.table.games[0].endFrame, 90u);
    EXPECT_EQ(back.table.games[0].startFrame, 3u);
}

TEST(BestStore, TwoCopiesSavingKeepTheTenBestOfBoth)
{
    MemoryStore store;
    std::string aside;
    BestTable start;
    // Both copies will hold this game, so the merge must recognise it and list it once.
    InsertBestGame(&start, Game(5000, 99, "2024-01-01 00:00"));
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &start, &aside, &notes));

    // Both copies read the store, then play on.
    BestTable a = Read(&store).table, b = Read(&store).table;
    // Copy a adds 1000, 1100, 1200 and 1300, and b adds 1050 to 1750 in steps of 100. With the
    // shared 5000 that is 13 games, so the lowest three, 1100, 1050 and 1000, are pushed out.
    for (int i = 0; i < 4; i++)
        InsertBestGame(&a, Game(1000 + 100 * i, 10 + i));
    for (int i = 0; i < 8; i++)
        InsertBestGame(&b, Game(1050 + 100 * i, 20 + i));
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &a, &aside, &notes));
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &b, &aside, &notes));
    EXPECT_TRUE(notes.empty());

    std::vector<int32_t> want = {5000, 1750, 1650, 1550, 1450, 1350, 1300, 1250, 1200, 1150};
    BestStoreContents stored = Read(&store);
    EXPECT_TRUE(stored.problems.empty()) << stored.problems[0];
    EXPECT_EQ(Scores(stored.table), want);
    EXPECT_EQ(Scores(b), want);  // the copy that saved last plays on with the merged table
    // The replays of the games pushed out are gone; every listed one is there.
    EXPECT_EQ(store.replays.size(), 10u);
    for (const BestGame& g : stored.table.games)
        EXPECT_EQ(store.replays.count(g.name), 1u) << g.score;

    // The first copy saving again (at its exit) changes nothing.
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &a, &aside, &notes));
    // Copy a still held 1000 and 1100, whose replays were removed, but both rank below 1150 and so
    // do not come back. Its own table takes in b's games instead.
    EXPECT_EQ(Scores(Read(&store).table), want);
    EXPECT_EQ(Scores(a), want);
    EXPECT_EQ(store.replays.size(), 10u);
}

TEST(BestStore, ATableWithABadEntryIsKeptAsideAndItsGoodGamesStay)
{
    MemoryStore store;
    std::string aside;
    BestTable t;
    InsertBestGame(&t, Game(800, 1));
    InsertBestGame(&t, Game(600, 2));
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &t, &aside, &notes));
    // A hand-edited entry, and a replay file gone.
    std::string spoilt = store.table;
    // The 9 is the length of "Score=600". The entry stays in the table but its score no longer
    // parses.
    spoilt.replace(spoilt.find("Score=600"), 9, "Score=lots");
    store.table = spoilt + "\n[Game 3]\nScore=5\nLevel=1\nStart=0\n"
                           "Replay=best-0000000000000001.keys\n";
    BestStoreContents read = Read(&store);
    // One problem for each bad entry, in table order: the score that is no number, then the
    // appended game whose replay was never stored.
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_NE(read.problems[0].find("Score=\"lots\" is not a number"), std::string::npos)
        << read.problems[0];
    EXPECT_NE(read.problems[1].find("best-0000000000000001.keys cannot be read"),
              std::string::npos)
        << read.problems[1];
    EXPECT_EQ(Scores(read.table), (std::vector<int32_t>{800}));

    BestTable own = read.table;
    InsertBestGame(&own, Game(100, 3));
    std::string before = store.table;
    // Emptied so that the check below speaks for this save alone.
    notes.clear();
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    ASSERT_EQ(store.keptAside.size(), 1u);
    // The copy put aside is the whole old text, bad entries included, so nothing edited by hand is
    // lost.
    EXPECT_EQ(store.keptAside[0], before);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(aside, "aside-1");
    // The bad entry's replay is not removed: only what the table listed well is tidied.
    EXPECT_EQ(store.replays.count(Game(600, 2).name), 1u);
    // The 800 was read well from the old table and the 100 is new in own; the spoilt 600 is not
    // carried over.
    EXPECT_EQ(Scores(Read(&store).table), (std::vector<int32_t>{800, 100}));
    EXPECT_TRUE(Read(&store).problems.empty());
    // A table read whole is not kept aside again.
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    EXPECT_EQ(store.keptAside.size(), 1u);
    // A save that keeps nothing aside empties this string, so the earlier aside-1 does not linger.
    EXPECT_EQ(aside, "");
}

TEST(BestStore, NothingIsWrittenOverABadTableThatCannotBeKeptAside)
{
    MemoryStore store;
    std::string aside;
    store.hasTable = true;
    store.table = "not a table at all\n";
    store.refuseAside = true;
    BestTable own;
    InsertBestGame(&own, Game(400, 4));
    std::vector<std::string> notes;
    // Keeping the bad table aside has to succeed before anything is written. When it fails, the
    // save stops with the old table untouched and no replay stored either.
    EXPECT_FALSE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    EXPECT_EQ(store.table, "not a table at all\n");
    EXPECT_EQ(store.tableWrites, 0);
    EXPECT_TRUE(store.replays.empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("not saved"), std::string::npos);
    // The game stays in memory, so a later save can still try to store it.
    EXPECT_EQ(Scores(own), (std::vector<int32_t>{400}));
}

TEST(BestStore, AnUnreadableTableIsKeptAsideBeforeTheSave)
{
    MemoryStore store;
    std::string aside;
    store.hasTable = true;
    store.tableUnreadable = true;
    BestStoreContents read = Read(&store);
    EXPECT_TRUE(read.unreadable);
    // Unlike a missing table, an unreadable one is reported as a problem.
    EXPECT_EQ(read.problems.size(), 1u);
    BestTable own;
    InsertBestGame(&own, Game(400, 4));
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    EXPECT_EQ(store.keptAside, (std::vector<std::string>{"(unreadable)"}));
    // Nothing could be merged from the old table, so the new one holds just the game from own.
    EXPECT_EQ(Scores(Read(&store).table), (std::vector<int32_t>{400}));
}

TEST(BestStore, AGameWhoseReplayTheStoreRefusesStaysOutOfItsTableUntilThereIsRoom)
{
    MemoryStore store;
    std::string aside;
    BestTable own;
    InsertBestGame(&own, Game(900, 1));
    store.refuseReplays = true;
    std::vector<std::string> notes;
    // A refused replay does not fail the save: the game is left out of the stored table and a note
    // names it by score and date.
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("the game of 900 points (2024-06-01 20:00)"), std::string::npos)
        << notes[0];
    EXPECT_NE(notes[0].find("could not be stored"), std::string::npos) << notes[0];
    EXPECT_TRUE(Read(&store).table.games.empty());
    EXPECT_TRUE(Read(&store).problems.empty());  // no table names a replay it lacks
    // The game keeps its place in memory, which is what lets the second save below store it once
    // replays are accepted.
    EXPECT_EQ(Scores(own), (std::vector<int32_t>{900}));
    store.refuseReplays = false;
    notes.clear();
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Scores(Read(&store).table), (std::vector<int32_t>{900}));
}

TEST(BestStore, GamesOfOneMinuteReadBackInTheOrderTheyEnded)
{
    MemoryStore store;
    std::string aside;
    BestTable own;
    // Score and date are the same for all six, so only the end frame can order them. They go in
    // latest first, with end frames 6000 down to 1000, and must come back as 1000 up to 6000.
    for (uint32_t i = 0; i < 6; i++) {
        BestGame g = Game(0, 40 + i);
        g.endFrame = 1000 * (6 - i);
        // The replay is rebuilt so that its --frames agrees with the changed end frame, and the
        // name is then taken again from the new text.
        g.replay = "# kravolt replay: --seed " + std::to_string(40 + i) + " --frames " +
                   std::to_string(g.endFrame) +
                   " --width 800 --height 600 --field 0 --draw-delay 50 --hiscore 0\n";
        g.name = BestReplayName(g.replay);
        InsertBestGame(&own, g);
    }
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    BestTable back = Read(&store).table;
    ASSERT_EQ(back.games.size(), 6u);
    for (size_t i = 0; i < 6; i++)
        EXPECT_EQ(back.games[i].endFrame, 1000 * (i + 1)) << i;
}

TEST(BestStore, AReplayChangedInTheStoreIsAProblem)
{
    MemoryStore store;
    std::string aside;
    BestTable own;
    InsertBestGame(&own, Game(900, 1));
    std::vector<std::string> notes;
    ASSERT_TRUE(SaveBestGames(StoreOf(&store), &own, &aside, &notes));
    // The text changes while the name stays, so the replay no longer matches the name made from
    // it.
    store.replays.begin()->second += "100 Bomb\n";
    BestStoreContents read = Read(&store);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("is not the one recorded"), std::string::npos);
    // The entry is dropped, not listed with a replay that differs from the game played.
    EXPECT_TRUE(read.table.games.empty());
}

}  // namespace
