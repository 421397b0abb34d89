// Fuzz target: the key-script and replay readers on arbitrary bytes, and
// the writers' output read back.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"
#include "tools/fuzz/require.h"

static bool SameItems(const KeyScript& a, const KeyScript& b)
{
    if (a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); i++) {
        const ScriptItem& x = a.items[i];
        const ScriptItem& y = b.items[i];
        if (x.first != y.first || x.last != y.last || x.name != y.name || x.width != y.width ||
            x.height != y.height)
            return false;
    }
    return true;
}

// Field by field: the record's padding holds nothing.
static bool SameOptions(const ReplayOptions& a, const ReplayOptions& b)
{
    return a.seed == b.seed && a.frames == b.frames && a.width == b.width &&
           a.height == b.height && a.field == b.field && a.drawDelay == b.drawDelay &&
           a.hiscore == b.hiscore && a.rules == b.rules && strcmp(a.ticket, b.ticket) == 0;
}

// The same bytes as a replay: a heading read is written back the same, and
// the whole replay reads back from what its writer makes of it.
static void CheckReplay(const uint8_t* data, size_t size)
{
    ReplayOptions options;
    KeyScript script;
    char error[128];
    if (!ParseReplay((const char*)data, size, &options, &script, error, sizeof error)) {
        REQUIRE(memchr(error, '\0', sizeof error) != nullptr);
        REQUIRE(strncmp(error, "replay line ", 12) == 0);
        return;
    }
    REQUIRE(options.width >= 1 && options.width <= 32767);
    REQUIRE(options.height >= 1 && options.height <= 32767);
    size_t length = FormatReplay(nullptr, 0, options, script);
    char* text = (char*)malloc(length + 1);
    REQUIRE(text != nullptr);
    REQUIRE(FormatReplay(text, length + 1, options, script) == length);
    ReplayOptions back;
    KeyScript backScript;
    REQUIRE(ParseReplay(text, length, &back, &backScript, error, sizeof error));
    REQUIRE(SameOptions(back, options));
    REQUIRE(SameItems(backScript, script));
    free(text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckReplay(data, size);

    KeyScript script;
    char error[128];
    memset(error, 'x', sizeof error);
    bool ok = ParseKeyScript((const char*)data, size, &script, error, sizeof error);
    if (!ok) {
        REQUIRE(memchr(error, '\0', sizeof error) != nullptr);
        REQUIRE(error[0] != '\0');
    }
    for (const ScriptItem& item : script.items) {
        REQUIRE(item.name < NAME_COUNT);
        REQUIRE(item.first >= 1 && item.last >= item.first);
        REQUIRE(IsControl(item.name) || item.last == item.first);
        if (item.name == NAME_SIZE)
            REQUIRE(item.width >= 1 && item.width <= 32767 && item.height >= 1 &&
                    item.height <= 32767);
    }
    // A small error buffer gives the same verdict and a reason cut short,
    // but still terminated inside it.
    char small[8];
    size_t smallSize = 1 + size % sizeof small;
    memset(small, 'x', sizeof small);
    KeyScript again;
    REQUIRE(ParseKeyScript((const char*)data, size, &again, small, smallSize) == ok);
    REQUIRE(again.items.size() == script.items.size());
    if (!ok) {
        REQUIRE(memchr(small, '\0', smallSize) != nullptr);
        for (size_t i = smallSize; i < sizeof small; i++)
            REQUIRE(small[i] == 'x');
        return 0;
    }

    char* written = nullptr;
    size_t writtenSize = 0;
    FILE* out = open_memstream(&written, &writtenSize);
    REQUIRE(out != nullptr);
    REQUIRE(WriteKeyScript(out, script, "fuzz"));
    fclose(out);

    again.items.clear();
    REQUIRE(ParseKeyScript(written, writtenSize, &again, error, sizeof error));
    REQUIRE(SameItems(again, script));
    // The buffer writer makes the same text.
    char* formatted = (char*)malloc(writtenSize + 1);
    REQUIRE(formatted != nullptr);
    REQUIRE(FormatKeyScript(formatted, writtenSize + 1, script, "fuzz") == writtenSize);
    REQUIRE(memcmp(formatted, written, writtenSize) == 0);
    free(formatted);
    free(written);
    return 0;
}
