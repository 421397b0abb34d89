// The kept copies of a bad settings file: copied, never moved, while it
// can be read; made once each, found again for the same text, never
// written over nor moved over while a name is free; once every name is
// taken, the newest replaces the oldest.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "sdl/kept_copy.h"
#include "sdl/files.h"

namespace {

class ShellKeptCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "kravolt-kept-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
        path = dir + "/kravolt.ini";
    }
    void TearDown() override
    {
        std::string command = "chmod -R u+w '" + dir + "'; rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::string Read(const std::string& name)
    {
        std::string text;
        return ReadWholeFile(name, 1u << 20, &text) == FILE_READ ? text : "<none>";
    }
    // The file at path holds text, and is kept.
    std::string Keep(const std::string& text)
    {
        EXPECT_TRUE(WriteFileAtomic(path, text.data(), text.size()));
        std::string kept = KeepCopy(path);
        EXPECT_EQ(Read(path), text);  // copied, not moved
        return kept;
    }
    std::string dir, path;
};

}  // namespace

TEST_F(ShellKeptCopy, EachTextIsKeptOnceAndNoCopyIsWrittenOver)
{
    EXPECT_EQ(Keep("first\n"), path + ".bad");
    EXPECT_EQ(Read(path + ".bad"), "first\n");
    // The same text again: the copy it has.
    EXPECT_EQ(Keep("first\n"), path + ".bad");
    EXPECT_EQ(Read(path + ".bad.2"), "<none>");
    // Another bad text: a copy of its own; the first stays as it was.
    EXPECT_EQ(Keep("second\n"), path + ".bad.2");
    EXPECT_EQ(Keep("third\n"), path + ".bad.3");
    EXPECT_EQ(Keep("second\n"), path + ".bad.2");
    EXPECT_EQ(Read(path + ".bad"), "first\n");
    EXPECT_EQ(Read(path + ".bad.2"), "second\n");
    EXPECT_EQ(Read(path + ".bad.3"), "third\n");
    EXPECT_EQ(FreeKeptName(path), path + ".bad.4");
}

TEST_F(ShellKeptCopy, OnceEveryNameIsTakenTheNewestReplacesTheOldest)
{
    for (int n = 1; n <= 99; n++) {
        std::string name = n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
        std::string text = "copy " + std::to_string(n) + "\n";
        ASSERT_TRUE(WriteNewFile(name, text.data(), text.size()));
        // The fourth is the oldest, then the first and on.
        struct timespec times[2] = {{n == 4 ? 1000 : 2000 + n, 0}, {n == 4 ? 1000 : 2000 + n, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    }
    EXPECT_EQ(FreeKeptName(path), path + ".bad.4");
    EXPECT_EQ(Keep("newest\n"), path + ".bad.4");
    EXPECT_EQ(Read(path + ".bad.4"), "newest\n");
    EXPECT_EQ(Keep("newer still\n"), path + ".bad");
    EXPECT_EQ(Read(path + ".bad.2"), "copy 2\n");
    EXPECT_EQ(Keep("newest\n"), path + ".bad.4");  // held already
    // A file that cannot be copied moves over the oldest too.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(KeepCopy(path), "");
    ASSERT_EQ(rmdir(path.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "unreadable\n", 11));
    EXPECT_EQ(MoveAside(path), path + ".bad.2");
    EXPECT_EQ(Read(path + ".bad.2"), "unreadable\n");
}

TEST_F(ShellKeptCopy, NoCopyWhereNoneCanBeMade)
{
    ASSERT_TRUE(WriteFileAtomic(path, "text\n", 5));
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    std::string kept = KeepCopy(path);
    chmod(dir.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_EQ(kept, "");
    }
    // A folder that is a file: no copy for anyone.
    EXPECT_EQ(KeepCopy(path + ".bad/inside.ini"), "");
    // No file, or a FIFO: nothing to copy, and nothing blocks.
    EXPECT_EQ(KeepCopy(dir + "/missing.ini"), "");
    ASSERT_EQ(mkfifo((dir + "/fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(KeepCopy(dir + "/fifo.ini"), "");
}

TEST_F(ShellKeptCopy, MovingAsideTakesTheFirstFreeNameAndNeverAnEarlierCopy)
{
    ASSERT_TRUE(WriteFileAtomic(path + ".bad", "earlier\n", 8));
    ASSERT_TRUE(WriteFileAtomic(path, "unreadable\n", 11));
    EXPECT_EQ(FreeKeptName(path), path + ".bad.2");
    EXPECT_EQ(MoveAside(path), path + ".bad.2");
    EXPECT_EQ(Read(path + ".bad"), "earlier\n");
    EXPECT_EQ(Read(path + ".bad.2"), "unreadable\n");
    EXPECT_EQ(Read(path), "<none>");
    // A folder in the file's place moves aside too.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(MoveAside(path), path + ".bad.3");
    struct stat st;
    EXPECT_EQ(stat((path + ".bad.3").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Nothing there: nothing moved.
    EXPECT_EQ(MoveAside(path), "");
}
