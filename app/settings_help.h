// The portable builds' lists of settings in their help, made from the
// table of settings (app/setting_table.h). The Windows program's help
// stays as it always was (app/help_text.h). Portable.
#pragma once

#include <stdint.h>

#include <string>

#include "app/setting_table.h"

// The rows of section that build keeps, one line each, "     Name = help";
// a run of rows sharing a help line is one entry, "{A,B,C} = help", its
// names broken after a comma onto lines of their own. The rows the game
// keeps itself are left out unless withKept. Lines are joined by "\r\n".
std::string SettingsHelpLines(SettingSection section, uint8_t build, bool withKept);

// The names of the rows of build the game keeps itself, as "A, B and C".
std::string KeptSettingNames(uint8_t build);
