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
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "app/registry.h"

enum IniLoad {
    INI_LOADED,  // the document holds the text's values
    INI_EMPTY,   // no text: every value takes its default
    INI_BAD,     // the text is not an INI document: every value takes its default
};

// Replaces the document with text[0..length) (not necessarily terminated).
IniLoad LoadIniText(const char* text, size_t length);

// The document as text, one line each, "\n" line ends.
std::string IniText();

// Why a text was refused, for a message; empty after a good load.
const char* IniLoadError();

// A value as the file shows it, for the tests and messages; false when
// the document does not hold it.
bool IniValueText(const char* section, const char* name, std::string* text);

// The section a registry path maps to: the last part of the main key's
// path for the main key, the subkey's name for a subkey.
std::string IniSectionFor(const char* registryPath);
