// The texts the game shows the player: the two help texts of the About
// box and the first-run notice, shared by every build of the game. Lines
// are joined by a carriage return and line feed. Portable.
#pragma once

#include <stddef.h>

extern const char KEYS_HELP_CAPTION[];
extern const char KEYS_HELP[];
extern const char SETTINGS_HELP_CAPTION[];
extern const char SETTINGS_HELP[];

// Room for the first-run notice, terminator included.
const size_t FIRST_RUN_NOTICE_SIZE = 1024;

// The first-run notice: what the player may do with the game, that it comes
// without warranty, then howToReachHelp (the frontend's own sentence on
// where the help is) and that the notice shows only once. Returns the
// length, as snprintf does.
size_t FormatFirstRunNotice(char* out, size_t size, const char* howToReachHelp);
