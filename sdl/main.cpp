// The native Linux program: an SDL2 window around the portable shell.
// Keys, time and the window's size go in; the shell's pixels come out.
//
//   kravolt [--replay FILE] [--save-replay FILE] [--state-lines FILE]
//   kravolt --export-best N FILE
#include <SDL.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>

#include "app/settings.h"
#include "sdl/best_games.h"
#include "sdl/board_client.h"
#include "sdl/box.h"
#include "sdl/box_font.h"
#include "sdl/files.h"
#include "sdl/gamepad.h"
#include "sdl/help.h"
#include "sdl/help_text.h"
#include "sdl/present.h"
#include "sdl/settings_screen.h"
#include "sdl/settings_file.h"
#include "sdl/test_pad.h"
#include "sdl/window_place.h"
#include "shell/picture/status_strip.h"
#include "shell/session/best_games.h"
#include "shell/session/keymap.h"
#include "shell/session/session.h"

// Carries the program from its command line to the save at exit. The settings are loaded before
// the window opens because they place it; then a replay or the player's own game starts, and one
// loop feeds SDL's events and the clock to the shell and paints when something asks for it. The
// statics hold what these steps share: what the settings load found decides what the later save
// may replace. A replay file from the command line saves no settings, while watching a best game
// saves the player's first and returns through PlayAgain.
struct Options {
    const char* replayPath = nullptr;
    const char* saveReplayPath = nullptr;
    const char* stateLinesPath = nullptr;
    // Both are set together, so the first alone tells whether the option was given.
    const char* exportBest[2] = {nullptr, nullptr};  // N, FILE
};

static const char USAGE[] =
    "usage: kravolt [--replay FILE] [--save-replay FILE] [--state-lines FILE]\n"
    "       kravolt --export-best N FILE\n"
    "  --replay FILE       play a saved replay at game speed, then exit\n"
    "  --save-replay FILE  write the replay of the game played, at New Game and at exit\n"
    "  --state-lines FILE  write the headless runner's state line for every frame\n"
    "  --export-best N FILE  write the replay of game N of the best games (Ctrl+B) to FILE\n";

// The window the shell starts in when no size is stored: an 800 x 600 field.
const int DEFAULT_FIELD_WIDTH = 800;
// The field alone: main adds the strip's height to get the window's default height.
const int DEFAULT_FIELD_HEIGHT = 600;

static SDL_Window* window;
static bool running = true;
static Options options;

static bool ParseOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Points at the member the option fills. It is null for --help and --export-best too, so
        // both must be handled before the null test below refuses them as unknown.
        const char** target = strcmp(a, "--replay") == 0        ? &options.replayPath
                              : strcmp(a, "--save-replay") == 0 ? &options.saveReplayPath
                              : strcmp(a, "--state-lines") == 0 ? &options.stateLinesPath
                                                                : nullptr;
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            fputs(USAGE, stdout);
            exit(0);
        }
        if (strcmp(a, "--export-best") == 0) {
            // Two words must follow: "kravolt --export-best 3 out" has argc 4 and i 1, and 3 < 4
            // passes; without "out" argc is 3 and it is refused.
            if (i + 2 >= argc || options.exportBest[0]) {
                fprintf(stderr, "kravolt: %s '%s'\n%s",
                        options.exportBest[0] ? "repeated option" : "missing N and FILE after", a,
                        USAGE);
                return false;
            }
            options.exportBest[0] = argv[++i];
            options.exportBest[1] = argv[++i];
            continue;
        }
        // A member already set means a repeated option. The next word is taken whatever it looks
        // like, so "--replay --help" names a file called --help.
        if (!target || i + 1 >= argc || *target) {
            fprintf(stderr, "kravolt: %s '%s'\n%s",
                    !target ? "unknown option" : i + 1 >= argc ? "missing file after" : "repeated option",
                    a, USAGE);
            return false;
        }
        *target = argv[++i];
    }
    return true;
}

