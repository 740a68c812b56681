#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/frame_loop.h"
#include "core/random.h"
#include "core/scene.h"
#include "platform/messages.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "tests/support/case_name.h"

namespace {

LResult recordProcedure(WindowHandle, uint32_t code, WParam wParam, LParam) {
    recordCall("procedure", {code, wParam});
    return 0;
}

WindowRecord testWindow{recordProcedure, nullptr, 0};
DeviceContext const testContext = reinterpret_cast<DeviceContext>(0x5A5A);

constexpr int64_t p40 = int64_t{1} << 40;

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRecording();
        frameLoop = {};
        frameClock = {};
        showState = {};
        seedRandom(1);
        resetRolls();
    }
};

std::vector<int64_t> readings() {
    std::vector<int64_t> values;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "counterNow")
            values.push_back(call.numbers[0]);
    }
    return values;
}

int framesDrawn() {
    return countCalls("drawScene");
}

// At the drawing area's 60 frames a second unless another rate is set (0 is no setting).
struct PeriodCase {
    const char* name;
    int64_t frequency;
    float frameRate;
    float ticksPerFrame;
};

const PeriodCase periodCases[] = {
    {"hz_10_000_000", 10'000'000, 0, 166'666.671875f},
    {"hz_3_579_545", 3'579'545, 0, 59'659.08203125f},
    {"hz_6_000_000", 6'000'000, 0, 100'000.0f},
    {"hz_1_000_000_000", 1'000'000'000, 0, 16'666'667.0f},
    {"set_60", 10'000'000, 60, 166'666.671875f},
    {"set_30", 10'000'000, 30, 333'333.34375f},
    {"set_24", 10'000'000, 24, 416'666.65625f},
    {"set_144", 10'000'000, 144, 69'444.4453125f},
};

struct FramePeriod : FrameLoopTest, testing::WithParamInterface<PeriodCase> {};

TEST_P(FramePeriod, KeepsItsFraction) {
    frameLoop.frameRate = GetParam().frameRate;
    recordingClock.frequency = GetParam().frequency;
    scriptMessage(1, nullptr, WM_QUIT);
    runFrameLoop(testContext);
    EXPECT_EQ(frameLoop.ticksPerFrame, GetParam().ticksPerFrame);
    EXPECT_EQ(framesDrawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FramePeriod, testing::ValuesIn(periodCases), CaseName());

// A first frame starts at frameStart; the second pass finds the counter at frameStart + later.
struct PacingCase {
    const char* name;
    int64_t frequency;
    int64_t frameStart;
    int64_t later;
    bool draws;
};

const PacingCase pacingCases[] = {
    {"one_period_at_10_mhz", 10'000'000, 1'000'000, 166'667, true},
    {"a_tick_short_at_10_mhz", 10'000'000, 1'000'000, 166'666, false},
    {"exactly_one_period_at_6_mhz", 6'000'000, 1'000'000, 100'000, true},
    {"a_tick_short_at_6_mhz", 6'000'000, 1'000'000, 99'999, false},
    // Sums in float would be held to 2^17 steps here and draw early.
    {"a_tick_short_above_2_40", 10'000'000, p40 + 1, 166'666, false},
    {"one_period_above_2_40", 10'000'000, p40 + 1, 166'667, true},
};

struct Pacing : FrameLoopTest, testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, DrawsOnceAFramePeriodHasPassed) {
    const PacingCase& c = GetParam();
    recordingClock.frequency = c.frequency;
    scriptReadings(
        {c.frameStart - 1'000, c.frameStart, c.frameStart, c.frameStart, c.frameStart + c.later});
    recordingClock.counter = c.frameStart + c.later;
    scriptMessage(3, nullptr, WM_QUIT);
    runFrameLoop(testContext);
    EXPECT_EQ(framesDrawn(), c.draws ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, Pacing, testing::ValuesIn(pacingCases), CaseName());

TEST_F(FrameLoopTest, FirstEmptyPassDrawsAtOnce) {
    for (int64_t counter : {int64_t{166'667}, int64_t{987'654'321}, p40}) {
        SCOPED_TRACE(counter);
        resetRecording();
        frameLoop = {};
        recordingClock.counter = counter;
        scriptMessage(2, nullptr, WM_QUIT);
        runFrameLoop(testContext);
        EXPECT_EQ(framesDrawn(), 1);
    }
}

TEST_F(FrameLoopTest, PassThatTakesAMessageNeverDraws) {
    recordingClock.counterStep = 10'000'000; // every pass is overdue
    for (int pass = 1; pass <= 3; ++pass)
        scriptMessage(pass, &testWindow, WM_KEYDOWN, VK_SPACE);
    scriptMessage(4, nullptr, WM_QUIT);
    runFrameLoop(testContext);
    EXPECT_EQ(framesDrawn(), 0);
    EXPECT_EQ(countCalls("procedure"), 3);
    EXPECT_EQ(countCalls("counterNow"), 1); // clockStart's only
}

// Frame, message, frame, quit: each frame reads the counter three times, advances the scene by
// the seconds up to the third reading, draws the advanced scene, then presents it.
TEST_F(FrameLoopTest, FrameAdvancesDrawsAndPresentsInOrder) {
    recordingClock.counter = 1'000'000;
    recordingClock.counterStep = 100'000;
    scriptMessage(2, &testWindow, WM_KEYDOWN, 'A');
    scriptMessage(4, nullptr, WM_QUIT);
    const float speed = rollField.rolls[0].speed;

    runFrameLoop(testContext);

    const std::vector<std::string> frame{"counterNow", "counterNow", "counterNow", "drawScene",
                                         "swapBuffers"};
    std::vector<std::string> expected{"counterNow"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("procedure");
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(recordedCallNames(), expected);
    EXPECT_EQ(readings(), (std::vector<int64_t>{1'000'000, 1'100'000, 1'200'000, 1'300'000,
                                                1'400'000, 1'500'000, 1'600'000}));
    EXPECT_EQ(frameLoop.lastFrameTicks, 1'500'000); // the fresh reading, not the pacing one
    EXPECT_EQ(frameClock.lastReading, 1'600'000.0f);

    // Both frames tick 300,000 ticks: from the start reading, then from the first tick.
    const float dt = 0.03f;
    float length = 720.0f;
    std::vector<int64_t> drawnLengths, presented;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "drawScene")
            drawnLengths.push_back(call.numbers[0]);
        if (call.name == "swapBuffers")
            presented.push_back(call.numbers[0]);
    }
    std::vector<int64_t> expectedLengths;
    for (int f = 0; f < 2; ++f) {
        length = length - speed * dt;
        expectedLengths.push_back(std::bit_cast<uint32_t>(length));
    }
    EXPECT_EQ(drawnLengths, expectedLengths);
    EXPECT_EQ(presented, std::vector<int64_t>(2, recordedHandle(testContext)));
}

// Each frame is drawn for the back buffer the backend says it has, and presented as changed where
// the drawing says it changed.
TEST_F(FrameLoopTest, DrawsForTheBackBuffersAgeAndPresentsWhatChanged) {
    recordingBackBufferAge = 3;
    recordingClock.counter = 1'000'000;
    scriptMessage(2, nullptr, WM_QUIT);
    runFrameLoop(testContext);
    ASSERT_EQ(framesDrawn(), 1);
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "drawScene") {
            EXPECT_EQ(call.numbers[1], 3);
        }
        if (call.name == "swapBuffers") {
            EXPECT_EQ(call.numbers, (std::vector<int64_t>{recordedHandle(testContext), 1, 0}));
        }
    }
}

// The quit message as the window procedure posts it (to the window) and as postQuitMessage does
// (to no window): dispatched, and the loop stops before taking anything else.
TEST_F(FrameLoopTest, QuitEndsTheLoopAfterItsPass) {
    for (WindowHandle window : {&testWindow, static_cast<WindowHandle>(nullptr)}) {
        SCOPED_TRACE(window == nullptr ? "to no window" : "to the window");
        resetRecording();
        frameLoop = {};
        recordingClock.counterStep = 10'000'000;
        scriptMessage(2, window, WM_QUIT);
        scriptMessage(3, &testWindow, WM_KEYDOWN, VK_ESCAPE);
        runFrameLoop(testContext);
        EXPECT_EQ(framesDrawn(), 1);
        EXPECT_EQ(pumpCount, 2);
        EXPECT_EQ(recordedCalls.back().name, window == nullptr ? "swapBuffers" : "procedure");
        EXPECT_EQ(countCalls("procedure"), window == nullptr ? 0 : 1);
    }
}

// Told to wait, a pass that finds the queue empty and no frame due waits until the first reading
// the pacing test lets draw, and nothing else changes: the same passes draw, from the same
// readings. Told nothing, the loop polls, unless its frames cannot be seen (here from the third
// pass on): then it waits too, and the frame due after the wait advances the scene but is
// neither drawn nor presented. A message is served before any wait.
TEST_F(FrameLoopTest, WaitsBetweenFramesWhenToldToOrUnseen) {
    const std::vector<std::string> frame{"counterNow", "counterNow", "counterNow", "drawScene",
                                         "swapBuffers"};
    const struct {
        const char* name;
        bool waits;
        bool hidden;
    } cases[] = {
        {"waiting", true, false},
        {"polling", false, false},
        {"polling, unseen", false, true},
        {"waiting, unseen", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetRecording();
        frameLoop = {};
        frameLoop.waitsBetweenFrames = c.waits;
        if (c.hidden)
            recordingVisibility = {3, 5};
        recordingClock.counter = 1'000'000;
        scriptMessage(2, &testWindow, WM_KEYDOWN, 'A');
        scriptMessage(5, nullptr, WM_QUIT);

        runFrameLoop(testContext);

        const bool waits = c.waits || c.hidden;
        std::vector<std::string> expected{"counterNow"};
        expected.insert(expected.end(), frame.begin(), frame.end());
        expected.push_back("procedure");
        expected.push_back("counterNow");
        if (waits) {
            expected.push_back("waitEventsUntil");
            expected.insert(expected.end(), frame.begin(), frame.end() - (c.hidden ? 2 : 0));
        } else {
            // The counter stands still here: without a wait no time passes.
            expected.push_back("counterNow");
        }
        EXPECT_EQ(recordedCallNames(), expected);
        if (waits) {
            // 1,000,000 + 166,666.671875 ticks, to the next whole tick.
            EXPECT_EQ(countCalls("waitEventsUntil"), 1);
            for (const RecordedCall& call : recordedCalls) {
                if (call.name == "waitEventsUntil") {
                    EXPECT_EQ(call.numbers, (std::vector<int64_t>{1'166'667}));
                }
            }
            EXPECT_EQ(frameLoop.lastFrameTicks, 1'166'667);
        }
    }
}

// Frames nobody sees are not drawn, but the scene goes on as if they were: once the frames can
// be seen again, the frame drawn is the one that would have been drawn there.
TEST_F(FrameLoopTest, UnseenFramesAdvanceTheSceneWithoutDrawing) {
    recordingClock.counter = 1'000'000;
    recordingClock.counterStep = 200'000; // every pass is overdue, every dt 0.06 s
    recordingVisibility = {2, 4};
    scriptMessage(5, nullptr, WM_QUIT);
    const float speed = rollField.rolls[0].speed;

    runFrameLoop(testContext);

    float length = 720.0f;
    std::vector<int64_t> expectedLengths;
    for (int update = 1; update <= 4; ++update) {
        length = length - speed * 0.06f;
        if (update == 1 || update == 4)
            expectedLengths.push_back(std::bit_cast<uint32_t>(length));
    }
    std::vector<int64_t> drawnLengths;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "drawScene")
            drawnLengths.push_back(call.numbers[0]);
    }
    EXPECT_EQ(drawnLengths, expectedLengths);
    EXPECT_EQ(countCalls("swapBuffers"), 2);
    EXPECT_EQ(countCalls("waitEventsUntil"), 0);
    EXPECT_EQ(readings().size(), 1 + 4 * 3u);
}

LResult pauseProcedure(WindowHandle, uint32_t code, WParam wParam, LParam) {
    if (code == WM_KEYDOWN && wParam == VK_SPACE)
        switchPause();
    if (code == WM_PAINT)
        showSteering.drawAgain = 1;
    return 0;
}

WindowRecord pausedWindow{pauseProcedure, nullptr, 0};

// Paused, the loop draws and presents nothing and waits between frames instead of polling, but
// where the window asks to be drawn again, once, the scene as it stands; its frames still pass,
// so that the first frame after the pause advances the scene by a frame's time, not by the
// pause's.
TEST_F(FrameLoopTest, APausedSceneIsNotDrawnAndGoesOnFromAFramesTime) {
    recordingClock.counter = 1'000'000;
    recordingClock.counterStep = 20'000; // 2 ms a reading
    scriptMessage(2, &pausedWindow, WM_KEYDOWN, VK_SPACE);
    scriptMessage(30, &pausedWindow, WM_PAINT);
    scriptMessage(60, &pausedWindow, WM_KEYDOWN, VK_SPACE);
    scriptMessage(80, nullptr, WM_QUIT);
    const float speed = rollField.rolls[0].speed;

    runFrameLoop(testContext);

    std::vector<float> drawnLengths;
    int waitsWhilePaused = 0;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "drawScene")
            drawnLengths.push_back(std::bit_cast<float>(uint32_t(call.numbers[0])));
        waitsWhilePaused += call.name == "waitEventsUntil" && drawnLengths.size() < 3;
    }
    // The first frame; in the pause of some 30 frames' time, each waited for, the one drawn
    // again; then the frames after it, the first a frame's time on from the last before the
    // pause (and the few readings of a pass or two).
    ASSERT_GE(drawnLengths.size(), 3u);
    EXPECT_EQ(countCalls("swapBuffers"), int(drawnLengths.size()));
    EXPECT_GE(waitsWhilePaused, 25);
    EXPECT_EQ(drawnLengths[1], drawnLengths[0]);
    const float frame = 166'667.0f / 10'000'000.0f;
    EXPECT_LE(drawnLengths[2], drawnLengths[1] - speed * frame);
    EXPECT_GE(drawnLengths[2], drawnLengths[1] - speed * (frame + 0.01f));
    showSteering = {};
}

} // namespace
