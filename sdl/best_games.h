// The native program's best games: the table read at start and saved at
// exit beside the replays (sdl/best_files.h), Ctrl+B's screen and what its
// keys do (watch a game, export its replay), the window's title meanwhile,
// and the --export-best command.
#pragma once

#include <SDL.h>

// What the program does around a watch: before one, everything the
// player's game keeps is saved (its replay, the settings); Ctrl+N after
// one plays again from those settings.
struct BestGamesHooks {
    void (*beforeWatch)();
};

// At start, before the first frame; tells the player in a box when the
// stored table could not all be read (window may be null: no box).
void LoadBestGamesFiles(SDL_Window* window);

// At exit, and before a watch; a box tells what could not be saved.
void SaveBestGamesFiles(SDL_Window* window);

// The keys while the screen shows, and Ctrl+B; true when the key was the
// best games' and goes no further.
bool BestGamesKeyDown(const SDL_KeyboardEvent& key, SDL_Window* window,
                      const BestGamesHooks& hooks);

// The mouse and the controllers while the screen shows; true when the
// event was the screen's. scale: device pixels per window unit.
bool BestGamesEvent(const SDL_Event& event, SDL_Window* window, const BestGamesHooks& hooks,
                    int scale);

// True from a watch started from the table until Ctrl+N plays again.
bool WatchingBestGame();
void StopWatchingBestGame();

// The window's title while the screen shows or a best game is watched;
// null otherwise.
const char* BestGamesTitle();

// Draws the screen over the picture when it shows.
void PaintBestScreen(SDL_Renderer* renderer, int width, int height, int stripHeight);

// The help's paragraph on the table.
extern const char BEST_GAMES_HELP[];

// kravolt --export-best N FILE: game N's replay into FILE, with no window.
// The process's exit code; a one-line reason on stderr when not 0.
int ExportBestGameCommand(const char* number, const char* path);
