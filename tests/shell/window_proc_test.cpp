#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/display_config.h"
#include "core/scene.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/recording/display.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "platform/window.h"
#include "shell/window_proc.h"
#include "tests/support/case_name.h"

namespace {

WindowRecord window{windowProc, nullptr, 0};

struct WindowProcTest : testing::Test {
    void SetUp() override {
        resetRecording();
        resetRecordingDisplay();
    }
};

std::vector<uint32_t> takeAllCodes() {
    std::vector<uint32_t> codes;
    Message message;
    while (takeMessage(message)) {
        EXPECT_EQ(message.window, &window);
        EXPECT_EQ(message.wParam, 0u);
        codes.push_back(message.code);
    }
    return codes;
}

const std::vector<uint32_t> quit{WM_QUIT};
const std::vector<uint32_t> close{WM_CLOSE};
const std::vector<uint32_t> none{};

struct WindowProcCase {
    const char* name;
    uint32_t message;
    WParam wParam;
    LResult result;
    const std::vector<uint32_t>& posted;
    int blankingAllowed; // the default handling of a blanking command was reached
};

const WindowProcCase windowProcCases[] = {
    {"Close", WM_CLOSE, 0, 0, quit, 0},
    {"CloseWithWParam", WM_CLOSE, 7, 0, quit, 0},
    {"Escape", WM_KEYDOWN, VK_ESCAPE, 0, close, 0},
    {"KeyA", WM_KEYDOWN, 'A', 0, none, 0},
    {"Return", WM_KEYDOWN, VK_RETURN, 0, none, 0},
    {"KeyZero", WM_KEYDOWN, 0, 0, none, 0},
    {"Key255", WM_KEYDOWN, 255, 0, none, 0},
    // Above 255 the key goes to the default handling, even with Escape in its low byte.
    {"EscapeAbove255", WM_KEYDOWN, 0x100 | VK_ESCAPE, 0, none, 0},
    {"KeyAllBits", WM_KEYDOWN, 0xFFFFFFFF, 0, none, 0},
    {"ScreenSave", WM_SYSCOMMAND, SC_SCREENSAVE, 0, none, 0},
    {"ScreenSaveLowBit", WM_SYSCOMMAND, SC_SCREENSAVE | 0x1, 0, none, 0},
    {"ScreenSaveLowBits", WM_SYSCOMMAND, SC_SCREENSAVE | 0xF, 0, none, 0},
    {"MonitorPower", WM_SYSCOMMAND, SC_MONITORPOWER, 0, none, 0},
    {"MonitorPowerOff", WM_SYSCOMMAND, SC_MONITORPOWER | 0x2, 0, none, 0},
    {"MonitorPowerLowBits", WM_SYSCOMMAND, SC_MONITORPOWER | 0xF, 0, none, 0},
    // The system menu's close: the default handling sends WM_CLOSE, which queues WM_QUIT.
    {"SystemClose", WM_SYSCOMMAND, SC_CLOSE, 0, quit, 0},
    {"SystemCloseLowBits", WM_SYSCOMMAND, SC_CLOSE | 0x3, 0, quit, 0},
    {"Minimize", WM_SYSCOMMAND, SC_MINIMIZE, 0, none, 0},
    {"Null", WM_NULL, 0, 0, none, 0},
    {"Command", WM_COMMAND, 0, 0, none, 0},
};

struct WindowProcAnswers : WindowProcTest, testing::WithParamInterface<WindowProcCase> {};

TEST_P(WindowProcAnswers, AsItsTableSays) {
    const WindowProcCase& c = GetParam();
    EXPECT_EQ(windowProc(&window, c.message, c.wParam, 0), c.result);
    EXPECT_EQ(takeAllCodes(), c.posted);
    EXPECT_EQ(countCalls("allowScreenBlanking"), c.blankingAllowed);
    // A close never destroys the display window.
    EXPECT_EQ(countCalls("destroyWindow"), 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowProcAnswers, testing::ValuesIn(windowProcCases),
                         CaseName());

TEST_F(WindowProcTest, RefusesEveryPowerBroadcast) {
    std::vector<WParam> events;
    for (WParam event = 0; event <= 0x12; ++event)
        events.push_back(event);
    events.insert(events.end(), {0x8013, 0xFFFF, 0x10000, 0xFFFFFFFF});
    for (WParam event : events) {
        SCOPED_TRACE(event);
        EXPECT_EQ(windowProc(&window, WM_POWERBROADCAST, event, 0), BROADCAST_QUERY_DENY);
        EXPECT_TRUE(takeAllCodes().empty());
    }
}

TEST_F(WindowProcTest, ANewSizeIsWhatTheFramesFitUnlessTheWindowIsMinimised) {
    const struct {
        LParam size;
        WindowSize after;
    } cases[] = {
        {(768 << 16) | 1024, {1024, 768}},
        {(600 << 16) | 800, {800, 600}},
        {(700 << 16) | 1000, {1000, 700}},
        // The largest a window can report.
        {static_cast<LParam>(0xFFFFFFFFu), {0xFFFF, 0xFFFF}},
        // Minimised: no area to draw into, the size stays.
        {0, {0xFFFF, 0xFFFF}},
        {600 << 16, {0xFFFF, 0xFFFF}},
        {800, {0xFFFF, 0xFFFF}},
        {(1080 << 16) | 1920, {1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(windowProc(&window, WM_SIZE, 0, c.size), 0);
        EXPECT_EQ(displayWindowSize.width, c.after.width);
        EXPECT_EQ(displayWindowSize.height, c.after.height);
        // On a monitor larger than any window, all of it is shown.
        EXPECT_EQ((std::array<int32_t, 4>{displayWindowShown.x, displayWindowShown.y,
                                          displayWindowShown.width, displayWindowShown.height}),
                  (std::array<int32_t, 4>{0, 0, c.after.width, c.after.height}));
        EXPECT_TRUE(takeAllCodes().empty());
        EXPECT_TRUE(recordedCalls.empty());
    }
    displayWindowSize = {displayConfig.width, displayConfig.height};
    displayWindowShown = {0, 0, displayConfig.width, displayConfig.height};
}

// What the frames fit is the part of the window on its monitor: a window manager may make the
// full-screen window as large as its monitor was before the mode changed.
TEST_F(WindowProcTest, ANewSizeShowsThePartOfTheWindowOnItsMonitor) {
    const struct {
        PixelRect visible; // the platform's answer
        LParam size;
        WindowPart shown;
    } cases[] = {
        {{0, 0, 800, 600}, (768 << 16) | 1024, {0, 0, 800, 600}},
        // The monitor reaches past the window: only the window's own part.
        {{-100, -50, 2048, 768}, (600 << 16) | 800, {0, 0, 800, 600}},
        {{224, 168, 1024, 768}, (768 << 16) | 1024, {224, 168, 800, 600}},
        // Off its monitor altogether: the whole window, as nothing better is known.
        {{900, 0, 100, 100}, (600 << 16) | 800, {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible.x);
        recordingVisibleArea = {c.visible.x, c.visible.y, c.visible.width, c.visible.height};
        EXPECT_EQ(windowProc(&window, WM_SIZE, 0, c.size), 0);
        EXPECT_EQ((std::array<int32_t, 4>{displayWindowShown.x, displayWindowShown.y,
                                          displayWindowShown.width, displayWindowShown.height}),
                  (std::array<int32_t, 4>{c.shown.x, c.shown.y, c.shown.width, c.shown.height}));
    }
    displayWindowSize = {displayConfig.width, displayConfig.height};
    displayWindowShown = {0, 0, displayConfig.width, displayConfig.height};
}

// A key as it reaches a show whose keys steer it: the steps it asks for, and whether it pauses.
struct SteeringKeyCase {
    const char* name;
    WParam key;
    LParam lParam;
    int32_t steps;
    int32_t paused;
};

const SteeringKeyCase steeringKeyCases[] = {
    {"Right", VK_RIGHT, 0, 1, 0},
    {"Down", VK_DOWN, 0, 1, 0},
    {"PageDown", VK_NEXT, 0, 1, 0},
    {"N", VK_N, 0, 1, 0},
    {"Left", VK_LEFT, 0, -1, 0},
    {"Up", VK_UP, 0, -1, 0},
    {"PageUp", VK_PRIOR, 0, -1, 0},
    {"P", VK_P, 0, -1, 0},
    {"Space", VK_SPACE, 0, 0, 1},
    // Held down, a key steps or pauses once, when it goes down.
    {"RightRepeated", VK_RIGHT, KEY_PREVIOUSLY_DOWN, 0, 0},
    {"LeftRepeated", VK_LEFT, KEY_PREVIOUSLY_DOWN, 0, 0},
    {"SpaceRepeated", VK_SPACE, KEY_PREVIOUSLY_DOWN, 0, 0},
    {"Home", 0x24, 0, 0, 0},
    {"KeyA", 'A', 0, 0, 0},
    {"KeyLowerN", 'n', 0, 0, 0},
    {"NumpadRight", 0x66, 0, 0, 0},
    {"RightAbove255", 0x100 | VK_RIGHT, 0, 0, 0},
};

struct SteeringKeys : WindowProcTest, testing::WithParamInterface<SteeringKeyCase> {
    void TearDown() override {
        keysSteerShow = false;
        showSteering = {};
    }
};

// A photo library's show in its own window steps through its photos and pauses by its keys; the
// five named pictures' show, and a screensaver's, keep only Escape: any other key gets its 0 and
// does nothing.
TEST_P(SteeringKeys, StepAndPauseWhereTheKeysSteerTheShow) {
    const SteeringKeyCase& c = GetParam();
    for (const bool steers : {true, false}) {
        SCOPED_TRACE(steers ? "a photo library" : "the named five, or a screensaver");
        keysSteerShow = steers;
        showSteering = {};
        showSteering.paused = 1;
        const LResult expected = c.key > 255 ? defaultWindowProc(&window, WM_KEYDOWN, c.key, 0) : 0;
        EXPECT_EQ(windowProc(&window, WM_KEYDOWN, c.key, c.lParam), expected);
        EXPECT_TRUE(takeAllCodes().empty());
        EXPECT_EQ(showSteering.stepsAsked, steers ? c.steps : 0);
        // A step ends a pause; Space goes on from one.
        EXPECT_EQ(showSteering.paused, steers && (c.steps != 0 || c.paused != 0) ? 0 : 1);
        showSteering.paused = 0;
        windowProc(&window, WM_KEYDOWN, c.key, c.lParam);
        EXPECT_EQ(showSteering.paused, steers ? c.paused : 0);
        EXPECT_EQ(countCalls("destroyWindow"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SteeringKeys, testing::ValuesIn(steeringKeyCases), CaseName());

// A part of the window seen again has the next frame drawn, paused or not; nothing else changes.
TEST_F(WindowProcTest, APartSeenAgainIsDrawnAgain) {
    EXPECT_EQ(windowProc(&window, WM_PAINT, 0, 0), 0);
    EXPECT_TRUE(takeAllCodes().empty());
    EXPECT_TRUE(recordedCalls.empty());
    EXPECT_EQ(showSteering.drawAgain, 1);
    showSteering = {};
}

// Escape ends the show whether its keys steer it or not.
TEST_F(WindowProcTest, EscapeClosesWhereTheKeysSteerTheShow) {
    keysSteerShow = true;
    EXPECT_EQ(windowProc(&window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_EQ(takeAllCodes(), close);
    EXPECT_EQ(showSteering.stepsAsked, 0);
    EXPECT_EQ(showSteering.paused, 0);
    keysSteerShow = false;
}

// Escape makes WM_CLOSE, WM_CLOSE makes WM_QUIT: the loop's third take is the quit.
TEST_F(WindowProcTest, EscapeEndsTheLoopInThreePasses) {
    scriptMessage(1, &window, WM_KEYDOWN, VK_ESCAPE);
    std::vector<uint32_t> taken;
    Message message;
    while (taken.size() < 5 && takeMessage(message)) {
        taken.push_back(message.code);
        if (message.code == WM_QUIT)
            break;
        dispatchMessage(message);
    }
    EXPECT_EQ(taken, (std::vector<uint32_t>{WM_KEYDOWN, WM_CLOSE, WM_QUIT}));
}

} // namespace
