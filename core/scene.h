#pragma once

#include <cstdint>

// One ribbon roll. Every animated value is a 32-bit float and is compared as stored.
struct Roll {
    float x;       // axis across the screen, 2i - 30; never changes
    float y;       // axis height: 49 at spawn, falls a tenth of what length loses
    float z;       // -50, never changes
    float length;  // still rolled up, in one-degree spiral steps: 720 at spawn, may end below 0
    float speed;   // length lost per second, from [100, 200]
    int32_t alive; // 1 from spawn, 0 from the first update that finds length at or below 0
};

inline constexpr int rollCount = 31;

struct RollField {
    Roll rolls[rollCount];
};

// The show cycle: rolling, fading to white, fading back with the next picture.
struct ShowState {
    int32_t pictureIndex;     // 0 to 4, the background's slot
    float fadeLevel;          // white overlay opacity; not clamped, above 1 reads as opaque
    int32_t transitionActive; // 1 while a white fade runs
    int32_t transitionPhase;  // 0 fading to white, 1 fading back
};

extern RollField rollField;
extern ShowState showState;

// Puts all rolls at their start; one generator step per roll, in index order.
void resetRolls();
// Advances the rolls and the show cycle by dt seconds (not negative).
void updateScene(float dt);
