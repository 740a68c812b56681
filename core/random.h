#pragma once

#include <cstdint>

// The roll speeds' linear congruential generator.
extern uint32_t randomState;

void seedRandom(uint32_t seed);
// One step; all 16 high bits of the new state, 0 to 65535.
uint32_t nextRandom();
// One step scaled to [a, b]; both ends can occur.
float randomRange(float a, float b);
