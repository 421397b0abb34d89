// A submitted game played again through the same loop as every build.
#include "board/verify.h"

#include <nlohmann/json.hpp>

#include "app/settings_text.h"
#include "core/sys_record.h"
#include "game/reset.h"
#include "game/state.h"
#include "shell/loop/loop.h"
#include "shell/formats/state_line.h"

// Reads a submitted replay, plays it through the game's loop and compares the outcome with the
// claim. ReadSubmittedReplay needs the claimed frame, which StateLineFrame gives, and fills the
// options and key script that ReplayGame runs. ReplayGame works on the simulation's globals, such
// as score and level, and copies the outcome into a ReplayedGame, which JudgeReplay sets against
// the GameClaim.
int64_t GameLengthMs(const ReplayOptions& options)
{
    // With a draw delay of 5, 6000 frames take 6000 * 10 = 60000 ms.
    int64_t period = options.drawDelay < 10 ? 10 : options.drawDelay;
    return (int64_t)options.frames * period;
}

int64_t StateLineFrame(const std::string& state)
{
    // Malformed text gives a discarded value here, not an exception. A negative or fractional
    // frame is refused too, which leaves -1 free to mean failure.
    nlohmann::json line = nlohmann::json::parse(state, nullptr, false);
    if (!line.is_object() || !line.contains("frame") || !line["frame"].is_number_unsigned())
        return -1;
    return line["frame"].get<int64_t>();
}

bool ReadSubmittedReplay(const std::string& text, int64_t claimedFrame, ReplayOptions* options,
                         KeyScript* script, int* status, std::string* reason)
{
    *status = 422;
    // A file cut short mostly ends inside a line, which may read as another.
    if (text.empty() || text.back() != '\n') {
        *reason = "truncated: the last line is cut";
        return false;
    }
    char error[256];
    if (!ParseReplay(text.data(), text.size(), options, script, error, sizeof error)) {
        *reason = error;
        return false;
    }
    if (GameLengthMs(*options) > LONGEST_GAME_MS) {
        *status = 413;
        *reason = "game over 24 hours of play";
        return false;
    }
    int64_t frames = options->frames;
    if (frames < claimedFrame) {
        *reason = "truncated: the replay ends at frame " + std::to_string(frames) +
                  ", the game at frame " + std::to_string(claimedFrame);
        return false;
    }
    // The furthest frame is sought over all items, so their order in the list does not matter.
    uint32_t last = 0;
    for (const ScriptItem& item : script->items)
        last = item.last > last ? item.last : last;
    // frames is at least claimedFrame by now, so passing needs the two equal. With both at 1000
    // and an item lasting to 1200, the reason names frame 1200.
    if (frames > claimedFrame || last > frames) {
        *reason = "padded: the replay goes on to frame " +
                  std::to_string(last > frames ? last : frames) + ", the game ends at frame " +
                  std::to_string(claimedFrame);
        return false;
    }
    return true;
}

void ReplayGame(const ReplayOptions& options, const KeyScript& script, ReplayedGame* out,
                ReplayProgress progress)
{
    ScriptPlayer player;
    StartPlayback(script, &player);
    // The drawing tally as a fresh runner has it, so that the state lines
    // are the runner's.
    ResetRecording();
    GameStart start = {options.seed, options.width, options.height,
                       GameSettings{options.drawDelay, FieldSizeFromNumber(options.field),
                                    defaultKeyBindings},
                       options.hiscore > 0 ? options.hiscore : 0};
    StartGame(start, LoopHooks{nullptr, nullptr, nullptr});
    // The claim holds the highest level played, so the peak is kept apart from the global's latest
    // value.
    int32_t highest = level;
    char line[STATE_LINE_SIZE];
    // The last line's draws count its own frame alone, as in every build's
    // line-per-frame record.
    for (uint64_t k = 1; k <= options.frames; k++) {
        // The text taken here is thrown away: the call after the loop writes over it.
        if (k == options.frames)
            TakeStateLine(line);
        RunFrame(ScriptFrameInput(&player, k));
        if (level > highest)
            highest = level;
        // The first call comes at frame 4096, so a shorter game makes none.
        if (progress.stillGoing && k % PROGRESS_FRAMES == 0)
            progress.stillGoing(progress.user);
    }
    size_t length = TakeStateLine(line);
    // A claim's state has no newline, and JudgeReplay compares the exact text.
    while (length > 0 && line[length - 1] == '\n')
        length--;
    out->state.assign(line, length);
    out->score = score;
    out->level = highest;
}

// The first mismatch is the one reported. The state must match byte for byte, so the same values
// in another order or spacing fail.
std::string JudgeReplay(const ReplayedGame& replayed, const GameClaim& claim)
{
    if (replayed.score != claim.score)
        return "the score is not the replay's: " + std::to_string(claim.score) + " submitted, " +
               std::to_string(replayed.score) + " replayed";
    if (replayed.level != claim.level)
        return "the highest level is not the replay's: " + std::to_string(claim.level) +
               " submitted, " + std::to_string(replayed.level) + " replayed";
    if (replayed.state != claim.state)
        return "the state is not the replay's";
    return std::string();
}