// Whole milliseconds of a clock that a change of the date does not move: 2 s and 345678901 ns give
// 2345.
static uint64_t MonotonicMs()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u;
}

static void SaveReplayFile()
{
    // A replay being watched is not the player's game, and writing it would replace the one saved
    // before the watch.
    if (!options.saveReplayPath || ShellPlayingReplay())
        return;
    // The first call, without a buffer, only asks for the length; the second fills the text, which
    // is then cut back from length + 1 to length.
    size_t length = ShellReplayText(nullptr, 0);
    std::string text(length + 1, '\0');
    ShellReplayText(&text[0], text.size());
    text.resize(length);
    if (!WriteFileAtomic(options.saveReplayPath, text.data(), text.size()))
        fprintf(stderr, "kravolt: cannot write the replay %s: %s\n", options.saveReplayPath,
                strerror(errno));
}

// The settings, with the window as it is; a failure is told in a box
// before the program goes on (or ends). After the settings screen, over
// the store, which holds what the file held with the screen's values.
static void SaveSettings(bool overStore = false)
{
    WindowPlacement p = PlacementToSave(window);
    ShellOptionsInUse()->fullscreen = IsFullscreen(window);
    std::string failure = SaveSettingsFile(p, overStore);
    if (!failure.empty())
        TellInBox("Kravolt settings", failure);
}

// The drawable in device pixels, and the strip's whole factor from the
// screen's density, larger on a whole screen, where 16 pixels are tiny.
static void ViewSize(int* w, int* h, int* scale)
{
    DrawableSize(window, w, h, scale);
    if (IsFullscreen(window))
        *scale = FullscreenStripScale(*w, *h, *scale);
}

static void UpdateViewSize()
{
    int w, h, scale;
    ViewSize(&w, &h, &scale);
    ShellSetViewSize(w, h, scale);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0)
        ShellSetDisplay(mode.w, mode.h);
}

// A new game on the field the drawable leaves below the strip.
static void StartPlayersGame()
{
    if (StartTicketGame())
        return;
    // The generator starts from the clock, as the Windows program's
    // start from the tick count.
    ShellStartGameInView((uint32_t)MonotonicMs());
}

// A best game watched replaces the player's: what that keeps is saved
// first, and the settings so saved start the player's next game.
static std::string settingsBeforeWatch;

static void BeforeWatch()
{
    CountGameThatIsOver();
    SaveReplayFile();
    if (!ShellPlayingReplay()) {
        SaveSettings();
        size_t length = 0;
        const char* text = ShellSettingsText(&length);
        settingsBeforeWatch.assign(text, length);
    }
    SaveBestGamesFiles(window);
}

// The settings screen's Save.
static void SettingsSaved(bool fullscreen)
{
    ShellTakeSettings();
    if (fullscreen != IsFullscreen(window))
        ToggleFullscreen(window);
    SaveSettings(true);
    if (WatchingBestGame()) {
        size_t length = 0;
        const char* text = ShellSettingsText(&length);
        settingsBeforeWatch.assign(text, length);
    }
}

static void ShowSettings()
{
    if (!options.replayPath)
        ShowSettingsScreen(IsFullscreen(window), SettingsScreenHooks{GroundSettingsOnFile, SettingsSaved});
}

static void PlayAgain()
{
    // The order matters: the watch ends first, the player's settings come back next, and the view
    // is measured again before the new game takes its field from it.
    StopWatchingBestGame();
    ShellLoadSettings(settingsBeforeWatch.data(), settingsBeforeWatch.size());
    UpdateViewSize();
    StartPlayersGame();
}

// Saved settings other than the keys start a game afresh from them.
// With saved settings waiting, the game's own New Game first, so that the
// game left counts as at any New Game; once a frame has run it, a game
// afresh from the settings.
static bool freshAfterNewGame;

