// The native program's best games: loading, saving, the screen's effects,
// watching, exporting.
#include "sdl/best_games.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "sdl/best_files.h"
#include "sdl/best_screen.h"
#include "sdl/board_client.h"
#include "sdl/box.h"
#include "sdl/files.h"
#include "shell/session/best_games.h"
#include "shell/session/session.h"

// Ties the table of best games in memory to its folder on disk, to the screen that lists the games
// and to the board. BestGamesKeyDown and BestGamesEvent turn input into a BestScreenAction, which
// Act carries out. LoadBestGamesFiles has to run before SaveBestGamesFiles, because it sets the
// folder, and saving does nothing while that is empty. Watch sets a flag that lasts until
// StopWatchingBestGame and picks the window's title. ExportBestGameCommand reads the stored table
// into a local copy and leaves the one in play alone.
static const char BOX_TITLE[] = "Kravolt best games";

const char BEST_GAMES_HELP[] =
    "Ctrl+B shows the ten best games (score, highest level, date), each kept with its "
    "replay in ~/.local/share/kravolt/best: Up and Down choose one, Enter watches it, E "
    "saves its replay in the home folder (kravolt --export-best N FILE does it from a "
    "terminal), and kravolt-sim --replay FILE plays that file to the same state lines. "
    "Watching ends the game in progress. While a replay plays, WATCHING shows over it "
    "(REPLAY ENDED at its end), 1, 2 and 4 play it at once, twice or four times the game's "
    "speed, and Esc or Ctrl+N play again. With a board set (Board = http://HOST:PORT in "
    "[Kravolt]), each new game is played from the board's ticket and S sends the chosen "
    "game, under the login name; the board's answer (queued, ranked with its place, or "
    "refused with the reason) shows under the table.";

// Empty means there is no place for the files: loading and saving then return at once.
static std::string folder;
static bool watching;
// Counted from 1, and meaningful only while watching is true.
static int watchedPlace;
// Static because BestGamesTitle returns a pointer into it; the pointer holds until the next call
// rebuilds the text.
static std::string title;

static void LocalDate(char date[BEST_DATE_SIZE])
{
    // strftime leaves the buffer's contents undefined when it returns 0, so either failure ends in
    // an empty string, which GameWords words as "no date".
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || strftime(date, BEST_DATE_SIZE, "%Y-%m-%d %H:%M", &local) == 0)
        date[0] = '\0';
}

// An item of a list, broken at blanks: a box does not wrap its lines.
static std::string Item(const std::string& item)
{
    const size_t WIDTH = 80;
    std::string text = "\n- ", rest = item;
    while (rest.size() > WIDTH) {
        // Searching back from index 80 lets a blank just after 80 characters count, so a piece is
        // at most 80 long.
        size_t cut = rest.rfind(' ', WIDTH);
        // With no blank to break at, the rest stays one long line; a cut at 0 would only add an
        // empty piece.
        if (cut == std::string::npos || cut == 0)
            break;
        // The two spaces line the next piece up under the text after "- "; the blank at the cut is
        // dropped.
        text += rest.substr(0, cut) + "\n  ";
        rest = rest.substr(cut + 1);
    }
    return text + rest;
}

// At most a few items of a list, for a box that fits the screen.
static std::string Listed(const std::vector<std::string>& items)
{
    const size_t SHOWN = 6;
    std::string text;
    for (size_t i = 0; i < items.size() && i < SHOWN; i++)
        text += Item(items[i]);
    // Eight items give six lines and "and 2 more".
    if (items.size() > SHOWN)
        text += "\n- and " + std::to_string(items.size() - SHOWN) + " more";
    return text;
}

// The text goes to stderr in every case, so a null window loses only the box.
static void Tell(SDL_Window* window, const std::string& text)
{
    fprintf(stderr, "kravolt: %s\n", text.c_str());
    if (window)
        TellInBox(BOX_TITLE, text);
}

void LoadBestGamesFiles(SDL_Window* window)
{
    // Set before the folder is checked, so the clock is in place even when nothing can be stored.
    SetBestGamesClock(LocalDate);
    folder = BestGamesFolder();
    if (folder.empty())
        return;
    BestStoreContents stored;
    ReadBestFiles(folder, &stored);
    *BestGamesInPlay() = stored.table;
    // The games that could be read are already in play here; problems only add a message.
    if (stored.problems.empty())
        return;
    Tell(window, "Some of the best games could not be read from\n" + BestTablePath(folder) + ":" +
             Listed(stored.problems) +
             "\n\nThe games that could be read are shown. Nothing is removed: when the table\n"
             "is next saved, the file is kept aside as it is (best.ini.bad), and the\n"
             "replay files stay.");
}

