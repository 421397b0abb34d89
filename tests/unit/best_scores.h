// The scores of a best-games table in its order, to compare a table with the
// one a test wants.
#pragma once

#include <vector>

#include "shell/formats/best_table.h"

inline std::vector<int32_t> Scores(const BestTable& t)
{
    std::vector<int32_t> s;
    for (const BestGame& g : t.games)
        s.push_back(g.score);
    return s;
}
