// The lines of a settings text held against the table of settings
// (app/setting_table.h): a value the game cannot use is left out, so that
// it takes its default, and a name the game does not know is kept as it
// is; both are told to the player.
#pragma once

#include <string>

#include "app/registry.h"

enum SettingLine {
    SETTING_LINE_GOOD,
    SETTING_LINE_UNKNOWN,  // kept in the document, and told
    SETTING_LINE_REFUSED,  // left out, and told
};

// A section heading: unknown when it is none of the game's sections.
SettingLine CheckSettingSection(const std::string& section, std::string* why);

// A value of section as the document holds it (data: the registry's
// bytes, text with its terminator). Values of sections that are not the
// game's are good: their heading is told.
SettingLine CheckSettingValue(const std::string& section, const std::string& name,
                              RegistryType type, const std::string& data, std::string* why);
