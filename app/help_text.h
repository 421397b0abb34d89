// The two help texts of the About box, shared by every build of the game.
// Lines are joined by a carriage return and line feed. Portable.
#pragma once

extern const char KEYS_HELP_CAPTION[];
extern const char KEYS_HELP[];
extern const char SETTINGS_HELP_CAPTION[];
extern const char SETTINGS_HELP[];
