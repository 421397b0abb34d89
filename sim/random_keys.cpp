// The random key script: each control pressed and released on its own
// rhythm, and now and then a command.
#include "sim/random_keys.h"

#include <algorithm>

// splitmix64: small, fast, and unrelated to the game's generator.
struct KeyRandom {
    uint64_t state;
};

static uint64_t Next(KeyRandom* r)
{
    uint64_t z = (r->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint64_t Between(KeyRandom* r, uint64_t lo, uint64_t hi)
{
    return lo + Next(r) % (hi - lo + 1);
}

// Frames released, then frames held, over and over. Fire is held most of
// the time and turning often, so that the ship clears fields; thrust is
// brief so that it roams without always crashing; shields and bombs run out
// quickly in any case, so they come seldom.
struct ControlRhythm {
    uint8_t name;
    uint32_t offMin, offMax, onMin, onMax;
};

static const ControlRhythm rhythms[] = {
    {NAME_FIRE, 1, 20, 5, 80},
    {NAME_CLOCKWISE, 10, 90, 2, 30},
    {NAME_CTR_CLOCKWISE, 10, 90, 2, 30},
    {NAME_THRUST, 20, 150, 2, 25},
    {NAME_REV_THRUST, 100, 400, 2, 12},
    {NAME_SHIELD, 300, 1500, 1, 20},
    {NAME_BOMB, 500, 2500, 1, 3},
};

// One command every 200..3000 frames, chosen by these weights (of 100).
const uint32_t COMMAND_GAP_MIN = 200;
const uint32_t COMMAND_GAP_MAX = 3000;

struct CommandWeight {
    uint8_t name;
    uint32_t weight;
};

static const CommandWeight commandWeights[] = {
    {NAME_F1, 3}, {NAME_F1 + 1, 3}, {NAME_F1 + 2, 3}, {NAME_F1 + 3, 3},
    {NAME_F1 + 4, 3}, {NAME_F1 + 5, 3}, {NAME_F1 + 6, 3}, {NAME_F1 + 7, 3},
    {NAME_F1 + 8, 3}, {NAME_F1 + 9, 3}, {NAME_F1 + 10, 3}, {NAME_F12, 3},
    {NAME_SMALLER, 16}, {NAME_LARGER, 16}, {NAME_NORMAL, 12}, {NAME_NEW_GAME, 20},
};

void GenerateRandomKeys(uint32_t seed, uint32_t frames, KeyScript* script)
{
    KeyRandom r = {seed};
    size_t start = script->items.size();

    for (const ControlRhythm& c : rhythms) {
        uint64_t f = 1;
        for (;;) {
            f += Between(&r, c.offMin, c.offMax);
            if (f > frames)
                break;
            uint64_t last = f + Between(&r, c.onMin, c.onMax) - 1;
            if (last > frames)
                last = frames;
            script->items.push_back(ScriptItem{(uint32_t)f, (uint32_t)last, c.name});
            f = last + 1;
        }
    }

    uint32_t total = 0;
    for (const CommandWeight& w : commandWeights)
        total += w.weight;
    uint64_t f = 0;
    for (;;) {
        f += Between(&r, COMMAND_GAP_MIN, COMMAND_GAP_MAX);
        if (f > frames)
            break;
        uint64_t pick = Between(&r, 0, total - 1);
        uint8_t name = commandWeights[0].name;
        for (const CommandWeight& w : commandWeights) {
            if (pick < w.weight) {
                name = w.name;
                break;
            }
            pick -= w.weight;
        }
        script->items.push_back(ScriptItem{(uint32_t)f, (uint32_t)f, name});
    }

    // In frame order, to read like a hand-written script.
    std::stable_sort(script->items.begin() + (ptrdiff_t)start, script->items.end(),
                     [](const ScriptItem& a, const ScriptItem& b) { return a.first < b.first; });
}
