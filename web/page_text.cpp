// The page's own texts: its help (the notes on play of every build, the
// page's buttons, the game controller and the touch controls; the settings
// as the page keeps them), the keys bound now, which the page's help and
// hint name, and the high-score line of its bar.
#include <emscripten.h>
#include <stdint.h>

#include <string>

#include "app/help_text.h"
#include "app/hiscore_text.h"
#include "app/settings_help.h"
#include "game/state.h"
#include "shell/formats/frame_controls.h"
#include "shell/session/gamepad.h"
#include "shell/session/session.h"
#include "shell/session/session_settings.h"

static const char PAGE_CONTROLS_HELP[] =
    "On the page:\r\n"
    "\r\n"
    "    New Game ....................... a new game\r\n"
    "    Help ............................... this help\r\n"
    "    Settings ........................ keys, field size, frame delay, colours\r\n"
    "    Save replay .................... the game so far as a replay file\r\n"
    "    Watch replay .................. plays a replay file\r\n"
    "    Best games ..................... the ten best, to watch again or export\r\n"
    "    Fullscreen, Alt+Enter ..... the field fills the screen (again to leave)\r\n"
    "\r\n"
    "The keys reach the game wherever you click on the page. While a box of the page is "
    "open (this help, the settings, the best games, the first notice) the game stands "
    "still. While a replay plays (WATCHING shows over it), 1, 2 and 4 set its speed (1x, 2x, "
    "4x), and Esc or New Game stops it.";

static const char TOUCH_HELP[] =
    "On a touch screen, buttons over the field play; hold as many as you have fingers:\r\n"
    "\r\n"
    "    Left, Right ...................... spin left or right\r\n"
    "    Thrust, Reverse ............... forward or reverse thrust\r\n"
    "    Fire ................................. fire!\r\n"
    "    Shield ............................. shields\r\n"
    "    Bomb .............................. smartbomb\r\n"
    "    Pause ............................. pause, and again to go on\r\n"
    "    -, + .............................. smaller or larger objects, as the keys\r\n"
    "\r\n"
    "On a small screen, + brings everything up close; the size is kept for the next visit.";

static const char PAGE_SETTINGS_INTRO[] =
    "The page keeps its settings and the high score in the browser's local storage of this "
    "site, under the key kravolt.ini, as the text of an INI file with three sections:\r\n"
    "\r\n"
    "     [Kravolt] ... the game's own values\r\n"
    "     [Palette] ... the colours\r\n"
    "     [Keys] ....... the control keys\r\n"
    "\r\n"
    "Change them with the Settings button above the game. It writes the same values under "
    "the same names as the Windows program keeps in the registry. The keys and "
    "PauseOnFocusLoss take effect at once, the rest at the next New Game, or when the page "
    "is loaded again.";

// The lists come from the table of settings, so that they name what the
// panel sets.
static const std::string& PageSettingsHelp()
{
    static std::string text;
    if (!text.empty())
        return text;
    text = std::string(PAGE_SETTINGS_INTRO) + "\r\n\r\nUnder [Kravolt]:\r\n" +
           SettingsHelpLines(SECTION_MAIN, IN_PAGE, false) + "\r\n\r\nUnder [Palette]:\r\n" +
           SettingsHelpLines(SECTION_PALETTE, IN_PAGE, false) + "\r\n\r\nUnder [Keys]:\r\n" +
           SettingsHelpLines(SECTION_KEYS, IN_PAGE, false) +
           "\r\n\r\nThe panel sets a key's Windows virtual keycode when you press the key. It "
           "refuses the keys the game and the browser use: Esc, F1-F12, +, -, n, Ctrl, Alt and "
           "the Windows keys. The game keeps " + KeptSettingNames(IN_PAGE) +
           " there itself. Reset to defaults in the panel sets every value back but the high "
           "score; clearing the site's data in the browser forgets that too.";
    return text;
}

extern "C" {

// 0 and 1: the keys help (caption, text; the page names the keys bound
// now itself and takes only its notes on play); 2: the page's controls; 3: the
// game controller's; 4: the touch controls'; 5 and 6: the settings help.
EMSCRIPTEN_KEEPALIVE const char* WebPageHelp(int which)
{
    switch (which) {
    case 0:
        return KEYS_HELP_CAPTION;
    case 1:
        return KEYS_HELP;
    case 2:
        return PAGE_CONTROLS_HELP;
    case 3:
        return PAD_HELP;
    case 4:
        return TOUCH_HELP;
    case 5:
        return SETTINGS_HELP_CAPTION;
    default:
        return PageSettingsHelp().c_str();
    }
}

// The key that gives control now (the KeyBindings order): a binding the
// panel saves counts at once.
EMSCRIPTEN_KEEPALIVE int WebKeyBinding(int control)
{
    return BindingOf(SessionGameSettings().keys, control);
}

// The bar's high-score line, as the About box formats it; all noughts
// before the first game scores.
EMSCRIPTEN_KEEPALIVE const char* WebHighScoreText()
{
    static char text[HIGH_SCORE_TEXT_SIZE];
    return FormatHighScore(text, ShellShownHighScore()) ? text : "High Score: 0000000";
}

}  // extern "C"
