// The texts of the native help boxes: the Windows program's own where they
// hold here too (the ship's keys, the notes on play), the native program's
// keys, the game controller, and the settings file instead of the registry.
// Lines end in "\n" and are wrapped to fit a box; no SDL here, so that the
// unit tests read them.
#pragma once

#include <stddef.h>

#include <string>

// The About box's lines, the high score among them.
std::string NativeAbout();

// The keys, the game's and the native program's.
std::string NativeKeysHelp();

// The game controller's mapping, then the notes on play.
std::string NativePlayHelp();

// Where the settings file is (path; empty when there is no place for it),
// how to change it, and the main section's values; then the palette's and
// the keys'.
std::string NativeSettingsHelp(const std::string& path);
std::string NativeSettingsHelpMore();

// Message boxes take "\n" line ends and do not wrap long lines themselves:
// lines longer than a box's width broken at blanks, indents kept.
std::string PlainLines(const char* text);

// A box's width in characters.
const size_t HELP_LINE_WIDTH = 76;
