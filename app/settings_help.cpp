// The settings lists of the portable builds' help.
#include "app/settings_help.h"

#include <string.h>

// The names of a run end before this column, so that each line of the
// list stays short of a help box's width.
static const size_t NAMES_WIDTH = 48;
static const char INDENT[] = "     ";

// builds is a bit mask, so one bit shared with build is enough.
static bool Listed(const SettingRow& row, SettingSection section, uint8_t build, bool withKept)
{
    return row.section == section && (row.builds & build) && (withKept || !row.keptByGame);
}

std::string SettingsHelpLines(SettingSection section, uint8_t build, bool withKept)
{
    std::string out;
    // The header has no increment: each branch moves i itself, past one row or past a whole run.
    for (int i = 0; i < SETTING_COUNT;) {
        const SettingRow& first = settingRows[i];
        if (!Listed(first, section, build, withKept)) {
            i++;
            continue;
        }
        int end = i + 1;
        // The help is compared by content; a row that is not listed ends the run, even when the
        // same help follows it.
        while (end < SETTING_COUNT && Listed(settingRows[end], section, build, withKept) &&
               strcmp(settingRows[end].help, first.help) == 0)
            end++;
        if (!out.empty())
            out += "\r\n";
        if (end == i + 1) {
            out += std::string(INDENT) + first.name + " = " + first.help;
            i = end;
            continue;
        }
        std::string line = std::string(INDENT) + "{";
        for (int r = i; r < end; r++) {
            std::string name = settingRows[r].name + std::string(r + 1 < end ? "," : "}");
            // The piece's comma or brace counts too: 45 characters and a piece of 5 make 50, over
            // 48, so the line breaks. A line with no name yet ends in the brace or a space and
            // takes its name whatever the length.
            if (line.size() + name.size() > NAMES_WIDTH && line.back() == ',') {
                out += line + "\r\n";
                line = std::string(INDENT) + " ";
            }
            line += name;
        }
        out += line + " = " + first.help;
        i = end;
    }
    return out;
}

std::string KeptSettingNames(uint8_t build)
{
    std::string names[SETTING_COUNT];
    int count = 0;
    for (const SettingRow& row : settingRows)
        if ((row.builds & build) && row.keptByGame)
            names[count++] = row.name;
    std::string out;
    // A lone name is also the last, but i == 0 is tested first, so it gets no " and " before it.
    for (int i = 0; i < count; i++)
        out += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + names[i];
    return out;
}
