// A submitted game played again: its replay read and weighed before any
// simulation, then run through the game's one loop (StartGame, RunFrame),
// and what it reached set against what was submitted.
#pragma once

#include <stdint.h>

#include <string>

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"

// What a game's submission says it reached.
struct GameClaim {
    int64_t score;
    int64_t level;         // the highest level played
    std::string state;     // the final state line, without its newline
};

// What the board's own re-play reached.
struct ReplayedGame {
    int64_t score;
    int64_t level;
    std::string state;
};

const int64_t LONGEST_GAME_MS = 24LL * 60 * 60 * 1000;

// The game's own length: its frames at its frame period (a draw delay
// below 10 ms counts as 10, as the clock takes it).
int64_t GameLengthMs(const ReplayOptions& options);

// The frame the claimed state line is at, or -1 when it is not a state line.
int64_t StateLineFrame(const std::string& state);

// Reads text as the replay of a game whose final state line is at frame
// claimedFrame. False with the reason and the HTTP status to refuse it
// with: 413 for a game over 24 hours of play, 422 for the rest.
bool ReadSubmittedReplay(const std::string& text, int64_t claimedFrame, ReplayOptions* options,
                         KeyScript* script, int* status, std::string* reason);

// Called every so many frames of a re-play, so that a long one can say it
// is still going.
struct ReplayProgress {
    void (*stillGoing)(void* user);
    void* user;
};
const uint32_t PROGRESS_FRAMES = 4096;

// Plays the game; the simulation is the process's own, so one at a time.
void ReplayGame(const ReplayOptions& options, const KeyScript& script, ReplayedGame* out,
                ReplayProgress progress = ReplayProgress{nullptr, nullptr});

// Empty when the re-play reached what was claimed, else why not.
std::string JudgeReplay(const ReplayedGame& replayed, const GameClaim& claim);
