// The settings text's lines against the table of settings.
#include "shell/formats/setting_lines.h"

#include <string.h>

#include "app/setting_table.h"

static const char UNKNOWN_NAME[] = "not a setting of Kravolt; kept in the file";
static const char UNKNOWN_SECTION[] = "not a section of Kravolt; kept in the file";

static bool GameSection(const std::string& section)
{
    SettingSection s;
    return FindSettingSection(section.c_str(), &s);
}

SettingLine CheckSettingSection(const std::string& section, std::string* why)
{
    if (GameSection(section))
        return SETTING_LINE_GOOD;
    *why = UNKNOWN_SECTION;
    return SETTING_LINE_UNKNOWN;
}

SettingLine CheckSettingValue(const std::string& section, const std::string& name,
                              RegistryType type, const std::string& data, std::string* why)
{
    if (!GameSection(section))
        return SETTING_LINE_GOOD;
    const SettingRow* row = FindSetting(section.c_str(), name.c_str());
    if (!row) {
        *why = UNKNOWN_NAME;
        return SETTING_LINE_UNKNOWN;
    }
    // Only text the game reads is held to the table: an empty value, or
    // one too long for the game's buffer, is absent and takes its default
    // anyway, and a number or bytes under a text name are read as the
    // registry reads them.
    size_t length = strnlen(data.c_str(), data.size());
    if (type != REGISTRY_TEXT || row->dword || length == 0 || length >= SETTING_TEXT_SIZE)
        return SETTING_LINE_GOOD;
    SettingValues values;
    SetSettingDefaults(&values);
    const char* refused = SettingFromText(*row, data.c_str(), &values);
    if (!refused)
        return SETTING_LINE_GOOD;
    char fallback[SETTING_TEXT_SIZE];
    SetSettingDefaults(&values);
    SettingToText(*row, values, fallback, sizeof fallback);
    *why = std::string(refused) + "; it takes its default, " + fallback;
    return SETTING_LINE_REFUSED;
}
