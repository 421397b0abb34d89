// Kept copies of bad settings files, never written over.
#include "sdl/kept_copy.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/settings_file.h"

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

// A new file of exactly text, made only where nothing is.
static bool MakeNew(const std::string& name, const std::string& text)
{
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(name.c_str());
    return ok;
}

std::string KeepCopy(const std::string& path, const std::string& text)
{
    for (int n = 1; n <= KEPT_NAMES; n++) {
        std::string name = KeptName(path, n);
        std::string held;
        IniRead r = ReadSettingsFile(name, &held);
        if (r == INI_FILE_READ && held == text)
            return name;
        if (r == INI_FILE_MISSING && MakeNew(name, text))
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