void SaveBestGamesFiles(SDL_Window* window)
{
    if (folder.empty())
        return;
    std::string aside;
    std::vector<std::string> failures;
    // The table is passed as writable and a save may merge games into it, so an index taken before
    // this call may mean another game after it.
    SaveBestFiles(folder, BestGamesInPlay(), &aside, &failures);
    // The player was told of a bad table when it was read.
    if (!aside.empty())
        fprintf(stderr, "kravolt: the best games that could not all be read are kept in %s\n",
                aside.c_str());
    if (!failures.empty())
        Tell(window, "Saving the best games in\n" + folder + ":" + Listed(failures));
}

bool WatchingBestGame()
{
    return watching;
}

void StopWatchingBestGame()
{
    // Clears the flag only; the replay itself is not touched here.
    watching = false;
}

// What the board said of the chosen game.
static std::string ChosenFate()
{
    const BestTable* table = BestGamesInPlay();
    int i = BestScreenChosen();
    // Callers take the empty string as nothing to show, whether there is no board, no valid choice
    // or no word on the game.
    if (!BoardInUse() || i < 0 || (size_t)i >= table->games.size())
        return "";
    return BoardFate(table->games[(size_t)i].name);
}

const char* BestGamesTitle()
{
    // The screen is tested first, so its title wins when it is opened during a watch.
    if (BestScreenShown()) {
        title = "Kravolt  (best games: Enter watches, E exports, Esc goes back)";
        if (BoardInUse()) {
            title = "Kravolt  (best games: Enter watches, E exports, S submits, Esc goes back)";
            std::string fate = ChosenFate();
            if (!fate.empty())
                title += "  board: " + fate;
        }
    } else if (watching) {
        title = ShellReplayFinished()
                    ? "Kravolt  (the replay has ended: Esc or Ctrl+N plays again)"
                    : "Kravolt  (watching best game " + std::to_string(watchedPlace) +
                          ": 1, 2, 4 its speed, Esc or Ctrl+N plays again)";
    } else {
        return nullptr;
    }
    return title.c_str();
}

void PaintBestScreen(SDL_Renderer* renderer, int width, int height, int stripHeight)
{
    if (BestScreenShown())
        DrawBestScreen(renderer, width, height, stripHeight, *BestGamesInPlay(), BoardInUse(),
                       ChosenFate().empty() ? "" : "Board: " + ChosenFate());
}

// A name in the home folder that no file has yet: "-2", "-3", ... before
// the extension when the plain one is taken.
static std::string ExportPath(const BestGame& game, int attempt)
{
    // Only an absolute HOME is used; otherwise the file goes to the current directory.
    const char* home = getenv("HOME");
    std::string base = home && home[0] == '/' ? home : ".";
    std::string name = BestExportName(game);
    // Attempt 2 turns "x.keys" into "x-2.keys". The name must end in ".keys", as the insertion
    // point is counted back from its end.
    if (attempt > 1)
        name.insert(name.size() - strlen(".keys"), "-" + std::to_string(attempt));
    return base + "/" + name;
}

static std::string GameWords(int place, const BestGame& game)
{
    return "game " + std::to_string(place) + " (" + std::to_string(game.score) + " points, " +
           (game.date.empty() ? "no date" : game.date) + ")";
}

static void Export(SDL_Window* window, int index)
{
    const BestGame& game = BestGamesInPlay()->games[(size_t)index];
    // An export never replaces a file, an earlier export of the same name too.
    std::string path;
    bool written = false;
    for (int attempt = 1; attempt <= 1000 && !written; attempt++) {
        path = ExportPath(game, attempt);
        written = WriteNewFile(path, game.replay.data(), game.replay.size());
        // Only a taken name is worth another attempt; any other error ends the loop, with path
        // still naming the file that failed.
        if (!written && errno != EEXIST)
            break;
    }
    if (!written) {
        Tell(window, "The replay of " + GameWords(index + 1, game) + " could not be written to " + path +
                 ": " + strerror(errno));
        return;
    }
    std::string text = "The replay of " + GameWords(index + 1, game) + " is saved as\n" + path +
                       "\n\nkravolt --replay FILE shows it; kravolt-sim --replay FILE plays it to "
                       "the same state lines.\nThe replays of the table are kept in\n" +
                       folder;
    // Success is shown in the box alone, without the stderr line that Tell would add.
    TellInBox(BOX_TITLE, text);
}

