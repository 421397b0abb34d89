// The native program's files: their places, and reading and writing them whole.
#include "sdl/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

// Finds the program's folders from the environment and reads and writes whole files. A read gives
// either the complete text or an empty one. Both writers pass their bytes to WriteAllAndClose,
// which reports success only when the flush and the close have worked too. WriteFileAtomic then
// renames its temporary file over the target, while WriteNewFile creates the target directly and
// removes it again if writing fails.
static const size_t MAX_SETTINGS_FILE = 1u << 20;

// $variable, or ~/fallback, when one of them is an absolute path.
static std::string BaseFolder(const char* variable, const char* fallback)
{
    const char* xdg = getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = getenv("HOME");
    if (!home || home[0] != '/')
        return "";
    return std::string(home) + "/" + fallback;
}

std::string SettingsFilePath()
{
    std::string base = BaseFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + "/kravolt/kravolt.ini";
}

std::string DataFolderPath(const char* name)
{
    std::string base = BaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base + "/kravolt/" + name;
}

FileRead ReadWholeFile(const std::string& path, size_t max, std::string* text)
{
    text->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Lets a caller tell a file that does not exist from one it cannot open.
    if (fd < 0)
        return errno == ENOENT ? FILE_MISSING : FILE_UNREADABLE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (size_t)st.st_size > max) {
        close(fd);
        return FILE_UNREADABLE;
    }
    char chunk[8192];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is tested again because the file can grow after fstat gave its size.
        if (n < 0 || text->size() + (size_t)n > max) {
            close(fd);
            text->clear();
            return FILE_UNREADABLE;
        }
        if (n == 0)
            break;
        text->append(chunk, (size_t)n);
    }
    close(fd);
    return FILE_READ;
}

FileRead ReadSettingsFile(const std::string& path, std::string* text)
{
    return ReadWholeFile(path, MAX_SETTINGS_FILE, text);
}

bool MakeParentDirectories(const std::string& path)
{
    // Starts past a leading slash and leaves out the last name: "/a/b/c" makes "/a" and "/a/b".
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] != '/')
            continue;
        std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Writes all of text to fd, flushes it to the disk and closes fd.
static bool WriteAllAndClose(int fd, const char* text, size_t length)
{
    bool ok = true;
    size_t done = 0;
    while (ok && done < length) {
        // write may take only part of the bytes, so the loop goes on from done.
        ssize_t n = write(fd, text + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    // ok stands last in both lines, so the flush and the close run even after a failed write and
    // fd does not stay open.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    return ok;
}

bool WriteFileAtomic(const std::string& path, const char* text, size_t length)
{
    if (path.empty() || !MakeParentDirectories(path))
        return false;
    char suffix[32];
    // The process id keeps two running copies of the program from writing to the same temporary
    // file.
    snprintf(suffix, sizeof suffix, ".new-%ld", (long)getpid());
    std::string temporary = path + suffix;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAllAndClose(fd, text, length);
    if (ok && rename(temporary.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

bool WriteNewFile(const std::string& path, const char* text, size_t length)
{
    // O_EXCL makes open fail when the name is taken. That return comes before the unlink below, so
    // a file that was already there is not removed.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAllAndClose(fd, text, length);
    if (!ok)
        unlink(path.c_str());
    return ok;
}
