// The settings registry over an INI document: app/settings.cpp reads and
// writes through app/registry.h, and this store keeps the values as text
// that the frontend loads from a file or the page's storage and saves back.
//
//   [Kravolt]            the main key
//   DrawDelay=50         a text value, as the registry's string values
//   HiScore=dword:1234   a 4-byte number value (decimal)
//   [Palette]  [Keys]    the subkeys
//
// Names of sections and values ignore case. Lines of other sections and
// unknown values are kept as they were; comment lines (";" or "#") too.
// As in the registry, each value stands alone: a line that is not
// understood is left out and noted, and every other line still holds. A
// value of the game's own settings that does not hold what the game reads
// out of it (the table of settings, app/setting_table.h) is not understood
// either: "DrawDelay=fast" takes the default.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "app/registry.h"

enum IniLoad {
    INI_LOADED,    // the document holds the text's values, every line understood
    INI_EMPTY,     // no text: every value takes its default
    INI_SOME_BAD,  // the lines not understood are left out (IniBadLines); the others hold
};

// A line longer than this is not understood; a text of any length is read.
const size_t INI_MAX_LINE = 4096;

// Replaces the document with text[0..length) (not necessarily terminated).
IniLoad LoadIniText(const char* text, size_t length);

// The document as text, one line each, "\n" line ends.
std::string IniText();

// A line the last load left out: its number from 1, why, and its first
// bytes as they were (no line end; any bytes).
struct IniBadLine {
    size_t number;
    const char* why;
    std::string text;
};

// Bytes of a bad line that are kept for the messages.
const size_t INI_BAD_TEXT_KEPT = 80;

const std::vector<IniBadLine>& IniBadLines();

// The lines the last load kept but the player should hear of: a name in
// the game's sections that is none of its settings, a section that is
// none of its own. They are no bad lines: the load is still good.
const std::vector<IniBadLine>& IniToldLines();

// The bad lines in one line of text, for a log; empty after a good load.
const char* IniLoadError();

// A value as the file shows it, for the tests and messages; false when
// the document does not hold it.
bool IniValueText(const char* section, const char* name, std::string* text);

// The section a registry path maps to: the last part of the main key's
// path for the main key, the subkey's name for a subkey.
std::string IniSectionFor(const char* registryPath);
