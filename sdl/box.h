// The native program's boxes, drawn in its own window over the field, which
// stands still behind them: notices with OK, the help's pages with Back and
// Next. Answered by the keys (Enter, Esc, arrows, Tab), the mouse and a game
// controller (A, B, the D-pad), inside the program's loop, so that
// Ctrl+Q, Alt+F4 and a signal end the program whatever is open.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

struct BoxPage {
    std::string title, text;  // text: lines ended by "\n", wrapped to the box
};

enum BoxChoice {
    BOX_CHOSE_CLOSE,     // OK, Close, Esc, B
    BOX_CHOSE_SETTINGS,  // the help's Settings button
};

// Opens a box after those already open, each in its turn. closed, when
// not null, is called as it closes, after which the next box shows.
void OpenBox(const std::vector<BoxPage>& pages, void (*closed)(BoxChoice), bool settingsButton);

// A one-page notice with OK.
void TellInBox(const char* title, const std::string& text);

// Every box closed unanswered, as the program ends.
void CloseAllBoxes();

bool BoxShown();
const char* BoxTitle();  // the window's title while it shows

// Every event while a box shows; true when it was the box's (keys, typed
// text, the mouse, the controllers' buttons and sticks), which then goes no
// further. scale: device pixels per window unit, for the mouse.
bool BoxEvent(const SDL_Event& event, int scale);

// Draws the box over the picture, on an output width x height device pixels.
void DrawBox(SDL_Renderer* renderer, int width, int height);
