#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/scene.h"
#include "tests/support/case_name.h"

namespace {

// Not exact in a float, so sums of it drift a little; the update counts and tolerances below take
// that in.
constexpr float sixtieth = 1.0f / 60.0f;

// A show just placed, with the state at process start otherwise.
void startShow(uint32_t seed = 0) {
    showState = {};
    showSteering = {};
    rollField = {};
    seedRandom(seed);
    resetRolls();
}

// Every roll at rest (alive already 0), as right before a fade starts.
void restAllRolls() {
    for (Roll& roll : rollField.rolls) {
        roll.length = -1.0f;
        roll.alive = 0;
    }
}

} // namespace

TEST(Rolls, ResetPlacesAllRollsAndDrawsOneSpeedEach) {
    startShow(0);
    for (int i = 0; i < rollCount; ++i) {
        const Roll& roll = rollField.rolls[i];
        EXPECT_EQ(roll.x, static_cast<float>(2 * i - 30));
        EXPECT_EQ(roll.y, 49.0f);
        EXPECT_EQ(roll.z, -50.0f);
        EXPECT_EQ(roll.length, 720.0f);
        EXPECT_GE(roll.speed, 100.0f);
        EXPECT_LE(roll.speed, 200.0f);
        EXPECT_EQ(roll.alive, 1);
    }
    EXPECT_EQ(rollField.rolls[15].x, 0.0f);
    EXPECT_EQ(rollField.rolls[0].speed, 100.0579833984375f); // the first step from state 0

    // Draws once per roll from the same seed: ending in the same state shows that a reset takes
    // one number for each roll and no more.
    seedRandom(0);
    for (int i = 0; i < rollCount; ++i)
        nextRandom();
    const uint32_t after31 = randomState;
    startShow(0);
    EXPECT_EQ(randomState, after31);
}

TEST(Rolls, ResetLeavesTheShowStateAlone) {
    showState = {3, 1.25f, 1, 0};
    seedRandom(7);
    resetRolls();
    EXPECT_EQ(showState.pictureIndex, 3);
    EXPECT_EQ(showState.fadeLevel, 1.25f);
    EXPECT_EQ(showState.transitionActive, 1);
    EXPECT_EQ(showState.transitionPhase, 0);
}

TEST(Rolls, LastStepIsFullAndRestComesOneUpdateLater) {
    startShow();
    Roll& roll = rollField.rolls[4];
    roll.length = 0.5f;
    roll.speed = 120.0f;
    const float y = roll.y;
    // The step takes 120 x 0.025 = 3 from the length, so 0.5 becomes -2.5 and is not cut off at 0.
    // The roll still counts as alive, since the check for rest comes before the step.
    updateScene(0.025f);
    EXPECT_FLOAT_EQ(roll.length, -2.5f);
    EXPECT_EQ(roll.y, y - 12.0f * 0.025f); // speed / 10 x dt: down by 0.3
    EXPECT_EQ(roll.alive, 1);
    const float restingY = roll.y;
    updateScene(0.025f);
    EXPECT_EQ(roll.alive, 0);
    EXPECT_EQ(roll.y, restingY);
    EXPECT_FLOAT_EQ(roll.length, -2.5f);
}

TEST(Rolls, ExactlyZeroLengthCountsAsAtRest) {
    startShow();
    rollField.rolls[9].length = 0.0f;
    updateScene(0.01f);
    EXPECT_EQ(rollField.rolls[9].alive, 0);
    EXPECT_EQ(rollField.rolls[9].length, 0.0f);
    EXPECT_EQ(rollField.rolls[9].y, 49.0f);
}

