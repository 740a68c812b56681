#pragma once

#include <cstdint>

#include "core/pictures.h"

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

// Where every roll starts: its axis at this height, this much of it rolled up (two turns of
// one-degree steps).
inline constexpr float rollSpawnHeight = 49.0f;
inline constexpr float rollFullLength = 720.0f;

// The height of a roll's axis once it is down to `length`: it falls a tenth of what its length
// loses. For setting up a roll at a chosen length; updateScene moves the two together itself.
inline float rollHeightAt(float length) {
    return rollSpawnHeight - (rollFullLength - length) / 10;
}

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

// How long each picture stands clear before its rolls start to fall: rolls just placed wait at
// their start, above the view, while the fade back runs and then for `seconds` more. With
// `seconds` 0 they fall at once, and the cycle is the show's own.
struct PictureHold {
    float seconds; // set before the rolls are first placed
    float left;    // of the hold under way, counted once the fade back is over; 0 while they fall
};

// A photo show steered by its keys: steps through the photos, the cycle cut short to its next
// picture, and a pause. The keys ask (askForSteps, switchPause); whoever fills the slots takes
// the steps, makes the next slot hold the photo they lead to and cuts the cycle short
// (hurryToNextPicture). All zero, the cycle is the show's own.
struct ShowSteering {
    int32_t paused;     // 1 while the scene stands still: updateScene changes nothing
    int32_t stepsAsked; // photos forward (above 0) or back (below 0) asked for, not yet taken
    // While the cycle is cut short, until it switches to the next picture: how many times faster
    // than their own the rolls fall. 0 otherwise.
    float hurry;
    // Set by whoever fills the slots: 1 while the picture the show goes to next is still on its
    // way to its slot. A cut-short switch waits for it at full white, for a while.
    int32_t nextPictureComing;
    float waitedAtWhite; // by the cut-short switch so far, in seconds
    // Set by the window's procedure where a part of the window was seen again: the frame loop
    // draws its next frame even while the scene is paused.
    int32_t drawAgain;
};

// A cut-short cycle: every roll comes to rest within this many seconds, then the fade to white
// rises this many times as fast as the show's own; its switch waits at most this long at white
// for the next picture. The fade back is the show's own.
inline constexpr float hurriedRollSeconds = 0.3f;
inline constexpr float hurriedFadeRate = 4.0f;
inline constexpr float hurriedWaitLimit = 5.0f;

extern RollField rollField;
extern ShowState showState;
extern PictureHold pictureHold;
extern ShowSteering showSteering;

// Puts all rolls at their start, held there for pictureHold.seconds; one generator step per roll,
// in index order.
void resetRolls();
// Advances the rolls and the show cycle by dt seconds (not negative); nothing while paused.
void updateScene(float dt);

// The keys ask for `steps` photos forward, or back where it is below 0; a pause ends.
void askForSteps(int32_t steps);
// Pauses the scene where it is, or lets it go on from there.
void switchPause();
// Cuts the cycle short to its next picture, from wherever it is, without a jump: a hold ends,
// the rolls fall the rest of their way within hurriedRollSeconds, the fade to white (turned
// round where it was fading back) rises at hurriedFadeRate, and the switch comes at its peak
// as ever, once the next picture is in its slot (nextPictureComing 0), or hurriedWaitLimit
// later; then the fade back.
void hurryToNextPicture();
