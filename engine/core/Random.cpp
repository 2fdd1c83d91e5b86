/*
 * A xorshift generator whose four state words are shared by all calls, so the same seed and order
 * of calls repeat the same numbers.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint32_t s[4] = {123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(uint32_t seed) {
    s[0] = seed;
    for (int i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + i;
}

uint32_t Random::Next() {
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the full int range spans 4294967295, too much for an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// The low 23 bits divided by their maximum: both 0 and 1 can come out.
float Random::value() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace engine