static void NewGame()
{
    if (WatchingBestGame()) {
        PlayAgain();
        return;
    }
    SaveReplayFile();
    ShellNewGame();
    // With a board, the game afresh is a ticket's, from its seed.
    freshAfterNewGame = ShellSettingsWaiting() || BoardInUse();
}

// A game counts as soon as it is over, and what it changed is saved then:
// a program killed later, or ended with the desktop, loses nothing.
static bool overSeen;

static void SaveWhenGameIsOver()
{
    bool over = !options.replayPath && !WatchingBestGame() && PlayersGameIsOver();
    if (over == overSeen)
        return;
    overSeen = over;
    if (!over)
        return;
    CountGameThatIsOver();
    SaveSettings();
    SaveBestGamesFiles(window);
}

// With a board every game is a ticket's: the one the game begins by itself
// after GAME OVER is played afresh from a new ticket, or the board would
// refuse it as a game of the ticket used already.
static uint32_t gamesEnded;

static void NoteGameBegunByItself()
{
    uint32_t ended = BestGamesEnded();
    if (ended == gamesEnded)
        return;
    gamesEnded = ended;
    if (BoardInUse() && !options.replayPath && !WatchingBestGame())
        freshAfterNewGame = true;
}

static void StartAfreshIfDue()
{
    if (!freshAfterNewGame)
        return;
    freshAfterNewGame = false;
    CountGameThatIsOver();
    SaveReplayFile();
    StartPlayersGame();
    gamesEnded = BestGamesEnded();
}

static void Present()
{
    const ShellScreen* s = ShellPaint();
    SDL_Renderer* over = BeginPresent(window, s);
    if (over) {
        int w, h, scale;
        ViewSize(&w, &h, &scale);
        PaintBestScreen(over, s->width, s->height, ShellStripHeightAt(s->width, scale));
        DrawSettingsScreen(over, s->width, s->height);
        DrawBox(over, s->width, s->height);
    }
    if (!over || !EndPresent(window))
        fprintf(stderr, "kravolt: %s\n", SDL_GetError());
}

// user is the FILE that main hands over together with this function.
static void WriteStateLine(const char* line, size_t length, void* user)
{
    fwrite(line, 1, length, (FILE*)user);
}

// The window's own keys, which work whatever box is open: true when the
// key was one.
static bool WindowKeyDown(const SDL_KeyboardEvent& key)
{
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Without a window manager nothing else closes the window.
    if ((ctrl && key.keysym.scancode == SDL_SCANCODE_Q) ||
        (alt && key.keysym.scancode == SDL_SCANCODE_F4)) {
        running = false;
        return true;
    }
    if (alt && key.keysym.scancode == SDL_SCANCODE_RETURN) {
        if (!key.repeat)
            ToggleFullscreen(window);
        return true;
    }
    return false;
}

static bool HandleKeyDown(const SDL_KeyboardEvent& key)
{
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    if (!options.replayPath && BestGamesKeyDown(key, window, BestGamesHooks{BeforeWatch}))
        return true;
    // Esc or New Game stops watching: a replay named on the command line
    // was all the program had to show.
    bool stop = key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                (ctrl && key.keysym.scancode == SDL_SCANCODE_N);
    if (stop && options.replayPath) {
        running = false;
        return false;
    }
    if (stop && WatchingBestGame()) {
        if (!key.repeat)
            PlayAgain();
        return true;
    }
    if (ctrl && key.keysym.scancode == SDL_SCANCODE_N) {
        if (key.repeat)
            return true;
        NewGame();
        return true;
    }
    if (ctrl && key.keysym.scancode == SDL_SCANCODE_COMMA) {
        if (!key.repeat)
            ShowSettings();
        return true;
    }
    if (ctrl && key.keysym.scancode == SDL_SCANCODE_H) {
        if (!key.repeat)
            ShowHelp(SettingsPath(), options.replayPath ? nullptr : ShowSettings);
        return true;
    }
    ShellKeyDown(VirtualKeyFromUsage((uint32_t)key.keysym.scancode), key.repeat != 0);
    return key.keysym.scancode == SDL_SCANCODE_ESCAPE;
}

