// A game played from a key script alone, with no picture and no clock.
#include "shell/loop/script_game.h"

#include "app/settings_text.h"
#include "core/sys_record.h"
#include "game/reset.h"
#include "game/ship.h"
#include "shell/loop/loop.h"

void StartScriptedGame(const ReplayOptions& options, const KeyScript& script,
                       ScriptPlayer* player)
{
    StartPlayback(script, player);
    ResetRecording();
    GameStart start = {options.seed, options.width, options.height,
                       GameSettings{options.drawDelay, FieldSizeFromNumber(options.field),
                                    defaultKeyBindings},
                       options.hiscore > 0 ? options.hiscore : 0};
    StartGame(start, LoopHooks{nullptr, nullptr, nullptr});  // no picture, no status line
}
