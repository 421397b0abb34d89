// The session the native program and the page share around the game loop
// (shell/loop/loop.h): settings, the frame clock, the command keys, pause,
// the status strip and the field, replay recording and playback, and the
// state line of every frame. A frontend feeds keys, time and the view's size
// in, and shows ShellPaint's pixels. Portable: no window system, no files.
//
// Each part keeps its own state in a file of this folder: the settings read
// (session_settings), the view (view), pause and the clock (pause_clock),
// the keys and commands (input), the replay watched (watch) and recorded
// (recording), the screen composed (screen) and the games and their frames
// (frames).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "app/settings.h"
#include "shell/formats/key_script.h"
#include "shell/session/gamepad.h"
#include "shell/session/options.h"

// ---- Settings, before the game starts -------------------------------------

// The INI text (the settings file, the page's storage); nullptr or an
// empty text when there is none. Each value stands alone: a line that is
// not understood gives its value's default and nothing else. Reads the
// palette, the settings every game starts from, the placement, the high
// score and the first-run flag.
void ShellLoadSettings(const char* iniText, size_t length);

// False after ShellLoadSettings met lines it did not understand; which in
// ShellSettingsError (one line) and SettingsNotice (shell/session/settings_notice.h,
// for the player).
bool ShellSettingsGood();
const char* ShellSettingsError();

// The placement, HiScore and first-run flag, as the Windows program reads
// them when it creates its window.
const WindowSettings* ShellWindowSettings();

// ---- Starting -------------------------------------------------------------

// A new game from the settings: seed for the generator, the field's client
// area in pixels. Recording of its replay starts.
void ShellStartGame(uint32_t seed, int32_t fieldWidth, int32_t fieldHeight);

// The same on the field the view leaves below the strip (ShellSetViewSize).
void ShellStartGameInView(uint32_t seed);

// A new game in the view from a board's ticket: its seed, and the ticket
// named in the replay's heading (letters, digits and '-'; any other text
// starts a game without one).
void ShellStartTicketGame(uint32_t seed, const char* ticket);

// Plays a replay at game speed instead: the heading gives seed, frames,
// field size, frame delay and high score; the player's controls and game
// commands are ignored while it plays. The game keeps the replay's client
// area (the heading's, then its Size commands'), drawn scaled to fit the
// view: nothing is sized by the file. False (with a one-line reason) when
// the text is not a replay.
bool ShellStartReplay(const char* text, size_t length, char* error, size_t errorSize);

// ---- Input, between frames ------------------------------------------------

// Virtual-key codes (shell/session/keymap.h). Controls are polled per frame; F1..F12
// restart at a level, Esc pauses and hides the field (again to resume).
// While a replay plays, 1, 2 and 4 set its speed, and Esc is left to the
// frontend, which stops watching.
void ShellKeyDown(int virtualKey, bool repeat);
void ShellKeyUp(int virtualKey);

// Typed characters: "+", "-", "n", "N" change the field's size.
void ShellChar(uint32_t character);

void ShellNewGame();
void ShellTogglePause();
bool ShellPaused();  // by the player, or by a lost focus

// ---- Devices and options beyond the keyboard -------------------------------

// Game controllers, index 0..SHELL_PADS - 1, at every change of their state.
// Their controls add to the keys'; Start pauses and goes on, Back starts a
// new game, each on the press. A pad unplugged holds nothing. Four
// controllers, as browsers give, and the page's touch controls after them.
const int SHELL_PADS = 5;
void ShellSetPad(int index, const PadState& state);
void ShellPadGone(int index);

// The window got or lost the keyboard. Losing it releases every key and
// pad; with the PauseOnFocusLoss option the game pauses too, and goes on
// when the focus comes back, unless the player paused it himself.
void ShellFocusChanged(bool focused);

// Every key and pad let go, without a pause: the frontend's own box took
// the keys, and their key-ups go to the box.
void ShellReleaseControls();

// A settings screen has saved the store: the key bindings count at once,
// since they change only which key gives which control (a replay records
// the controls), and so does PauseOnFocusLoss; the frame delay, the field
// size and the palette wait for the next game started from the settings
// (ShellStartGame), and are what the save keeps until then.
void ShellTakeSettings();

// Before a settings screen saves: the store's text as the settings file
// holds it now, which the screen's values go over; a text not wholly
// understood leaves the store as it was. Nothing the session uses changes.
void ShellGroundSettings(const char* text, size_t length);
bool ShellSettingsWaiting();

// The options ShellLoadSettings read; a frontend keeps its own state here
// (fullscreen) before the save, which stores them.
ShellOptions* ShellOptionsInUse();

// The drawable's whole size in device pixels, and the whole factor the
// status strip is drawn at. The field is width x (height - strip). Called
// at start and after every change; a change after start reaches the game
// before the next frame.
void ShellSetViewSize(int32_t width, int32_t height, int32_t scale);

