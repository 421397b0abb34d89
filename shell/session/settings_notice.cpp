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

std::string SettingsNotice(const char* where, const char* keptAs)
{
    const std::vector<IniBadLine>& bad = IniBadLines();
    if (bad.empty())
        return "";
    char count[96];
    if (bad.size() == 1)
        snprintf(count, sizeof count, "Kravolt could not understand a line of ");
    else
        snprintf(count, sizeof count, "Kravolt could not understand %u lines of ", (unsigned)bad.size());
    std::string s = std::string(count) + where + ":\n\n";
    for (size_t i = 0; i < bad.size() && i < LINES_SHOWN; i++) {
        char number[32];
        snprintf(number, sizeof number, "  line %u: ", (unsigned)bad[i].number);
        s += number + Printable(bad[i].text) + "\n    (" + bad[i].why + ")\n";
    }
    if (bad.size() > LINES_SHOWN) {
        char more[48];
        snprintf(more, sizeof more, "  and %u more\n", (unsigned)(bad.size() - LINES_SHOWN));
        s += more;
    }
    s += bad.size() == 1 ? "\nThat setting takes its default; every other setting was read.\n"
                         : "\nThose settings take their defaults; every other setting was read.\n";
    if (keptAs)
        s += std::string("The text as it was is kept as ") + keptAs +
             ", and the settings saved from now on leave those lines out.";
    else
        s += "No copy of the text as it was could be kept, so it is left as it is: the "
             "settings of this session are not saved over it.";
    return s;
}
