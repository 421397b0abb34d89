// The kept copies of a bad settings file: made once each, found again for
// the same text, and never written over, nor moved over.
#include <gtest/gtest.h>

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
        return ReadSettingsFile(name, &text) == FILE_READ ? text : "<none>";
    }
    std::string dir, path;
};

}  // namespace

TEST_F(ShellKeptCopy, EachTextIsKeptOnceAndNoCopyIsWrittenOver)
{
    EXPECT_EQ(KeepCopy(path, "first\n"), path + ".bad");
    EXPECT_EQ(Read(path + ".bad"), "first\n");
    // The same text again: the copy it has.
    EXPECT_EQ(KeepCopy(path, "first\n"), path + ".bad");
    EXPECT_EQ(Read(path + ".bad.2"), "<none>");
    // Another bad text: a copy of its own; the first stays as it was.
    EXPECT_EQ(KeepCopy(path, "second\n"), path + ".bad.2");
    EXPECT_EQ(KeepCopy(path, "third\n"), path + ".bad.3");
    EXPECT_EQ(KeepCopy(path, "second\n"), path + ".bad.2");
    EXPECT_EQ(Read(path + ".bad"), "first\n");
    EXPECT_EQ(Read(path + ".bad.2"), "second\n");
    EXPECT_EQ(Read(path + ".bad.3"), "third\n");
    EXPECT_EQ(FreeKeptName(path), path + ".bad.4");
}

TEST_F(ShellKeptCopy, NoCopyWhereNoneCanBeMade)
{
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    std::string kept = KeepCopy(path, "text\n");
    chmod(dir.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_EQ(kept, "");
    }
    // A folder that is a file: no copy for anyone.
    EXPECT_EQ(KeepCopy(path + ".bad/inside.ini", "text\n"), "");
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
