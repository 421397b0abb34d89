// The start-up order the program keeps: the generator seeded and the tables
// filled, then the settings, then the pool built. The pool's build is
// wrapped at link time (-Wl,--wrap), so the test sees what it would see.
#include <gtest/gtest.h>

#include "core/entity.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/flow.h"
#include "game/reset.h"
#include "game/ship.h"

extern "C" void __real__Z14InitEntityPoolv();

namespace {

struct AtPoolBuild {
    int calls;
    uint32_t rng;
    int32_t quarterSine;
    int32_t frameDelay;
    int32_t fieldSize;
    KeyBindings keys;
    bool shipTaken;
};

AtPoolBuild seen;

}  // namespace

extern "C" void __wrap__Z14InitEntityPoolv()
{
    seen.calls++;
    seen.rng = rngState;
    seen.quarterSine = sinTable[64];
    seen.frameDelay = frameDelay;
    seen.fieldSize = fieldSize;
    seen.keys = keyBindings;
    seen.shipTaken = ship != nullptr;
    __real__Z14InitEntityPoolv();
}

TEST(StartUpOrder, TheSettingsAreInPlaceWhenThePoolIsBuilt)
{
    // A game before: other tables, settings and a ship.
    ResetToStartup(5, GameSettings{20, 4096, KeyBindings{1, 2, 3, 4, 5, 6, 7}});
    sinTable[64] = 0;
    seen = AtPoolBuild{};

    const GameSettings s = {35, 7168, KeyBindings{65, 66, 67, 68, 69, 70, 71}};
    ResetToStartup(1234, s);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.rng, 1234u);          // seeded, and nothing drawn yet
    EXPECT_EQ(seen.quarterSine, 16383);  // the tables filled
    EXPECT_EQ(seen.frameDelay, 35);      // the settings in place
    EXPECT_EQ(seen.fieldSize, 7168);
    EXPECT_EQ(seen.keys.shield, 65);
    EXPECT_EQ(seen.keys.bomb, 71);
    EXPECT_FALSE(seen.shipTaken);        // the pool builds the ship
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(rngState, 1234u);
}

// The settings as the Windows program reads them, at their place in the
// order: what the reader sees when it runs.
struct AtRead {
    int calls;
    uint32_t rng;
    int32_t quarterSine;
    int poolBuilds;
};

static AtRead atRead;

static void ReadSettingsNoting(GameSettings* out)
{
    atRead.calls++;
    atRead.rng = rngState;
    atRead.quarterSine = sinTable[64];
    atRead.poolBuilds = seen.calls;
    *out = GameSettings{40, 9216, KeyBindings{81, 82, 83, 84, 85, 86, 87}};
}

TEST(StartUpOrder, TheSettingsAreReadAfterTheTablesAndBeforeThePool)
{
    ResetToStartup(5, GameSettings{20, 4096, KeyBindings{1, 2, 3, 4, 5, 6, 7}});
    sinTable[64] = 0;
    seen = AtPoolBuild{};
    atRead = AtRead{};

    ResetToStartup(4321, ReadSettingsNoting);
    ASSERT_EQ(atRead.calls, 1);
    EXPECT_EQ(atRead.rng, 4321u);          // seeded first
    EXPECT_EQ(atRead.quarterSine, 16383);  // the tables filled before
    EXPECT_EQ(atRead.poolBuilds, 0);       // the pool not built yet
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.frameDelay, 40);  // what was read is in place for the pool
    EXPECT_EQ(seen.fieldSize, 9216);
    EXPECT_EQ(seen.keys.shield, 81);
    EXPECT_EQ(seen.keys.bomb, 87);
    EXPECT_EQ(rngState, 4321u);
}
