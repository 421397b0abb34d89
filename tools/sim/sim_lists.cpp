// The list table shared by the state line and the invariant check.
#include "tools/sim/sim_lists.h"

const NamedList simLists[SIM_LIST_COUNT] = {
    {"free", &freeList},         {"shot", &shotList},       {"asteroid", &asteroidList},
    {"chaser", &chaserList},     {"splitter", &splitterList}, {"gunship", &gunshipList},
    {"enemyShot", &enemyShotList}, {"prize", &prizeList},   {"debris", &debrisList},
    {"glyph", &glyphList},
};
