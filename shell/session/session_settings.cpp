// The settings the session read and saves.
#include "shell/session/session_settings.h"

#include <string>

#include "app/help_text.h"
#include "core/motion.h"
#include "game/state.h"
#include "render/colors.h"
#include "shell/formats/ini_store.h"
#include "shell/session/options.h"
#include "shell/session/session.h"

static bool settingsGood = true;

// What the settings gave, for every game started from them.
static GameSettings settings = defaultGameSettings;
static WindowSettings windowSettings;
static PaletteSettings paletteSettings;
static Rgba paletteRgba[256];
static ShellOptions options;

// Saved by a settings screen, for the next game started from the settings.
static bool waiting;
static GameSettings waitingSettings;
static PaletteSettings waitingPalette;

static void BuildPaletteTable()
{
    for (int i = 0; i < 256; i++)
        paletteRgba[i] = Rgba{0, 0, 0, 255};
    for (int i = 0; i < COLOR_COUNT; i++) {
        Rgb c = PaletteEntryColor(paletteSettings.colors[i], paletteSettings.mono);
        paletteRgba[i] = Rgba{c.red, c.green, c.blue, 255};
    }
    paletteRgba[TRUE_BLACK] = Rgba{0, 0, 0, 255};
}

void ShellLoadSettings(const char* text, size_t length)
{
    settingsGood = LoadIniText(text, length) != INI_SOME_BAD;
    LoadPaletteSettings(&paletteSettings);
    BuildPaletteTable();
    LoadSettings(&settings);
    LoadWindowSettings(&windowSettings);
    LoadShellOptions(&options);
    waiting = false;
}

static bool SamePalette(const PaletteSettings& a, const PaletteSettings& b)
{
    if (a.mono != b.mono)
        return false;
    for (int i = 0; i < COLOR_COUNT; i++)
        if (a.colors[i].red != b.colors[i].red || a.colors[i].green != b.colors[i].green ||
            a.colors[i].blue != b.colors[i].blue)
            return false;
    return true;
}

void ShellGroundSettings(const char* text, size_t length)
{
    std::string read = IniText();
    if (LoadIniText(text, length) == INI_SOME_BAD)
        LoadIniText(read.data(), read.size());
}

void ShellTakeSettings()
{
    GameSettings fresh;
    LoadSettings(&fresh);
    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    // Which key gives which control is no part of a replay: at once.
    settings.keys = fresh.keys;
    waitingSettings = fresh;
    waitingPalette = palette;
    waiting = fresh.frameDelay != settings.frameDelay || fresh.fieldSize != settings.fieldSize ||
              !SamePalette(palette, paletteSettings);
    ShellOptions stored;
    LoadShellOptions(&stored);
    options.pauseOnFocusLoss = stored.pauseOnFocusLoss;
}

bool ShellSettingsWaiting()
{
    return waiting;
}

void TakeWaitingSettings()
{
    if (!waiting)
        return;
    settings = waitingSettings;
    paletteSettings = waitingPalette;
    BuildPaletteTable();
    waiting = false;
}

bool ShellSettingsGood()
{
    return settingsGood;
}

const char* ShellSettingsError()
{
    return IniLoadError();
}

const WindowSettings* ShellWindowSettings()
{
    return &windowSettings;
}

ShellOptions* ShellOptionsInUse()
{
    return &options;
}

const GameSettings& SessionGameSettings()
{
    return settings;
}

const Rgba* PaletteTable()
{
    return paletteRgba;
}

const char* ShellFirstRunNotice(const char* howToReachHelp)
{
    static char text[FIRST_RUN_NOTICE_SIZE];
    FormatFirstRunNotice(text, sizeof text, howToReachHelp);
    return text;
}

void ShellLicenseShown()
{
    StoreLicenseRead();
}

void SaveSessionSettings(const WindowPlacement* window, const char* stored, size_t length,
                         bool playersGame)
{
    // Another copy of the game may have saved since this one read its
    // settings: what it stored is the ground the save writes on, so that
    // the save keeps the higher of the two high scores. A store gone bad
    // meanwhile is left to the frontend; the save goes on over what was read.
    if (stored && length > 0) {
        std::string read = IniText();
        if (LoadIniText(stored, length) == INI_SOME_BAD)
            LoadIniText(read.data(), read.size());
    }
    // A watched game's field size and score are its own, not the player's.
    // A field size saved for the next game is kept until that game starts.
    if (playersGame)
        SaveSettings(highScore, waiting ? waitingSettings.fieldSize : fieldSize, window);
    else
        SavePlacement(window);
    SaveShellOptions(options);
}

const char* ShellSettingsText(size_t* length)
{
    static std::string text;
    text = IniText();
    if (length)
        *length = text.size();
    return text.c_str();
}
