/*
 * Draws numbers from one shared state that wraps modulo 2^32; the same seed repeats the same
 * sequence.
 */
#include "core/random.h"

uint32_t randomState;

void seedRandom(uint32_t seed) {
    randomState = seed;
}

uint32_t nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return randomState >> 16;
}

float randomRange(float a, float b) {
    const uint32_t r = nextRandom();
    return static_cast<float>(a + (r / 65535.0) * (b - a));
}
