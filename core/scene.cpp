#include "core/scene.h"

#include <algorithm>

#include "core/random.h"

RollField rollField;
ShowState showState;
PictureHold pictureHold;
ShowSteering showSteering;

namespace {

// At the peak of a cut-short fade: whether the switch waits for the next picture this update.
bool waitsAtWhite(float dt) {
    if (showSteering.hurry == 0.0f || showSteering.nextPictureComing == 0 ||
        showSteering.waitedAtWhite >= hurriedWaitLimit)
        return false;
    showSteering.waitedAtWhite = showSteering.waitedAtWhite + dt;
    return true;
}

} // namespace

void resetRolls() {
    for (int i = 0; i < rollCount; ++i) {
        Roll& roll = rollField.rolls[i];
        roll.x = static_cast<float>(2 * i - 30);
        roll.y = rollSpawnHeight;
        roll.z = -50.0f;
        roll.length = rollFullLength;
        roll.speed = randomRange(100.0f, 200.0f);
        roll.alive = 1;
    }
    pictureHold.left = pictureHold.seconds;
}

void updateScene(float dt) {
    if (showSteering.paused != 0)
        return;
    const bool hurried = showSteering.hurry > 0.0f;
    if (pictureHold.left > 0.0f) {
        // Held rolls have just been placed: none is at rest, so none has its alive to clear.
        if (showState.transitionActive == 0)
            pictureHold.left = pictureHold.left - dt;
    } else {
        // The test reads length as it was at the start of the update, so the step that takes a
        // roll to 0 or below is a full one and the roll counts as at rest only from the next
        // update.
        const float rollDt = hurried ? dt * showSteering.hurry : dt;
        for (Roll& roll : rollField.rolls) {
            if (roll.length > 0.0f) {
                roll.length = roll.length - roll.speed * rollDt;
                roll.y = roll.y - (roll.speed / 10.0f) * rollDt;
            } else {
                roll.alive = 0;
            }
        }
    }

    int32_t aliveCount = 0;
    for (const Roll& roll : rollField.rolls)
        aliveCount += roll.alive;
    if (aliveCount == 0)
        showState.transitionActive = 1;

    if (showState.transitionActive != 1)
        return;
    if (showState.transitionPhase == 0) {
        // The show's own fade never starts an update at its peak: it switches there. A cut-short
        // one may wait there, or have been turned round before it was down from it.
        if (showState.fadeLevel < 1.0f)
            showState.fadeLevel = showState.fadeLevel + (hurried ? hurriedFadeRate * dt : dt);
        if (showState.fadeLevel >= 1.0f && !waitsAtWhite(dt)) {
            showState.pictureIndex = showState.pictureIndex + 1;
            if (showState.pictureIndex == pictureCount)
                showState.pictureIndex = 0;
            resetRolls();
            showState.transitionPhase = 1;
            showSteering.hurry = 0.0f;
        }
    } else {
        showState.fadeLevel = showState.fadeLevel - 2.0f * dt;
        if (showState.fadeLevel <= 0.0f) {
            showState.transitionPhase = 0;
            showState.fadeLevel = 0.0f;
            showState.transitionActive = 0;
        }
    }
}

void askForSteps(int32_t steps) {
    showSteering.stepsAsked = showSteering.stepsAsked + steps;
    showSteering.paused = 0;
}

void switchPause() {
    showSteering.paused = showSteering.paused != 0 ? 0 : 1;
}

void hurryToNextPicture() {
    pictureHold.left = 0.0f;
    if (showState.transitionActive == 1 && showState.transitionPhase == 1)
        showState.transitionPhase = 0;
    float longest = 0.0f;
    for (const Roll& roll : rollField.rolls) {
        if (roll.length > 0.0f)
            longest = std::max(longest, roll.length / roll.speed);
    }
    showSteering.hurry = std::max(1.0f, longest / hurriedRollSeconds);
    showSteering.waitedAtWhite = 0.0f;
}
