// The native program's files: where they live, reading one whole within a
// limit, and writing one whole (a new file beside the old, flushed, then
// renamed over it, so that what was saved before stays readable until what
// replaces it is written whole; or a new file only where there is none).
// Nothing is opened that could block (a FIFO), nothing read but a regular
// file, and no file is made through a symbolic link.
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
    FILE_UNREADABLE,  // there, but cannot be read (not a regular file, no permission, too large)
};

// The whole of a regular file of at most max bytes.
FileRead ReadWholeFile(const std::string& path, size_t max, std::string* text);

// Whether path is a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

// A replay larger than this is no game anyone played (the runner's limit).
const size_t REPLAY_MAX_BYTES = 16u << 20;

// The settings file, of any length, each line cut after lineMax + 1 bytes:
// enough for the reader to tell that it is too long, and no more held.
FileRead ReadSettingsFile(const std::string& path, size_t lineMax, std::string* text);

// Why path cannot be read, in words for the player.
std::string UnreadableWhy(const std::string& path);

// mkdir -p of path's directory.
bool MakeParentDirectories(const std::string& path);

// A new file beside path holding text, flushed to the disk: its name, for
// a rename over path; empty (and nothing left behind) on any failure.
std::string WriteBeside(const std::string& path, const char* text, size_t length);

// Writes text to path through WriteBeside and a rename; a missing folder
// is a failure, as for any program that writes a file (the game's own
// folders are made by their owners). False (and path untouched) on any
// failure.
bool WriteFileAtomic(const std::string& path, const char* text, size_t length);

// A new file of exactly text, flushed to the disk, made only where nothing
// is. False (and nothing left behind) otherwise.
bool WriteNewFile(const std::string& path, const char* text, size_t length);

// A new file at to holding the bytes of the regular file from, made as
// WriteNewFile makes one.
bool CopyToNewFile(const std::string& from, const std::string& to);

// Whether two regular files hold the same bytes.
bool SameContents(const std::string& a, const std::string& b);

// A lock file beside what it guards, held (flock's LOCK_SH or LOCK_EX)
// until the descriptor is closed; made when missing for LOCK_EX. -1 when it
// cannot be had (none made, not a regular file): the caller goes on without.
int LockFile(const std::string& path, int how);
