// Reading and atomically writing the settings file.
#include "sdl/settings_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

// Finds, reads and replaces the settings file. A read gives the whole text or none, and its result
// tells a file that is not there from one that is there but unusable, so that a caller can keep
// the second from being overwritten. A write goes to a new file beside the old one and takes its
// name only when complete. This limit bounds the read.
static const size_t MAX_FILE = 1u << 20;

std::string SettingsFilePath()
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        if (!home || home[0] != '/')
            return "";
        base = std::string(home) + "/.config";
    }
    return base + "/kravolt/kravolt.ini";
}

IniRead ReadSettingsFile(const std::string& path, std::string* text)
{
    text->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? INI_FILE_MISSING : INI_FILE_UNREADABLE;
    // Asked of the open file, not of the path, so what is checked is what is read.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (size_t)st.st_size > MAX_FILE) {
        close(fd);
        return INI_FILE_UNREADABLE;
    }
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            text->clear();
            return INI_FILE_UNREADABLE;
        }
        if (n == 0)
            break;
        text->append(chunk, (size_t)n);
        // Tested again, since the file can grow after fstat.
        if (text->size() > MAX_FILE) {
            close(fd);
            text->clear();
            return INI_FILE_UNREADABLE;
        }
    }
    close(fd);
    return INI_FILE_READ;
}

// mkdir -p of path's directory.
static bool MakeParentDirectories(const std::string& path)
{
    // Starts past the root's slash: "/a/b/c.ini" makes "/a", then "/a/b", and never the last part.
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] != '/')
            continue;
        std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const char* text, size_t length)
{
    if (path.empty() || !MakeParentDirectories(path))
        return false;
    char suffix[32];
    // The process number keeps two running copies out of each other's temporary file.
    snprintf(suffix, sizeof suffix, ".new-%ld", (long)getpid());
    std::string temporary = path + suffix;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < length) {
        // A write may take only part; the loop goes on from done.
        ssize_t n = write(fd, text + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += (size_t)n;
    }
    // Without this a power cut could leave the new name on a file whose data never reached the
    // disk.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
