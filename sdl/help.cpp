// The native help: one box whose pages are the About box, then the keys,
// the game controller, the best games and the settings file.
#include "sdl/help.h"

#include "app/help_text.h"
#include "sdl/best_games.h"
#include "sdl/box.h"
#include "sdl/help_text.h"

static void (*openSettings)();

static void Closed(BoxChoice choice)
{
    if (choice == BOX_CHOSE_SETTINGS && openSettings)
        openSettings();
}

void ShowHelp(const std::string& settingsPath, void (*settings)())
{
    openSettings = settings;
    OpenBox({{"About", NativeAbout()},
             {KEYS_HELP_CAPTION, NativeKeysHelp()},
             {"Kravolt help: game controller", NativePlayHelp()},
             {"Kravolt best games", BEST_GAMES_HELP},
             {SETTINGS_HELP_CAPTION, NativeSettingsHelp(settingsPath)},
             {"Kravolt.ini help: colours and keys", NativeSettingsHelpMore()}},
            Closed, settings != nullptr);
}
