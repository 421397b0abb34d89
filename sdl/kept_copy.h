// The copies of a settings file the game could not wholly read, kept beside
// it: kravolt.ini.bad, then kravolt.ini.bad.2 and on, each made once and
// never written over, so that a second bad start keeps the first copy.
#pragma once

#include <string>

// The kept copy that holds text: one of path's kept names that holds it
// already, else the first free one, made now. Empty when none could be
// made (every name taken, or the folder cannot be written).
std::string KeepCopy(const std::string& path, const std::string& text);

// The name MoveAside would give path now; empty when every name is taken.
std::string FreeKeptName(const std::string& path);

// Moves the file (or whatever is there) at path to the first free kept
// name, never over another; the name, or empty when it could not be moved.
std::string MoveAside(const std::string& path);
