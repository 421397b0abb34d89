// The native program's files: their places, and reading and writing them whole.
#include "sdl/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A regular file opened for reading: a FIFO neither blocks the open nor
// is read.
static FileRead OpenRegular(const std::string& path, int* fd, struct stat* st)
{
    *fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (*fd < 0)
        return errno == ENOENT ? FILE_MISSING : FILE_UNREADABLE;
    if (fstat(*fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(*fd);
        *fd = -1;
        return FILE_UNREADABLE;
    }
    return FILE_READ;
}

bool IsReadableFile(const std::string& path)
{
    int fd;
    struct stat st;
    if (OpenRegular(path, &fd, &st) != FILE_READ)
        return false;
    close(fd);
    return true;
}

// The next bytes of fd: their count, 0 at the end, -1 on a failure.
static ssize_t ReadSome(int fd, char* chunk, size_t size)
{
    for (;;) {
        ssize_t n = read(fd, chunk, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// The regular file at path read chunk by chunk, each given to keep, which
// returns false to refuse the file; one larger than sizeMax is refused
// unread. text is left empty unless the file was read to its end.
template <typename Keep>
static FileRead ReadChunks(const std::string& path, size_t sizeMax, std::string* text, Keep keep)
{
    text->clear();
    int fd;
    struct stat st;
    FileRead r = OpenRegular(path, &fd, &st);
    if (r != FILE_READ)
        return r;
    if ((size_t)st.st_size > sizeMax)
        r = FILE_UNREADABLE;
    char chunk[8192];
    ssize_t n;
    while (r == FILE_READ && (n = ReadSome(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 || !keep(chunk, (size_t)n))
            r = FILE_UNREADABLE;
    }
    close(fd);
    if (r != FILE_READ)
        text->clear();
    return r;
}

FileRead ReadWholeFile(const std::string& path, size_t max, std::string* text)
{
    return ReadChunks(path, max, text, [&](const char* chunk, size_t n) {
        if (text->size() + n > max)
            return false;
        text->append(chunk, n);
        return true;
    });
}

FileRead ReadSettingsFile(const std::string& path, size_t lineMax, std::string* text)
{
    size_t inLine = 0;  // bytes of the line so far, kept or not
    return ReadChunks(path, SIZE_MAX, text, [&](const char* chunk, size_t n) {
        for (size_t i = 0; i < n; i++) {
            char c = chunk[i];
            bool end = c == '\n' || c == '\r';
            if (end || inLine <= lineMax)
                text->push_back(c);
            inLine = end ? 0 : inLine + 1;
        }
        return true;
    });
}

std::string UnreadableWhy(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "it is a folder";
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "it is not a plain file";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return strerror(errno);
    close(fd);
    return "it cannot be read";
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
        ssize_t n = write(fd, text + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    int saved = errno;
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok && done < length)
        errno = saved ? saved : ENOSPC;
    return ok;
}

// A file made here and nowhere else: never through a link, never over one.
static int CreateNew(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Removes what a failed write left, keeping the failure's errno.
static void RemoveFailed(const std::string& path)
{
    int saved = errno;
    unlink(path.c_str());
    errno = saved;
}

std::string WriteBeside(const std::string& path, const char* text, size_t length)
{
    if (path.empty())
        return "";
    char suffix[32];
    snprintf(suffix, sizeof suffix, ".new-%ld", (long)getpid());
    std::string temporary = path + suffix;
    int fd = CreateNew(temporary);
    if (fd < 0 && errno == EEXIST) {
        // Left by a run of this process number that was killed.
        unlink(temporary.c_str());
        fd = CreateNew(temporary);
    }
    if (fd < 0)
        return "";
    if (!WriteAllAndClose(fd, text, length)) {
        RemoveFailed(temporary);
        return "";
    }
    return temporary;
}

bool WriteFileAtomic(const std::string& path, const char* text, size_t length)
{
    if (path.empty())
        return false;
    std::string temporary = WriteBeside(path, text, length);
    if (temporary.empty())
        return false;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        RemoveFailed(temporary);
        return false;
    }
    return true;
}

bool WriteNewFile(const std::string& path, const char* text, size_t length)
{
    int fd = CreateNew(path);
    if (fd < 0)
        return false;
    bool ok = WriteAllAndClose(fd, text, length);
    if (!ok)
        RemoveFailed(path);
    return ok;
}

bool CopyToNewFile(const std::string& from, const std::string& to)
{
    int in;
    struct stat st;
    if (OpenRegular(from, &in, &st) != FILE_READ)
        return false;
    int out = CreateNew(to);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char chunk[65536];
    ssize_t n;
    while (ok && (n = ReadSome(in, chunk, sizeof chunk)) != 0) {
        ok = n > 0;
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(out, chunk + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += ok ? w : 0;
        }
    }
    close(in);
    ok = WriteAllAndClose(out, nullptr, 0) && ok;
    if (!ok)
        RemoveFailed(to);
    return ok;
}

bool SameContents(const std::string& a, const std::string& b)
{
    int fa, fb;
    struct stat sa, sb;
    if (OpenRegular(a, &fa, &sa) != FILE_READ)
        return false;
    if (OpenRegular(b, &fb, &sb) != FILE_READ) {
        close(fa);
        return false;
    }
    bool same = sa.st_size == sb.st_size;
    char ca[8192], cb[8192];
    while (same) {
        ssize_t n = ReadSome(fa, ca, sizeof ca);
        if (n <= 0) {
            same = n == 0 && ReadSome(fb, cb, 1) == 0;
            break;
        }
        // A regular file gives what it is asked for, short only at its end.
        ssize_t m = 0, got;
        while (m < n && (got = ReadSome(fb, cb + m, (size_t)(n - m))) > 0)
            m += got;
        same = m == n && memcmp(ca, cb, (size_t)n) == 0;
    }
    close(fa);
    close(fb);
    return same;
}

int LockFile(const std::string& path, int how)
{
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (how == LOCK_EX ? O_CREAT : 0);
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    while (flock(fd, how) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}
