// Kept copies of bad settings files, never written over.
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

std::string KeepCopy(const std::string& path, const std::string& text)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        std::string held;
        FileRead r = ReadSettingsFile(name, &held);
        if (r == FILE_READ && held == text)
            return name;
        if (r == FILE_MISSING && WriteNewFile(name, text.data(), text.size()))
            return name;
        // Taken by another copy, or by one made meanwhile: the next name.
    }
    return "";
}

std::string FreeKeptName(const std::string& path)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        if (!Exists(name))
            return name;
    }
    return "";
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
    return "";
}
