// The notice of the settings lines left out.
#include "shell/session/settings_notice.h"

#include <stdio.h>

#include "shell/formats/ini_store.h"

// The lines listed; any more are counted.
static const size_t LINES_SHOWN = 8;

// A line as read may hold any bytes: what cannot be shown as it is becomes
// "?", so that a box or a page shows every line the same.
static std::string Printable(const std::string& text)
{
    std::string s;
    for (char c : text) {
        unsigned char u = (unsigned char)c;
        s.push_back(u == '\t' ? ' ' : u >= 0x20 && u < 0x7F ? c : '?');
    }
    if (text.size() >= INI_BAD_TEXT_KEPT)
        s += "...";
    return s;
}

// The lines listed under their heading; any more are counted.
static std::string Listed(const std::vector<IniBadLine>& lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size() && i < LINES_SHOWN; i++) {
        char number[32];
        snprintf(number, sizeof number, "  line %u: ", (unsigned)lines[i].number);
        s += number + Printable(lines[i].text) + "\n    (" + lines[i].why + ")\n";
    }
    if (lines.size() > LINES_SHOWN) {
        char more[48];
        snprintf(more, sizeof more, "  and %u more\n", (unsigned)(lines.size() - LINES_SHOWN));
        s += more;
    }
    return s;
}

static std::string Count(const char* one, const char* many, size_t n, const char* where)
{
    char count[96];
    if (n == 1)
        snprintf(count, sizeof count, "%s", one);
    else
        snprintf(count, sizeof count, many, (unsigned)n);
    return std::string(count) + where + ":\n\n";
}

// The names the game does not know, kept as they are.
static std::string ToldPart(const char* where, bool afterBad)
{
    const std::vector<IniBadLine>& told = IniToldLines();
    if (told.empty())
        return "";
    std::string s;
    if (!afterBad)
        s = Count("Kravolt does not know a name in ", "Kravolt does not know %u names in ",
                  told.size(), where);
    else if (told.size() == 1)
        s = "\n\nKravolt also does not know a name there:\n\n";
    else
        s = "\n\nKravolt also does not know these names there:\n\n";
    s += Listed(told);
    s += told.size() == 1 ? "\nIt is kept in the file as it is; a mistyped name gives no setting."
                          : "\nThey are kept in the file as they are; a mistyped name gives no "
                            "setting.";
    return s;
}

std::string SettingsNotice(const char* where, const char* keptAs)
{
    const std::vector<IniBadLine>& bad = IniBadLines();
    if (bad.empty())
        return ToldPart(where, false);
    std::string s = Count("Kravolt could not understand a line of ",
                          "Kravolt could not understand %u lines of ", bad.size(), where);
    s += Listed(bad);
    s += bad.size() == 1 ? "\nThat setting takes its default; every other setting was read.\n"
                         : "\nThose settings take their defaults; every other setting was read.\n";
    if (keptAs)
        s += std::string("The text as it was is kept as ") + keptAs +
             ", and the settings saved from now on leave those lines out.";
    else
        s += "No copy of the text as it was could be kept, so it is left as it is: the "
             "settings of this session are not saved over it.";
    return s + ToldPart(where, true);
}