static void Watch(SDL_Window* window, int index, const BestGamesHooks& hooks)
{
    // The saves before it may add games and merge another copy's: the game
    // chosen is found again by its replay.
    const std::string chosen = BestGamesInPlay()->games[(size_t)index].name;
    // This can change the table, which is why the name was copied and the list is looked at only
    // afterwards. If a merged game lands above the one chosen at index 2, the loop finds it at
    // index 3 and the title says 4.
    hooks.beforeWatch();
    const std::vector<BestGame>& games = BestGamesInPlay()->games;
    for (size_t i = 0; i < games.size(); i++)
        if (games[i].name == chosen)
            index = (int)i;
    char error[256];
    // The flag and the place are set only once this succeeds, so a refusal leaves both as they
    // were.
    if (!WatchBestGame(index, error, sizeof error)) {
        CloseBestScreen(true);  // the game it was to replace goes on
        Tell(window, std::string("This game cannot be watched: ") + error);
        return;
    }
    CloseBestScreen(false);  // the replay starts unpaused
    watching = true;
    watchedPlace = index + 1;
}

// Watching, exporting and submitting index the table with BestScreenChosen directly, so those
// actions must arrive only while a game is chosen.
static void Act(BestScreenAction action, SDL_Window* window, const BestGamesHooks& hooks)
{
    switch (action) {
    case BEST_SCREEN_CLOSE:
        CloseBestScreen(true);
        break;
    case BEST_SCREEN_WATCH:
        Watch(window, BestScreenChosen(), hooks);
        break;
    case BEST_SCREEN_EXPORT:
        Export(window, BestScreenChosen());
        break;
    case BEST_SCREEN_SUBMIT:
        if (BoardInUse())
            SubmitToBoard(BestGamesInPlay()->games[(size_t)BestScreenChosen()],
                          BoardPlayerName());
        break;
    case BEST_SCREEN_NOTHING:
        break;
    }
}

bool BestGamesKeyDown(const SDL_KeyboardEvent& key, SDL_Window* window,
                      const BestGamesHooks& hooks)
{
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    if (!BestScreenShown()) {
        if (!ctrl || key.keysym.scancode != SDL_SCANCODE_B)
            return false;
        // A repeated Ctrl+B is still consumed, but only the first press opens the screen.
        if (!key.repeat)
            ShowBestScreen();
        return true;
    }
    // Called for repeats too, so BestScreenKey sees a held key, while the action below runs once
    // per press: holding E exports one file.
    BestScreenAction action = BestScreenKey(key.keysym.scancode, ctrl, *BestGamesInPlay());
    if (!key.repeat)
        Act(action, window, hooks);
    // While the screen shows, every key stops here, whether or not it means something.
    return true;
}

bool BestGamesEvent(const SDL_Event& e, SDL_Window* window, const BestGamesHooks& hooks,
                    int scale)
{
    if (!BestScreenShown())
        return false;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // The mouse reports window units and the screen is hit-tested in device pixels: at scale
        // 2, a click at 100,40 is tested at 200,80. Other buttons are swallowed without effect.
        if (e.button.button == SDL_BUTTON_LEFT)
            Act(BestScreenClick(e.button.x * scale, e.button.y * scale, *BestGamesInPlay()),
                window, hooks);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        Act(BestScreenPad(e.cbutton.button, *BestGamesInPlay()), window, hooks);
        return true;
    // Releases and stick movements do nothing here but are consumed, so they go no further while
    // the screen is up.
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return true;
    }
    return false;
}

int ExportBestGameCommand(const char* number, const char* path)
{
    folder = BestGamesFolder();
    // Stays empty when there is no folder, so any number is then answered with "no game yet".
    BestStoreContents stored;
    if (!folder.empty())
        ReadBestFiles(folder, &stored);
    // Problems are reported but do not stop the export, since the game asked for may have been
    // read.
    for (const std::string& p : stored.problems)
        fprintf(stderr, "kravolt: %s: %s\n", BestTablePath(folder).c_str(), p.c_str());
    char* end = nullptr;
    errno = 0;
    long n = strtol(number, &end, 10);
    size_t count = stored.table.games.size();
    // The whole argument must be a number in range: "" leaves end at the start, "3x" stops at the
    // x, and an overflow sets errno, which is why it was cleared first. With four games, 1 to 4
    // pass.
    if (errno != 0 || end == number || *end != '\0' || n < 1 || (size_t)n > count) {
        std::string has = count == 0   ? "no game yet"
                          : count == 1 ? "one game, 1"
                                       : "games 1 to " + std::to_string(count);
        fprintf(stderr, "kravolt: --export-best %s: the table has %s\n", number, has.c_str());
        return 2;
    }
    const BestGame& game = stored.table.games[(size_t)n - 1];
    // As any program that writes a file: no folder made, no file replaced.
    if (!WriteNewFile(path, game.replay.data(), game.replay.size())) {
        fprintf(stderr, "kravolt: cannot write %s: %s\n", path, strerror(errno));
        return 2;
    }
    printf("kravolt: the replay of %s is in %s\n", GameWords((int)n, game).c_str(), path);
    return 0;
}
