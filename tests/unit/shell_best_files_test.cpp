// The native program's best-games folder: where it is, the table and a
// replay file per game saved and read back, a bad table kept aside under a
// name no earlier copy has, two saves keeping the best of both, and the
// files of games pushed out removed.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sdl/best_files.h"

namespace {

// Saves and reads best games in a real folder on disk, and checks the result both through
// ReadBestFiles and by looking at the files themselves. Each test gets its own temporary
// directory, and the best-games folder under it does not exist until a save or the test makes it.
// Tests build tables from Game, hand them to SaveBestFiles, then damage or remove files between
// saves to see what is kept. Since a game's name comes from its replay text, calling Game again
// with the same seed finds its file.
class BestFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's in place, so it needs this writable
        // string and not a literal.
        std::string pattern = ::testing::TempDir() + "kravolt-best-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
        folder = dir + "/data/kravolt/best";
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::string dir, folder;
};

std::string Read(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // fails instead of crashing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The seed goes into the replay text, so games with different seeds get different texts to name
// their files by; endFrame agrees with the --frames 60 in that text.
BestGame Game(int32_t score, uint32_t seed)
{
    BestGame g;
    g.score = score;
    g.level = 1;
    g.date = "2024-07-01 08:00";
    g.startFrame = 0;
    g.endFrame = 60;
    g.replay = "# kravolt replay: --seed " + std::to_string(seed) +
               " --frames 60 --width 800 --height 600 --field 0 --draw-delay 50 --hiscore 0\n";
    g.name = BestReplayName(g.replay);
    return g;
}

TEST_F(BestFiles, FolderFollowsTheXdgDataHome)
{
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(BestGamesFolder(), dir + "/kravolt/best");
    // A relative XDG_DATA_HOME counts as not set, so the folder falls back to the one under HOME.
    setenv("XDG_DATA_HOME", "relative/place", 1);
    setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(BestGamesFolder(), dir + "/.local/share/kravolt/best");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(BestGamesFolder(), dir + "/.local/share/kravolt/best");
    EXPECT_EQ(BestTablePath("/x/best"), "/x/best/best.ini");
}

TEST_F(BestFiles, TwoSavesKeepTheBestOfBothAndTidyTheReplays)
{
    BestTable a, b;
    // Twelve games for ten places: a holds 100 to 105 and b 200 to 205, so 205 down to 200 and 105
    // down to 102 stay, and 101 and 100 drop out.
    for (int i = 0; i < 6; i++) {
        InsertBestGame(&a, Game(100 + i, 10 + i));
        InsertBestGame(&b, Game(200 + i, 20 + i));
    }
    std::vector<std::string> notes;
    std::string aside;
    ASSERT_TRUE(SaveBestFiles(folder, &a, &aside, &notes));  // makes the folder
    ASSERT_TRUE(SaveBestFiles(folder, &b, &aside, &notes));
    EXPECT_TRUE(notes.empty());
    BestStoreContents read;
    ReadBestFiles(folder, &read);
    // The message after << is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(read.problems.empty()) << read.problems[0];
    ASSERT_EQ(read.table.games.size(), 10u);
    EXPECT_EQ(read.table.games[0].score, 205);
    EXPECT_EQ(read.table.games[9].score, 102);
    for (const BestGame& g : read.table.games)
        EXPECT_EQ(Read(folder + "/" + g.name), g.replay);
    // The two pushed out are gone; nothing else is beside the table but its lock.
    EXPECT_FALSE(Exists(folder + "/" + Game(100, 10).name));
    EXPECT_FALSE(Exists(folder + "/" + Game(101, 11).name));
    EXPECT_TRUE(Exists(folder + "/best.ini.lock"));
    // Ten replays, the table and its lock make 12. ls -A counts dot files too, so a leftover
    // hidden file would fail this.
    std::string command = "test $(ls -A '" + folder + "' | wc -l) -eq 12";
    EXPECT_EQ(system(command.c_str()), 0);
}

TEST_F(BestFiles, ABadTableGoesAsideUnderANameNotTaken)
{
    BestTable t;
    InsertBestGame(&t, Game(300, 1));
    std::vector<std::string> notes;
    std::string aside;
    ASSERT_TRUE(SaveBestFiles(folder, &t, &aside, &notes));
    std::string table = BestTablePath(folder);
    // The first round takes the name .bad; the second finds it taken and must go on to .bad.2,
    // leaving the first copy as it was.
    for (const char* spoilt : {"first spoilt text\n", "second spoilt text\n"}) {
        FILE* f = fopen(table.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(spoilt, f);
        fclose(f);
        ASSERT_TRUE(SaveBestFiles(folder, &t, &aside, &notes));
        EXPECT_TRUE(notes.empty());
    }
    EXPECT_EQ(Read(table + ".bad"), "first spoilt text\n");
    EXPECT_EQ(Read(table + ".bad.2"), "second spoilt text\n");
    EXPECT_EQ(aside, table + ".bad.2");
    BestStoreContents read;
    ReadBestFiles(folder, &read);
    // The spoilt text held no game; this one comes from t, which was saved again each round.
    ASSERT_EQ(read.table.games.size(), 1u);
    EXPECT_EQ(read.table.games[0].score, 300);
}

TEST_F(BestFiles, AMissingReplayFileIsAProblemAndTheTableIsKeptAside)
{
    BestTable t;
    InsertBestGame(&t, Game(300, 1));
    InsertBestGame(&t, Game(200, 2));
    std::vector<std::string> notes;
    std::string aside;
    ASSERT_TRUE(SaveBestFiles(folder, &t, &aside, &notes));
    std::string before = Read(BestTablePath(folder));
    ASSERT_EQ(unlink((folder + "/" + Game(200, 2).name).c_str()), 0);
    BestStoreContents read;
    ReadBestFiles(folder, &read);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find("cannot be read"), std::string::npos);
    ASSERT_EQ(read.table.games.size(), 1u);
    // Only the game of 300 is left here, so the old table, which still lists the 200, must be
    // moved aside before this save replaces it.
    BestTable own = read.table;
    ASSERT_TRUE(SaveBestFiles(folder, &own, &aside, &notes));
    EXPECT_EQ(Read(BestTablePath(folder) + ".bad"), before);
}

TEST_F(BestFiles, ADirectoryInPlaceOfTheTableIsUnreadable)
{
    // This makes best.ini itself a directory, along with the folders above it.
    ASSERT_EQ(system(("mkdir -p '" + BestTablePath(folder) + "'").c_str()), 0);
    BestStoreContents read;
    ReadBestFiles(folder, &read);
    EXPECT_TRUE(read.unreadable);
    // Kept aside by a rename, the new table beside it.
    BestTable t;
    InsertBestGame(&t, Game(10, 3));
    std::vector<std::string> notes;
    std::string aside;
    ASSERT_TRUE(SaveBestFiles(folder, &t, &aside, &notes));
    struct stat st;
    ASSERT_EQ(stat((BestTablePath(folder) + ".bad").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The same contents object is read into again, so the read must also reset the unreadable flag
    // set earlier.
    ReadBestFiles(folder, &read);
    EXPECT_FALSE(read.unreadable);
    EXPECT_EQ(read.table.games.size(), 1u);
}

}  // namespace
