// A clean simulation for every test: zeroed pool and lists, tables filled,
// the recording backend emptied, the game state at its program-start values.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>

#include "core/entity.h"

// Puts every global of the simulation back as a fresh program has it, then
// fills the tables and builds the pool and the ship. Extents as for an
// 800 x 600 client area at the normal field size.
void ResetSimulation(uint32_t seed = 1);

// Takes a record off freeList and pushes it on list with a small outline.
Entity* MakeEntity(EntityList* list, int32_t x, int32_t y, int pointCount = 2);

int ListLength(const EntityList& list);

class SimTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSimulation(); }
};
