// The reset of the whole simulation: the one place that names every global.
#include "game/reset.h"

#include "core/entity.h"
#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/chasers.h"
#include "game/flow.h"
#include "game/gunships.h"
#include "game/prizes.h"
#include "game/ship.h"
#include "game/splitters.h"
#include "game/state.h"

const GameSettings defaultGameSettings = {FRAME_DELAY_NORMAL, FIELD_SIZE_NORMAL, defaultKeyBindings};

// After the generator and the tables: the settings, then the pool, so that
// whatever builds the pool sees the settings read.
static void ResetFromSettings(const GameSettings& settings)
{
    frameDelay = settings.frameDelay;
    fieldSize = settings.fieldSize;
    keyBindings = settings.keys;

    halfWidth = halfHeight = 0;
    shotBox = NO_SHOT_BOX;

    score = highScore = level = enemyCount = extraLifeMark = 0;
    transitionPending = 0;
    shieldsLeft = shieldFrames = fireCooldown = 0;
    bombsLeft = bombFrames = 0;
    chaserCountdown = CHASER_CLOCK_START;
    gunshipCountdown = GUNSHIP_CLOCK_START;
    splitterCountdown = SPLITTER_CLOCK_START;
    prizeCountdown = PRIZE_CLOCK_START;

    ship = nullptr;
    InitEntityPool();
}

void ResetToStartup(uint32_t seed, const GameSettings& settings)
{
    SeedRandom(seed);
    InitTrigTables();
    ResetFromSettings(settings);
}

void ResetToStartup(uint32_t seed, SettingsReader readSettings)
{
    SeedRandom(seed);
    InitTrigTables();
    GameSettings settings = defaultGameSettings;
    readSettings(&settings);
    ResetFromSettings(settings);
}