// A controller's Guide opens the settings screen, and its Back starts the
// game afresh after its New Game when saved settings wait for it. True when
// the event was taken.
static bool PadCommand(const SDL_Event& e)
{
    if (e.type != SDL_CONTROLLERBUTTONDOWN)
        return false;
    if (e.cbutton.button == SDL_CONTROLLER_BUTTON_GUIDE) {
        ShowSettings();
        return true;
    }
    if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && ShellSettingsWaiting() &&
        !options.replayPath && !WatchingBestGame()) {
        HandleGamepadEvent(e);  // the shell's New Game, on the press
        freshAfterNewGame = true;
        return true;
    }
    return false;
}

static void NoticeRead(BoxChoice)
{
    ShellLicenseShown();
}

// Device pixels per window unit, for the mouse.
static int PixelScale()
{
    int w, h, scale;
    DrawableSize(window, &w, &h, &scale);
    return scale;
}

// What the saves at exit tell, before the program ends; Ctrl+Q, Alt+F4
// and a signal end it at once.
static void ShowLastBoxes()
{
    running = true;
    std::string title;
    while (running && BoxShown()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                running = false;
            else if (!(e.type == SDL_KEYDOWN && WindowKeyDown(e.key)))
                BoxEvent(e, PixelScale());
        }
        if (BoxShown() && title != BoxTitle()) {
            title = BoxTitle();
            SDL_SetWindowTitle(window, title.c_str());
        }
        Present();
        SDL_WaitEventTimeout(nullptr, 100);
    }
}