// At speed 100 a length of 720 lasts 432 steps, and the roll ends near 49 - 72 = -23. At speed 200
// exact arithmetic would give 216 steps, but rounding leaves a little length over, so a 217th full
// step lowers it by another 20 / 60 = 0.3333.
TEST(Rolls, RestingHeightsAtSixtyUpdatesASecond) {
    struct Case {
        float speed;
        float restingY;
        float tolerance;
    };
    for (const Case c : {Case{100.0f, -23.00006f, 1e-4f}, Case{200.0f, -23.3333f, 1e-3f}}) {
        startShow();
        for (Roll& roll : rollField.rolls)
            roll.speed = c.speed;
        while (rollField.rolls[0].alive == 1)
            updateScene(sixtieth);
        EXPECT_NEAR(rollField.rolls[0].y, c.restingY, c.tolerance) << c.speed;
    }
}

TEST(Rolls, UpdateWithZeroSecondsOnlyMarksRollsAtRest) {
    startShow();
    rollField.rolls[0].length = -0.5f;
    const RollField before = rollField;
    updateScene(0.0f);
    EXPECT_EQ(rollField.rolls[0].alive, 0);
    for (int i = 1; i < rollCount; ++i) {
        EXPECT_EQ(rollField.rolls[i].length, before.rolls[i].length);
        EXPECT_EQ(rollField.rolls[i].y, before.rolls[i].y);
    }
    EXPECT_EQ(showState.transitionActive, 0);
    EXPECT_EQ(showState.fadeLevel, 0.0f);
}

TEST(Cycle, ZeroSecondsCanStartTheFadeAtLevelZero) {
    startShow();
    restAllRolls();
    updateScene(0.0f);
    EXPECT_EQ(showState.transitionActive, 1);
    EXPECT_EQ(showState.transitionPhase, 0);
    EXPECT_EQ(showState.fadeLevel, 0.0f);
}

TEST(Cycle, FadeStartsTheUpdateAfterTheLastRollStops) {
    startShow();
    for (Roll& roll : rollField.rolls) {
        roll.length = 1.0f;
        roll.speed = 120.0f;
    }
    updateScene(0.025f); // every roll takes its last step
    EXPECT_EQ(showState.transitionActive, 0);
    updateScene(0.025f); // every roll found at rest
    // The update that starts the fade also takes its first step, so the level is already dt.
    EXPECT_EQ(showState.transitionActive, 1);
    EXPECT_EQ(showState.fadeLevel, 0.025f);
}

TEST(Cycle, FadeAtSixtyUpdatesASecond) {
    startShow();
    restAllRolls();
    int updates = 0;
    while (showState.transitionPhase == 0) {
        updateScene(sixtieth);
        ++updates;
        // Sixty rounded steps add up to just under 1, so the switch needs a 61st.
        if (updates == 60) {
            EXPECT_EQ(showState.fadeLevel, 0.9999997f);
        }
    }
    EXPECT_EQ(updates, 61);
    EXPECT_EQ(showState.fadeLevel, 1.0166664f); // kept, not set back to 1
    EXPECT_EQ(showState.pictureIndex, 1);
    EXPECT_EQ(rollField.rolls[30].length, 720.0f); // new rolls in place under full white
    EXPECT_EQ(rollField.rolls[30].alive, 1);

    // Each update back takes off 2 / 60: 1.0166664 / 0.0333333 is about 30.5, so the 31st passes 0
    // and the level ends at exactly 0.
    int back = 0;
    while (showState.transitionActive == 1) {
        updateScene(sixtieth);
        ++back;
    }
    EXPECT_EQ(back, 31);
    EXPECT_EQ(showState.fadeLevel, 0.0f);
    EXPECT_EQ(showState.transitionPhase, 0);
    // The new rolls fell during the fade back.
    EXPECT_LT(rollField.rolls[30].length, 720.0f);
}

TEST(Cycle, ExactBoundariesSwitchAndEnd) {
    startShow();
    restAllRolls();
    // 0.75, 0.5 and 0.25 are exact in binary, so both sums land on their limits without rounding.
    showState = {2, 0.75f, 1, 0};
    updateScene(0.25f); // exactly 1.0
    EXPECT_EQ(showState.fadeLevel, 1.0f);
    EXPECT_EQ(showState.pictureIndex, 3);
    EXPECT_EQ(showState.transitionPhase, 1);

    showState.fadeLevel = 0.5f;
    updateScene(0.25f); // exactly 0
    EXPECT_EQ(showState.transitionActive, 0);
    EXPECT_EQ(showState.transitionPhase, 0);
    EXPECT_EQ(showState.fadeLevel, 0.0f);
}

