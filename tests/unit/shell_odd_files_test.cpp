// The native program's files meet odd things where a file should be: a
// FIFO is refused at once (never waited on), a symbolic link is never
// followed to make a file, a settings file of any length is read a line at
// a time within the bound on a line, and a bad best table is copied aside
// while the table stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "sdl/best_files.h"
#include "sdl/files.h"
#include "shell/formats/ini_store.h"

namespace {

class OddFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "kravolt-odd-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    bool Exists(const std::string& name)
    {
        struct stat st;
        return lstat(name.c_str(), &st) == 0;
    }
    std::string dir;
};

TEST_F(OddFiles, AFifoIsRefusedWithoutWaitingForAWriter)
{
    std::string fifo = dir + "/kravolt.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text = "x";
    // A blocking open would wait here for ever.
    EXPECT_EQ(ReadWholeFile(fifo, 100, &text), FILE_UNREADABLE);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadSettingsFile(fifo, INI_MAX_LINE, &text), FILE_UNREADABLE);
    EXPECT_FALSE(IsReadableFile(fifo));
    EXPECT_EQ(UnreadableWhy(fifo), "it is not a plain file");
    EXPECT_EQ(LockFile(fifo, LOCK_EX), -1);
    EXPECT_FALSE(CopyToNewFile(fifo, dir + "/copy"));
    EXPECT_FALSE(Exists(dir + "/copy"));
}

TEST_F(OddFiles, NoFileIsMadeThroughASymbolicLink)
{
    std::string target = dir + "/outside";
    struct Case {
        const char* name;
        bool (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a lock", [](const std::string& p) { return LockFile(p, LOCK_EX) >= 0; }},
        {"a new file", [](const std::string& p) { return WriteNewFile(p, "x", 1); }},
        {"a copy", [](const std::string& p) { return CopyToNewFile(p + ".src", p); }},
    };
    ASSERT_TRUE(WriteNewFile(dir + "/link.src", "x", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(symlink(target.c_str(), (dir + "/link").c_str()), 0);
        EXPECT_FALSE(c.make(dir + "/link"));
        EXPECT_FALSE(Exists(target));
        ASSERT_EQ(unlink((dir + "/link").c_str()), 0);
    }
    // A link where the temporary file of a save goes: replaced, not followed.
    std::string path = dir + "/kravolt.ini";
    std::string temporary = path + ".new-" + std::to_string((long)getpid());
    ASSERT_EQ(symlink(target.c_str(), temporary.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "saved\n", 6));
    EXPECT_FALSE(Exists(target));
    EXPECT_FALSE(Exists(temporary));
    std::string text;
    ASSERT_EQ(ReadWholeFile(path, 100, &text), FILE_READ);
    EXPECT_EQ(text, "saved\n");
    // A new file never replaces one.
    EXPECT_FALSE(WriteNewFile(path, "other\n", 6));
    ASSERT_EQ(ReadWholeFile(path, 100, &text), FILE_READ);
    EXPECT_EQ(text, "saved\n");
}

TEST_F(OddFiles, ASettingsFileOfAnyLengthIsReadWithEachLineCutAtItsBound)
{
    std::string path = dir + "/kravolt.ini";
    std::string huge(10u << 20, 'y');
    std::string file = "[Kravolt]\r\nWindowX=" + huge + "\nHiScore=dword:5\n;" +
                       std::string(INI_MAX_LINE - 1, 'c') + "\rDrawDelay=10";
    ASSERT_TRUE(WriteNewFile(path, file.data(), file.size()));
    std::string text;
    ASSERT_EQ(ReadSettingsFile(path, INI_MAX_LINE, &text), FILE_READ);
    std::string expected = "[Kravolt]\r\nWindowX=" + huge.substr(0, INI_MAX_LINE + 1 - 8) +
                           "\nHiScore=dword:5\n;" + std::string(INI_MAX_LINE - 1, 'c') +
                           "\rDrawDelay=10";
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
    ASSERT_EQ(LoadIniText(text.data(), text.size()), INI_SOME_BAD);
    ASSERT_EQ(IniBadLines().size(), 1u);
    EXPECT_EQ(IniBadLines()[0].number, 2u);
}

TEST_F(OddFiles, ABadBestTableIsCopiedAsideAndAFifoReplayIsAProblem)
{
    std::string folder = dir + "/best";
    BestTable t;
    BestGame g;
    g.score = 300;
    g.level = 1;
    g.date = "2024-07-01 08:00";
    g.endFrame = 60;
    g.replay = "# kravolt replay: --seed 1 --frames 60 --width 800 --height 600 --field 0 "
               "--draw-delay 50 --hiscore 0\n";
    g.name = BestReplayName(g.replay);
    InsertBestGame(&t, g);
    std::vector<std::string> notes;
    std::string aside;
    ASSERT_TRUE(SaveBestFiles(folder, &t, &aside, &notes));
    std::string replay = folder + "/" + g.name;
    ASSERT_EQ(unlink(replay.c_str()), 0);
    ASSERT_EQ(mkfifo(replay.c_str(), 0600), 0);
    BestStoreContents read;
    ReadBestFiles(folder, &read);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_TRUE(read.table.games.empty());
    // No copy can be made (every kept name a folder): the table is not
    // saved, and stays as it was.
    std::string table = BestTablePath(folder);
    std::string before, after;
    ASSERT_EQ(ReadWholeFile(table, 1u << 20, &before), FILE_READ);
    for (int n = 1; n <= 99; n++)
        ASSERT_EQ(mkdir((table + (n == 1 ? ".bad" : ".bad." + std::to_string(n))).c_str(), 0700), 0);
    BestTable own;
    notes.clear();
    EXPECT_FALSE(SaveBestFiles(folder, &own, &aside, &notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("could not be kept aside"), std::string::npos);
    ASSERT_EQ(ReadWholeFile(table, 1u << 20, &after), FILE_READ);
    EXPECT_EQ(after, before);
    // The copy made, but the new table cannot be written (a folder where
    // its temporary file goes): the table stays beside its copy.
    ASSERT_EQ(system(("rm -r '" + table + "'.bad*").c_str()), 0);
    std::string temporary = table + ".new-" + std::to_string((long)getpid());
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((temporary + "/in").c_str(), 0700), 0);
    EXPECT_FALSE(SaveBestFiles(folder, &own, &aside, &notes));
    ASSERT_EQ(ReadWholeFile(table, 1u << 20, &after), FILE_READ);
    EXPECT_EQ(after, before);
    ASSERT_EQ(ReadWholeFile(table + ".bad", 1u << 20, &after), FILE_READ);
    EXPECT_EQ(after, before);
    ASSERT_EQ(system(("rm -r '" + temporary + "' '" + table + "'.bad*").c_str()), 0);
    // Where it can be made, the copy holds the table as it was.
    ASSERT_TRUE(SaveBestFiles(folder, &own, &aside, &notes));
    EXPECT_EQ(aside, table + ".bad");
    ASSERT_EQ(ReadWholeFile(table + ".bad", 1u << 20, &after), FILE_READ);
    EXPECT_EQ(after, before);
}

}  // namespace
