// The settings file: its reading, its kept copies and its save.
#include "sdl/settings_file.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/files.h"
#include "sdl/kept_copy.h"
#include "shell/formats/ini_store.h"
#include "shell/session/session.h"
#include "shell/session/settings_notice.h"

static std::string path;
static bool unreadable;  // moved aside at the save, once the new file is written
static bool leftAlone;   // not wholly read and no copy kept: never saved over

const std::string& SettingsPath()
{
    return path;
}

std::string LoadSettingsFile()
{
    path = SettingsFilePath();
    std::string text, notice;
    FileRead r = path.empty() ? FILE_MISSING : ReadSettingsFile(path, INI_MAX_LINE, &text);
    if (r == FILE_UNREADABLE) {
        text.clear();
        unreadable = true;
        std::string aside = FreeKeptName(path);
        leftAlone = aside.empty();
        notice = "Kravolt cannot read its settings file " + path + " (" + UnreadableWhy(path) +
                 "): every setting takes its default.\n\n" +
                 (aside.empty() ? "It is left as it is, and the settings of this session "
                                  "are not saved over it."
                                : "When the game closes, it is moved to " + aside +
                                      " and the settings are saved anew.");
        fprintf(stderr, "kravolt: cannot read %s: the defaults are used\n", path.c_str());
    }
    ShellLoadSettings(text.data(), text.size());
    if (!ShellSettingsGood()) {
        // The file as it is on the disk, long lines and all.
        std::string kept = KeepCopy(path);
        leftAlone = kept.empty();
        std::string where = "the settings file " + path;
        notice = SettingsNotice(where.c_str(), kept.empty() ? nullptr : kept.c_str());
        fprintf(stderr, "kravolt: %s: lines not understood (%s); %s%s\n", path.c_str(),
                ShellSettingsError(), kept.empty() ? "no copy could be kept" : "kept as ",
                kept.c_str());
    } else if (!unreadable) {
        // Names the game does not know are kept in the file: no copy.
        std::string where = "the settings file " + path;
        notice = SettingsNotice(where.c_str(), nullptr);
    }
    return notice;
}

static std::string Failed(const char* what)
{
    int error = errno;
    std::string text = "The settings could not be saved in " + path + " (" + what + ": " +
                       strerror(error) +
                       ").\n\nThe high score, the window's place and the options of this "
                       "session are not kept; what the file held before is left as it was.";
    fprintf(stderr, "kravolt: cannot save the settings to %s: %s: %s\n", path.c_str(), what,
            strerror(error));
    return text;
}

// The new text beside the file, then the file that could not be read moved
// aside, then the new one renamed over: until then the file is as it was.
static std::string Replace(const char* text, size_t length)
{
    std::string temporary = WriteBeside(path, text, length);
    if (temporary.empty())
        return Failed("the new file could not be written");
    struct stat st;
    if (unreadable && MoveAside(path).empty() && lstat(path.c_str(), &st) == 0) {
        std::string why = Failed("the file there could not be moved aside");
        unlink(temporary.c_str());
        return why;
    }
    unreadable = false;  // moved once: a save before a watch comes before the one at exit
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        std::string why = Failed("the new file could not take its place");
        unlink(temporary.c_str());
        return why;
    }
    return "";
}

std::string SaveSettingsFile(const WindowPlacement& p, bool overStore)
{
    if (path.empty()) {
        ShellSaveSettings(&p, nullptr, 0);
        return "";
    }
    // Another copy of the game may save at the same moment: one at a time,
    // each over what the file holds now, so that the higher score stays.
    if (!MakeParentDirectories(path))
        return Failed("its folder could not be made");
    int lock = LockFile(path + ".lock", LOCK_EX);
    std::string now;
    bool reread = !overStore && ReadSettingsFile(path, INI_MAX_LINE, &now) == FILE_READ;
    ShellSaveSettings(&p, reread ? now.data() : nullptr, reread ? now.size() : 0);
    std::string failure;
    if (!leftAlone) {
        size_t length = 0;
        const char* text = ShellSettingsText(&length);
        failure = Replace(text, length);
    }
    if (lock >= 0)
        close(lock);
    return failure;
}

void GroundSettingsOnFile()
{
    std::string now;
    if (!path.empty() && ReadSettingsFile(path, INI_MAX_LINE, &now) == FILE_READ)
        ShellGroundSettings(now.data(), now.size());
}