TEST(Cycle, LastPictureWrapsToTheFirst) {
    startShow();
    restAllRolls();
    showState = {4, 0.9f, 1, 0};
    updateScene(0.2f);
    EXPECT_EQ(showState.pictureIndex, 0);
}

TEST(Cycle, StallOfSeveralSeconds) {
    startShow();
    updateScene(8.0f); // every roll from 720 to far below 0 in one step
    for (const Roll& roll : rollField.rolls)
        EXPECT_LE(roll.length, 720.0f - 100.0f * 8.0f);
    updateScene(0.0f); // all found at rest, the fade starts
    updateScene(4.0f); // one step far above 1
    EXPECT_EQ(showState.fadeLevel, 4.0f);
    EXPECT_EQ(showState.transitionPhase, 1);
    // The fade back lasts half the peak in seconds: 2 s at 60 updates a second.
    int back = 0;
    while (showState.transitionActive == 1) {
        updateScene(sixtieth);
        ++back;
    }
    EXPECT_NEAR(back, 120, 1);
}

TEST(Cycle, PicturesComeInOrderAndWrap) {
    startShow(12345);
    std::vector<int32_t> taken{showState.pictureIndex};
    // The bound of 60 simulated seconds ends the loop if the pictures stop changing. A picture
    // lasts at most about 7.2 s of falling and 1 s of fade, so five changes take about 41 s.
    for (int update = 0; update < 60 * 60 && taken.size() < 6; ++update) {
        updateScene(sixtieth);
        if (showState.pictureIndex != taken.back())
            taken.push_back(showState.pictureIndex);
    }
    EXPECT_EQ(taken, (std::vector<int32_t>{0, 1, 2, 3, 4, 0}));
}

namespace {

// The top edge of the view at the rolls' depth: the scene's 45 degrees vertical, the rolls 50
// units in front of the eye.
const float viewTop = 50.0f * std::tan(22.5f * 3.14159265f / 180.0f);

// Whether a roll reaches into the view: its spiral, 5 units about its axis at the most, below
// the top edge.
bool aRollInView() {
    for (const Roll& roll : rollField.rolls) {
        if (roll.y - 5.0f < viewTop)
            return true;
    }
    return false;
}

bool rollsAtTheirStart() {
    for (const Roll& roll : rollField.rolls) {
        if (roll.y != rollSpawnHeight || roll.length != rollFullLength)
            return false;
    }
    return true;
}

// The picture in view with nothing over it: no fade, no roll over its top edge.
bool pictureClear() {
    return showState.transitionActive == 0 && !aRollInView();
}

class HeldShow : public testing::Test {
  protected:
    void TearDown() override {
        pictureHold = {};
    }
};

} // namespace

TEST_F(HeldShow, EachPictureStandsClearForTheHoldThenItsRollsFall) {
    pictureHold.seconds = 6.0f;
    startShow(99);
    // Four pictures at 60 updates a second: the first from the show's start, the others from the
    // end of the fade that brings them.
    for (int picture = 0; picture < 4; ++picture) {
        SCOPED_TRACE(picture);
        const int32_t index = showState.pictureIndex;
        int still = 0, clear = 0;
        while (pictureClear() && clear < 60 * 60) {
            still += rollsAtTheirStart();
            ++clear;
            updateScene(sixtieth);
        }
        // The rolls wait at their start through the hold, then fall into the view at their own
        // speed as the show's do.
        EXPECT_GE(still, 6 * 60);
        EXPECT_LE(still, 6 * 60 + 2);
        EXPECT_GT(clear, still);
        EXPECT_LE(clear, still + 90);
        for (int update = 0; update < 60 * 60 && showState.pictureIndex == index; ++update)
            updateScene(sixtieth);
        // Placed under full white, the new rolls stay where they are while the fade goes back.
        while (showState.transitionActive == 1) {
            EXPECT_TRUE(rollsAtTheirStart());
            updateScene(sixtieth);
        }
    }
}

