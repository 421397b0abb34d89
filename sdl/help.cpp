// The native help boxes, one after another.
#include "sdl/help.h"

#include "app/help_text.h"
#include "sdl/best_games.h"
#include "sdl/help_text.h"

// True when the player asked for the next box.
static bool Box(SDL_Window* window, const char* title, const std::string& text, bool last)
{
    // The numbers are the ids that come back in pressed: 1 only for Next.
    const SDL_MessageBoxButtonData more[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Close"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Next"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "OK"},
    };
    SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, window, title,
        text.c_str(), last ? 1 : 2, last ? ok : more, nullptr};
    // OK and Close both give 0, and a box closed without a button does not give 1, so only Next
    // goes on. A box that cannot be shown ends the help as well.
    int pressed = 0;
    return SDL_ShowMessageBox(&box, &pressed) == 0 && pressed == 1;
}

void ShowHelp(SDL_Window* window, const std::string& settingsPath)
{
    // The array owns the texts, so the pointers that Box gives to SDL stay good while a box is
    // open.
    const struct {
        const char* title;
        std::string text;
    } boxes[] = {
        {"About", NativeAbout()},
        {KEYS_HELP_CAPTION, NativeKeysHelp()},
        {"Kravolt help: game controller", NativePlayHelp()},
        {"Kravolt best games", PlainLines(BEST_GAMES_HELP)},
        {SETTINGS_HELP_CAPTION, NativeSettingsHelp(settingsPath)},
        {"Kravolt.ini help: colours and keys", NativeSettingsHelpMore()},
    };
    // Taken from the array, so a box added at the end becomes the one with OK and the one before
    // it gets Next.
    const int count = (int)(sizeof boxes / sizeof boxes[0]);
    for (int i = 0; i < count; i++)
        if (!Box(window, boxes[i].title, boxes[i].text, i == count - 1))
            return;
}
