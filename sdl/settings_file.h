// The settings file on Linux: where it lives, reading it whole, and the
// atomic save (a new file renamed over the old, so that a save cut short
// never leaves a half-written file and never loses the high score).
#pragma once

#include <stddef.h>

#include <string>

// $XDG_CONFIG_HOME/kravolt/kravolt.ini, or ~/.config/kravolt/kravolt.ini
// when XDG_CONFIG_HOME is unset or not an absolute path. Empty when
// neither gives a place.
std::string SettingsFilePath();

enum IniRead {
    INI_FILE_READ,
    INI_FILE_MISSING,
    INI_FILE_UNREADABLE,  // there, but cannot be read (a directory, no permission, too large)
};

IniRead ReadSettingsFile(const std::string& path, std::string* text);

// Writes text to path through a temporary file in the same directory,
// flushed to the disk before it is renamed over path; makes the directory
// when it is missing. False (and path untouched) on any failure.
bool WriteFileAtomic(const std::string& path, const char* text, size_t length);
