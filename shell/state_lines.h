// The runner's state line for every frame of a game played in the shell,
// for comparing it with the same game replayed by the runner.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The drawing counted so far is the start of the next line's "draws".
void ResetStateLineTally();

// Formats the line of frame (the drawing since the previous line) and
// hands it to sink.
void EmitStateLineTo(uint64_t frame, void (*sink)(const char* line, size_t length, void* user),
                     void* user);
