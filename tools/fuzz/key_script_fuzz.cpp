// Fuzz target: the headless runner's key-script reader on arbitrary bytes,
// and the writer's output read back.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/sim/key_script.h"

#define REQUIRE(c) \
    do {           \
        if (!(c))  \
            __builtin_trap(); \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    REQUIRE(again.items.size() == script.items.size());
    for (size_t i = 0; i < script.items.size(); i++) {
        REQUIRE(again.items[i].first == script.items[i].first);
        REQUIRE(again.items[i].last == script.items[i].last);
        REQUIRE(again.items[i].name == script.items[i].name);
    }
    free(written);
    return 0;
}
