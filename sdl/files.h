// The native program's files: where they live, reading one whole within a
// limit, and writing one whole (a new file renamed over the old, so that a
// save cut short never leaves a half-written file and never loses the high
// score; or a new file only where there is none).
#pragma once

#include <stddef.h>

#include <string>

// $XDG_CONFIG_HOME/kravolt/kravolt.ini, or ~/.config/kravolt/kravolt.ini
// when XDG_CONFIG_HOME is unset or not an absolute path. Empty when
// neither gives a place.
std::string SettingsFilePath();

// $XDG_DATA_HOME/kravolt/<name>, or ~/.local/share/kravolt/<name>, as above.
std::string DataFolderPath(const char* name);

enum FileRead {
    FILE_READ,
    FILE_MISSING,
    FILE_UNREADABLE,  // there, but cannot be read (a directory, no permission, too large)
};

// The whole of a regular file of at most max bytes.
FileRead ReadWholeFile(const std::string& path, size_t max, std::string* text);

// A replay larger than this is no game anyone played (the runner's limit).
const size_t REPLAY_MAX_BYTES = 16u << 20;

// The settings file: at most a megabyte.
FileRead ReadSettingsFile(const std::string& path, std::string* text);

// mkdir -p of path's directory.
bool MakeParentDirectories(const std::string& path);

// Writes text to path through a temporary file in the same directory,
// flushed to the disk before it is renamed over path; makes the directory
// when it is missing. False (and path untouched) on any failure.
bool WriteFileAtomic(const std::string& path, const char* text, size_t length);

// A new file of exactly text, flushed to the disk, made only where nothing
// is. False (and nothing left behind) otherwise.
bool WriteNewFile(const std::string& path, const char* text, size_t length);