int main(int argc, char** argv)
{
    if (!ParseOptions(argc, argv))
        return 2;
    if (options.exportBest[0])
        return ExportBestGameCommand(options.exportBest[0], options.exportBest[1]);
    std::string replay;
    if (options.replayPath &&
        ReadWholeFile(options.replayPath, REPLAY_MAX_BYTES, &replay) != FILE_READ) {
        fprintf(stderr, "kravolt: cannot read the replay %s (%s)\n", options.replayPath,
                UnreadableWhy(options.replayPath).c_str());
        return 2;
    }
    FILE* stateLines = nullptr;
    if (options.stateLinesPath) {
        stateLines = fopen(options.stateLinesPath, "w");
        if (!stateLines) {
            fprintf(stderr, "kravolt: cannot write %s: %s\n", options.stateLinesPath,
                    strerror(errno));
            return 2;
        }
        // A line at a time, so that a test can follow the game as it runs.
        setvbuf(stateLines, nullptr, _IOLBF, 1 << 16);
        ShellSetStateLineSink(WriteStateLine, stateLines);
    }

    std::string settingsNotice = LoadSettingsFile();
    KeepBestGames();
    UseBoardSetting();
    const WindowSettings* ws = ShellWindowSettings();
    ChoosePresentation();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "kravolt: %s\n", SDL_GetError());
        return 1;
    }
    std::string why;
    if (!StartBoxFont(&why)) {
        fprintf(stderr, "kravolt: %s\n", why.c_str());
        return 1;
    }
    if (!StartGamepads())
        fprintf(stderr, "kravolt: no game controllers: %s\n", SDL_GetError());
    if (!StartTestPad())
        return 2;
    PollTestPad();  // a controller plugged in before the window opens
    window = OpenGameWindow("Kravolt", *ws, ShellOptionsInUse()->fullscreen, DEFAULT_FIELD_WIDTH,
                            DEFAULT_FIELD_HEIGHT + ShellStripHeight(1), 64,
                            ShellStripHeightAt(64, 1) + 16);
    if (!window) {
        fprintf(stderr, "kravolt: %s\n", SDL_GetError());
        return 1;
    }
    ShellShowHighScore(true);

    UpdateViewSize();
    if (options.replayPath) {
        char error[256];
        if (!ShellStartReplay(replay.data(), replay.size(), error, sizeof error)) {
            fprintf(stderr, "kravolt: %s: %s\n", options.replayPath, error);
            return 2;
        }
    } else {
        StartPlayersGame();
    }
    SDL_SetWindowTitle(window, ShellWindowTitle());
    Present();
    if (!settingsNotice.empty())
        TellInBox("Kravolt settings", settingsNotice);
    if (!ws->licenseRead && !options.replayPath)
        OpenBox({{"Kravolt", ShellFirstRunNotice(
                                 "Ctrl+N starts a new game, Ctrl+H shows the help on the keys, "
                                 "the game controller and the settings, and Ctrl+Q quits.")}},
                NoticeRead, false);
    if (!options.replayPath)
        LoadBestGamesFiles(window);

    // The first frame at once: the window shows the game, not an empty
    // field for a DrawDelay.
    ShellStartClockNow(MonotonicMs());
    std::string title = ShellWindowTitle();
    while (running) {
        bool repaint = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && WindowKeyDown(e.key))
                continue;
            if (BoxEvent(e, PixelScale()) || SettingsScreenEvent(e, PixelScale()) ||
                (!options.replayPath &&
                 BestGamesEvent(e, window, BestGamesHooks{BeforeWatch}, PixelScale())) ||
                PadCommand(e)) {
                repaint = true;
                continue;
            }
            switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                NoteWindowEvent(window, e.window);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    UpdateViewSize();
                    repaint = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ShellFocusChanged(false);
                    repaint = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ShellFocusChanged(true);
                    repaint = true;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    repaint = true;
                }
                break;
            case SDL_KEYDOWN:
                if (HandleKeyDown(e.key))
                    repaint = true;
                break;
            case SDL_KEYUP:
                ShellKeyUp(VirtualKeyFromUsage((uint32_t)e.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                if (!(SDL_GetModState() & KMOD_CTRL))
                    for (const char* c = e.text.text; *c; c++)
                        ShellChar((unsigned char)*c);
                break;
            default:
                HandleGamepadEvent(e);
                break;
            }
        }
        PollTestPad();
        if (!running)
            break;
        // Behind a box the game stands still.
        bool over = BoxShown() || SettingsScreenShown();
        if (!over && ShellAdvance(MonotonicMs())) {
            repaint = true;
            SaveWhenGameIsOver();
            NoteGameBegunByItself();
            StartAfreshIfDue();
        }
        const char* best = BestGamesTitle();
        const char* shown = BoxShown()              ? BoxTitle()
                            : SettingsScreenShown() ? SettingsScreenTitle()
                            : best                  ? best
                                                    : ShellWindowTitle();
        if (title != shown) {
            title = shown;
            SDL_SetWindowTitle(window, title.c_str());
            repaint = true;  // the screen shows what the title tells
        }
        if (repaint)
            Present();
        if (ShellReplayFinished() && options.replayPath)
            break;
        uint64_t wait = ShellMsUntilNextFrame(MonotonicMs());
        SDL_WaitEventTimeout(nullptr, (int)(wait > 100 ? 100 : wait));
    }

    // What was open is left; what the saves at exit tell shows alone.
    CloseAllBoxes();
    // A game that is over counts, though the next round never began.
    CountGameThatIsOver();
    SaveReplayFile();
    // Watching a replay changes nothing that is kept.
    if (!options.replayPath) {
        SaveSettings();
        SaveBestGamesFiles(window);
        ShowLastBoxes();
    }
    CloseBoard();
    if (stateLines && fclose(stateLines) != 0)
        fprintf(stderr, "kravolt: cannot write %s\n", options.stateLinesPath);
    SDL_Quit();
    return 0;
}
