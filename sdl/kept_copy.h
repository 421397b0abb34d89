// The copies of a file the game could not wholly read, kept beside it:
// kravolt.ini.bad, then kravolt.ini.bad.2 and on, each made once. When
// every name is taken, the newest copy takes the place of the oldest, so
// that a save is never refused for want of a name.
#pragma once

#include <string>

// The kept copy of the regular file at path, made by copying it (never by
// moving the only one): one of path's kept names that holds it already,
// else a free one, else the oldest's. Empty when none could be made (the
// folder cannot be written, the disk is full, path is no regular file).
std::string KeepCopy(const std::string& path);

// The name MoveAside would give path now.
std::string FreeKeptName(const std::string& path);

// Moves what is at path (a file that cannot be copied: a folder, a FIFO,
// one without permission) to the first free kept name, never over another
// unless every name is taken; the name, or empty when it could not be moved.
std::string MoveAside(const std::string& path);
