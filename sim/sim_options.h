// The runner's command line.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct SimOptions {
    uint32_t seed = 1;     // rngState, in place of the tick count
    uint32_t frames = 1000;
    int32_t width = 800;   // client area in pixels, for every extents computation
    int32_t height = 600;
    int32_t field = 0;     // the FieldSize setting's number, before conversion
    int32_t drawDelay = 50;
    int32_t hiscore = 0;   // as read from the settings: 0 or less counts as 0
    const char* keysPath = nullptr;  // "-" is standard input
    bool randomKeys = false;
    uint32_t randomKeysSeed = 0;
    const char* saveKeysPath = nullptr;
    bool trace = false;
    bool check = false;
    const char* replayPath = nullptr;  // the game's options come from its heading
};

// On failure returns false with a one-line reason in error (terminated,
// at most errorSize bytes).
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, char* error,
                     size_t errorSize);

// Writes text fit to quote in a one-line message or comment into out (at
// least shown + 4 bytes): every byte outside printable ASCII becomes '?',
// and "..." stands for whatever lies past the first shown bytes.
void QuoteArgument(const char* text, size_t shown, char* out);
