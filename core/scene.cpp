#include "core/scene.h"

#include "core/random.h"

RollField rollField;
ShowState showState;
PictureHold pictureHold;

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
    if (pictureHold.left > 0.0f) {
        // Held rolls have just been placed: none is at rest, so none has its alive to clear.
        if (showState.transitionActive == 0)
            pictureHold.left = pictureHold.left - dt;
    } else {
        // The test reads length as it was at the start of the update, so the step that takes a
        // roll to 0 or below is a full one and the roll counts as at rest only from the next
        // update.
        for (Roll& roll : rollField.rolls) {
            if (roll.length > 0.0f) {
                roll.length = roll.length - roll.speed * dt;
                roll.y = roll.y - (roll.speed / 10.0f) * dt;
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
        showState.fadeLevel = showState.fadeLevel + dt;
        if (showState.fadeLevel >= 1.0f) {
            showState.pictureIndex = showState.pictureIndex + 1;
            if (showState.pictureIndex == pictureCount)
                showState.pictureIndex = 0;
            resetRolls();
            showState.transitionPhase = 1;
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
