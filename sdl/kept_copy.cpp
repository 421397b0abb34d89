// Kept copies of files that could not be read whole.
#include "sdl/kept_copy.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/files.h"

// More than this many bad starts are not told apart.
static const int KEPT_NAMES = 99;

static std::string KeptName(const std::string& path, int n)
{
    return n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
}

static bool Exists(const std::string& name)
{
    struct stat st;
    return lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

// The kept copy written longest ago that a new one may replace (no
// folder); the first such name of the oldest time. Empty when there is none.
static std::string OldestKeptName(const std::string& path)
{
    std::string oldest;
    struct timespec when = {0, 0};
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        bool older = st.st_mtim.tv_sec < when.tv_sec ||
                     (st.st_mtim.tv_sec == when.tv_sec && st.st_mtim.tv_nsec < when.tv_nsec);
        if (oldest.empty() || older) {
            oldest = name;
            when = st.st_mtim;
        }
    }
    return oldest;
}

std::string KeepCopy(const std::string& path)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        if (SameContents(name, path))
            return name;
        if (Exists(name))
            continue;
        if (CopyToNewFile(path, name))
            return name;
        // Made meanwhile by another copy of the game: the next name. Any
        // other failure would be met at every name.
        if (errno != EEXIST)
            return "";
    }
    // The newest copy replaces the oldest, written whole first.
    std::string oldest = OldestKeptName(path);
    if (oldest.empty())
        return "";
    std::string temporary = oldest + ".new-" + std::to_string((long)getpid());
    unlink(temporary.c_str());
    if (!CopyToNewFile(path, temporary))
        return "";
    if (rename(temporary.c_str(), oldest.c_str()) != 0) {
        unlink(temporary.c_str());
        return "";
    }
    return oldest;
}

std::string FreeKeptName(const std::string& path)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        if (!Exists(name))
            return name;
    }
    return OldestKeptName(path);
}

std::string MoveAside(const std::string& path)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return "";
        // A file system without the flag: a name checked free just before.
        if (Exists(name))
            continue;
        return rename(path.c_str(), name.c_str()) == 0 ? name : "";
    }
    std::string oldest = OldestKeptName(path);
    return !oldest.empty() && rename(path.c_str(), oldest.c_str()) == 0 ? oldest : "";
}