TEST_F(HeldShow, OnceTheRollsFallTheCycleIsTheShowsOwn) {
    // The show without a hold, and the same show held: once its rolls fall, the held one goes
    // through the same states, update for update, its fade to white and the switch to the next
    // picture with its rolls placed again included.
    startShow(4242);
    std::vector<std::pair<RollField, ShowState>> unheld;
    while (showState.pictureIndex == 0) {
        unheld.emplace_back(rollField, showState);
        updateScene(sixtieth);
    }
    unheld.emplace_back(rollField, showState);
    pictureHold.seconds = 2.5f;
    startShow(4242);
    for (int update = 0; update < 60 * 60 && pictureHold.left > 0.0f; ++update)
        updateScene(sixtieth);
    // The update that ended the hold moved nothing; the next is the unheld show's first.
    for (size_t update = 0; update < unheld.size(); ++update) {
        if (update > 0)
            updateScene(sixtieth);
        ASSERT_EQ(std::memcmp(&rollField, &unheld[update].first, sizeof rollField), 0) << update;
        ASSERT_EQ(std::memcmp(&showState, &unheld[update].second, sizeof showState), 0) << update;
    }
    EXPECT_GT(unheld.size(), size_t(7 * 60));
    EXPECT_EQ(showState.pictureIndex, 1);
}

TEST_F(HeldShow, AHoldFromPlacingToItsEnd) {
    pictureHold.seconds = 0.5f;
    startShow();
    EXPECT_EQ(pictureHold.left, 0.5f);
    updateScene(0.25f);
    EXPECT_EQ(pictureHold.left, 0.25f);
    EXPECT_TRUE(rollsAtTheirStart());
    // A stall longer than what is left ends it; the rolls move from the next update on.
    updateScene(3.0f);
    EXPECT_LE(pictureHold.left, 0.0f);
    EXPECT_TRUE(rollsAtTheirStart());
    updateScene(0.25f);
    EXPECT_FALSE(rollsAtTheirStart());
    // Placed again, they are held again.
    resetRolls();
    EXPECT_EQ(pictureHold.left, 0.5f);
}

namespace {

class SteeredShow : public testing::Test {
  protected:
    void TearDown() override {
        pictureHold = {};
        showSteering = {};
    }
};

// Where a step may find the show, reached from its start at 60 updates a second.
struct SteerCase {
    const char* name;
    float hold;
    bool (*reached)(); // true at the update that brings the show there
};

const SteerCase steerCases[] = {
    {"held", 5.0f, [] { return pictureHold.left < 3.0f; }},
    {"falling", 0.0f, [] { return rollField.rolls[0].length < 400.0f; }},
    {"fading_to_white", 0.0f,
     [] { return showState.transitionActive == 1 && showState.fadeLevel > 0.4f; }},
    {"fading_back", 0.0f, [] { return showState.transitionPhase == 1; }},
    {"fading_back_held", 5.0f,
     [] { return showState.transitionPhase == 1 && showState.fadeLevel < 0.6f; }},
};

struct CutShort : SteeredShow, testing::WithParamInterface<SteerCase> {};

} // namespace

