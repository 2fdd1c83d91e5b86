#pragma once
#include <cstdint>

namespace engine {

// The engine's shared random source (xorshift128, seedable for repeatable runs).
class Random {
public:
    static void InitState(uint32_t seed);
    // Integers: min included, max excluded (min when max <= min).
    static int Range(int minInclusive, int maxExclusive);
    // Floats: both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    static float value();

private:
    static uint32_t Next();
};

} // namespace engine
