// The help texts.
#include "app/help_text.h"

#include <stdio.h>

// The help texts name the default keys and the registry values as they
// always were: they are not built from the current settings.
const char KEYS_HELP_CAPTION[] = "Kravolt help";
// The pieces are joined into one string with nothing put between them: each line has to bring its
// own \r\n, and a piece that breaks off inside a paragraph has to end in a space.
const char KEYS_HELP[] =
    "The following keys control your ship:\r\n"
    "\r\n"
    "    Left, Right Arrow .... spin left or right\r\n"
    "    Down, Up Arrow ..... forward or reverse thrust\r\n"
    "    Space Bar .............. fire!\r\n"
    "    Tab ........................ shields\r\n"
    "    S ............................ smartbomb\r\n"
    "\r\n"
    "The following keys control the game:\r\n"
    "\r\n"
    "    Esc ......................... pause/boss key\r\n"
    "    F1-F12 .................... restart game at level 1-12\r\n"
    "    -,+ ........................... shrink or expand all objects\r\n"
    "    n, N ........................ restore object size to normal\r\n"
    "\r\n"
    "Note: You have 3 lives, unlimited fuel and firepower, 3 shields and 3 smartbombs. "
    "Your ship gets darker when you lose a life, but you keep on playing (unless you hit an "
    "asteroid). You get an extra life every 100,000 points. When you lose the game, you "
    "start over immediately and can finish off the current level (which should now be 0) "
    "before starting over at level 1 (There is no waiting around between games).\r\n"
    "\r\n"
    "New features in version 1.95: You can choose a level to play (1-12). You can also "
    "choose the size of the playing field, either compressing it, making all objects "
    "smaller, or expand it, bringing everything up close.";

const char SETTINGS_HELP_CAPTION[] = "Kravolt.ini help";
// The value names under the main key and under Keys have to match those app/settings.cpp reads.
// They must be string values because the reader takes the bytes as text whatever their type: a
// DWORD of 50 is stored as 0x32 0 0 0 and would be read as the text "2".
const char SETTINGS_HELP[] =
    "The Register keys for Kravolt can be modified to change the default settings. \r\n"
    "The basic key is found at HKEY_LOCAL_MACHINE\\SOFTWARE\\Games\\Kravolt\\. \r\n"
    "\r\n"
    "Here are some of the items you can set:\r\n"
    "     FieldSize = <sz> ; -8 (very small) < 0 (normal) < 8 (very large)\r\n"
    "     Maximized = <0/1>\r\n"
    "     {WindowX,WindowY,WindowW,WindowH} = <n>\r\n"
    "     DrawDelay = <ms> ;microseconds/frame\r\n"
    "\r\n"
    "Under the subkey Palette, you may set the following values:\r\n"
    "     Mono = <0/1>\r\n"
    "     {Black,DkGrey,Grey,White,\r\n"
    "      DkRed,Red,DkGreen,Green,DkBlue,Blue,\r\n"
    "      DkYellow,Yellow,DkCyan,Cyan,\r\n"
    "      DkMagenta,Magenta} = <r,g,b>\r\n"
    "\r\n"
    "Under the subkey Keys, you may set the following values:\r\n"
    "     {Shield,Clockwise,CtrClockwise,\r\n"
    "      Thrust,RevThrust,Fire,Bomb} = <virtual keycode>\r\n"
    "\r\n"
    "Virtual keycodes usually match the key's ASCII value.\r\n"
    "\r\n"
    "IMPORTANT: All keys should be created as string values.";

// A printf format with a single %s, so a literal percent sign added here must be doubled. The
// space after %s parts the frontend's sentence from the last one, so that sentence needs no
// trailing space.
static const char FIRST_RUN_NOTICE[] =
    "Kravolt is free. You may play it as much as you like, copy it and give "
    "it to anyone, as long as you pass it on whole and unchanged and ask "
    "nothing for it.\r\n\r\n"
    "It comes with no warranty of any kind. You play it at your own risk; "
    "nobody who made it or passed it on is liable for what it does.\r\n\r\n"
    "%s This notice is shown only once.";

// The result is the length of the whole notice even when it was cut to fit. A notice of 1100
// characters in a 1024-byte buffer returns 1100 and leaves 1023 characters and the terminator, so
// a result of size or more means a cut text.
size_t FormatFirstRunNotice(char* out, size_t size, const char* howToReachHelp)
{
    // A null sentence becomes an empty one, since passing null for %s is undefined.
    int n = snprintf(out, size, FIRST_RUN_NOTICE, howToReachHelp ? howToReachHelp : "");
    // snprintf reports an error as a negative number, which would turn into a huge size_t; it
    // becomes 0 instead.
    return n > 0 ? (size_t)n : 0;
}