// From anywhere in the cycle, the next picture is in place within 0.6 s of the scene's time, at
// the fade's peak as ever, the way there smooth: the white rises at most 4 x dt an update, never
// falls, and no roll rises into the view again before the switch; then the fade back is the
// show's own and the new picture is held as any is.
TEST_P(CutShort, TheNextPictureComesWithinASecondWithoutAJump) {
    const SteerCase& c = GetParam();
    pictureHold.seconds = c.hold;
    startShow(77);
    for (int update = 0; update < 60 * 60 && !c.reached(); ++update)
        updateScene(sixtieth);
    ASSERT_TRUE(c.reached());
    const int32_t next = (showState.pictureIndex + 1) % pictureCount;
    hurryToNextPicture();
    int updates = 0;
    while (showState.pictureIndex != next && updates < 60 * 60) {
        const ShowState before = showState;
        const RollField rolls = rollField;
        updateScene(sixtieth);
        ++updates;
        if (showState.pictureIndex != next) {
            EXPECT_GE(showState.fadeLevel, before.fadeLevel) << updates;
            for (int i = 0; i < rollCount; ++i)
                EXPECT_LE(rollField.rolls[i].y, rolls.rolls[i].y) << updates;
        }
        EXPECT_LE(showState.fadeLevel - before.fadeLevel, hurriedFadeRate * sixtieth + 1e-6f)
            << updates;
    }
    EXPECT_LE(updates, 36);
    EXPECT_GE(showState.fadeLevel, 1.0f);
    EXPECT_EQ(showSteering.hurry, 0.0f);
    while (showState.transitionActive == 1) {
        const float before = showState.fadeLevel;
        updateScene(sixtieth);
        if (showState.transitionActive == 1) {
            EXPECT_EQ(showState.fadeLevel, before - 2.0f * sixtieth);
        }
    }
    EXPECT_EQ(pictureHold.left, c.hold);
}

INSTANTIATE_TEST_SUITE_P(Steering, CutShort, testing::ValuesIn(steerCases), CaseName());

// A cut-short switch waits at full white while the next picture is on its way, the white
// standing, and switches in the update that finds it in its slot; or, where it does not come,
// once it has waited hurriedWaitLimit.
TEST_F(SteeredShow, ACutShortSwitchWaitsAtWhiteForItsPicture) {
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "it comes" : "it does not come");
        startShow(5);
        showSteering.nextPictureComing = 1;
        hurryToNextPicture();
        int updates = 0;
        while (showState.fadeLevel < 1.0f && updates < 60 * 60) {
            updateScene(sixtieth);
            ++updates;
        }
        const float peak = showState.fadeLevel;
        for (int update = 0; update < (comes ? 90 : int(60 * hurriedWaitLimit) - 2); ++update) {
            updateScene(sixtieth);
            ASSERT_EQ(showState.pictureIndex, 0) << update;
            ASSERT_EQ(showState.fadeLevel, peak);
        }
        if (comes)
            showSteering.nextPictureComing = 0;
        for (int update = 0; update < 3 && showState.pictureIndex == 0; ++update)
            updateScene(sixtieth);
        EXPECT_EQ(showState.pictureIndex, 1);
        EXPECT_EQ(showState.fadeLevel, peak);
    }
}

// Paused, the scene stands whatever time passes, and goes on from where it stood; a step asked
// for ends a pause.
TEST_F(SteeredShow, APausedSceneStandsAndGoesOnFromWhereItStood) {
    startShow(11);
    for (int update = 0; update < 100; ++update)
        updateScene(sixtieth);
    const RollField rolls = rollField;
    const ShowState show = showState;
    switchPause();
    for (const float dt : {sixtieth, 0.5f, 30.0f, 0.0f})
        updateScene(dt);
    EXPECT_EQ(std::memcmp(&rollField, &rolls, sizeof rollField), 0);
    EXPECT_EQ(std::memcmp(&showState, &show, sizeof showState), 0);
    switchPause();
    updateScene(sixtieth);
    EXPECT_EQ(rollField.rolls[0].length, rolls.rolls[0].length - rolls.rolls[0].speed * sixtieth);

    switchPause();
    askForSteps(1);
    askForSteps(-1);
    askForSteps(-1);
    EXPECT_EQ(showSteering.paused, 0);
    EXPECT_EQ(showSteering.stepsAsked, -1);
}