// The display the window is on, in pixels, for the field's mapping: GDI's
// isotropic mode trims one extent by the screen's aspect in whole
// millimetres, which Windows and Wine report at 96 dots an inch. Until a
// frontend tells, the screen is 1024 x 768. Only the picture changes.
void ShellSetDisplay(int32_t widthPixels, int32_t heightPixels);
int32_t ShellStripHeight(int32_t scale);  // one row of cells: a view wide enough for it

// The strip's height at a view width: on a view narrower than the row of
// cells at its scale, the cells wrap onto two rows, so that every one shows
// from 260 unscaled pixels on, and below that onto four, whole from 164 on.
// The field is what the strip leaves.
int32_t ShellStripHeightAt(int32_t width, int32_t scale);

// ---- Time -----------------------------------------------------------------

// The clock starts at the first call. Runs one frame when one is due at
// nowMs (monotonic milliseconds): commands, due message timers, the
// extra-life check and the frame, the status strip. 1 when a frame ran.
int ShellAdvance(uint64_t nowMs);

// Starts the clock of the game just started at nowMs with its first frame
// due at once, for a program whose window should show the game as soon as
// it opens, not a period of empty field (the Windows timer's first tick).
void ShellStartClockNow(uint64_t nowMs);

// For a frontend woken at the display's beat (the page's animation frames):
// runs every frame due at nowMs by FramesDueAt (shell/session/clock.h), several when
// the clock's period is shorter than the display's, one after a stall.
// Returns how many ran.
int ShellAdvanceDue(uint64_t nowMs, uint64_t earlyMs, uint64_t catchUpMs);

// Milliseconds until the next frame is due.
uint64_t ShellMsUntilNextFrame(uint64_t nowMs);

uint64_t ShellFrameCount();

// The field's client area as the game knows it (a watched replay's own).
void ShellFieldSize(int32_t* width, int32_t* height);
int32_t ShellFrameDelay();

// ---- Output ---------------------------------------------------------------

struct ShellScreen {
    const uint8_t* rgba;  // bytes red, green, blue, alpha
    int32_t width, height;
    int32_t pitch;  // bytes per row
};

// The strip and the field composed for the screen. While paused the field
// is hidden under the pause notice; the game's pixels stay as they are.
const ShellScreen* ShellPaint();

// The high score in the strip, right of the status cells where there is
// room; off unless a frontend asks for it.
void ShellShowHighScore(bool on);

// The window's caption: the title, and the keys for New Game and Help, or
// those of a paused game or of a replay watched.
const char* ShellWindowTitle();

// The first-run notice, with the frontend's sentence on where New Game and
// the help are; after it is dismissed, ShellLicenseShown.
const char* ShellFirstRunNotice(const char* howToReachHelp);
void ShellLicenseShown();

// ---- Replays and state lines ----------------------------------------------

// Called with the runner's state line (newline included) after start-up
// and after every frame; nullptr to stop.
typedef void (*StateLineSink)(const char* line, size_t length, void* user);
void ShellSetStateLineSink(StateLineSink sink, void* user);

// Keeps every frame's state line, the drawing tallied as the runner counts
// it, whether or not a sink takes them: a board checks a game's final line.
// Off by default (the tally costs); set before the game starts.
void ShellKeepStateLines(bool on);

// The last state line kept (newline included), length 0 before the first.
const char* ShellLastStateLine(size_t* length);

// The replay of the game recorded so far: heading and key-script lines.
// Writes at most size bytes (terminated when room) and returns the length
// the whole text needs, so that a call with size 0 measures it.
size_t ShellReplayText(char* out, size_t size);

// While a replay is watched, its frames up to frame run as fast as the
// frontend calls ShellAdvance or ShellAdvanceDue (a batch each call; each
// ShellAdvance call 1, each ShellAdvanceDue the batch's frames), then the
// rest at game speed: a game late in a long replay is watched from its
// start. State lines come for every frame as usual.
void ShellSkipTo(uint64_t frame);

// True once a played replay has run all its frames; the game then stands,
// REPLAY ENDED over its field. While it plays, WATCHING along the field's top
// tells its frame, its frames and its speed.
bool ShellReplayFinished();
bool ShellPlayingReplay();

// The high score to show: the player's, also while a replay (which plays
// with its own) is watched.
int32_t ShellShownHighScore();

// ---- Exit -----------------------------------------------------------------

// The values to keep, as the Windows program saves them at exit. stored:
// the store's text as it is now (another copy of the game may have saved
// since this one read it), or nullptr; the save keeps the higher high score.
// While a replay is watched only the placement and the options are saved.
void ShellSaveSettings(const WindowPlacement* window, const char* stored, size_t length);

// The INI text to store after ShellSaveSettings.
const char* ShellSettingsText(size_t* length);

// ---- The player's games ----------------------------------------------------

// Told of the player's games, not of a watched replay: a game started from
// the settings; before tick k, the commands queued for it (the recording
// still ends at tick k - 1); after each frame. A hook left null does
// nothing.
struct PlayerGameHooks {
    void (*started)();
    void (*beforeFrame)(uint32_t k, const ScriptItem* commands, size_t count);
    void (*afterFrame)();
};
void ShellSetPlayerGameHooks(const PlayerGameHooks& hooks);
