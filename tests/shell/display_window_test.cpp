/*
 * Checks which platform calls createDisplayWindow, switchToFullscreen and restoreDesktop make, in
 * which order and with which values, without a real display. A case first sets the platform's
 * answers in recordingScreen and recordingDisplay, then calls the function, then reads the record
 * back through firstCall, countCalls and recordedCallNames. The answers and the record are global,
 * so the fixture resets them before each test, and a case has to set its answers in its own body,
 * after that reset. Most tests take their inputs and expected values from a table of cases, whose
 * names become part of the tests' names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display_mode.h"
#include "platform/display_window.h"
#include "platform/gl_context.h"
#include "platform/recording/display.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "platform/window.h"
#include "res/icon.h"
#include "shell/display_window.h"
#include "shell/failure.h"
#include "shell/window_proc.h"
#include "tests/support/case_name.h"

namespace {

struct DisplayWindowTest : testing::Test {
    void SetUp() override {
        resetRecording();
        resetRecordingDisplay();
        // These two outlive a test as well. The SwapInterval cases expect a null entry where no
        // interval is set, so one found by an earlier case must not still be there.
        windowDC = nullptr;
        swapIntervalEntry = nullptr;
    }
};

// A mode as a case's name goes.
std::string modeName(LaunchMode mode) {
    // GivenWindow is what remains after the other two. GoogleTest takes only letters, digits and
    // underscores in a case's name, hence the underscore.
    return mode == Fullscreen ? "fullscreen" : mode == Windowed ? "windowed" : "given_window";
}

// The reference leads into recordedCalls, so it must not be used after a resetRecording. Where the
// call is missing, the test is marked as failed but goes on with an empty record, whose numbers
// then match no expected list.
const RecordedCall& firstCall(const std::string& name) {
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == name)
            return call;
    }
    // Static, so that the reference returned outlives the function.
    static const RecordedCall none{};
    ADD_FAILURE() << name << " was not called";
    return none;
}

// The screen a case runs on, and the position and size createWindow must then be given, frame and
// caption included.
struct CentredCase {
    const char* name;
    RecordingScreen screen;
    int64_t x, y, width, height;
};

// The position is half of what the screen has over 800 x 600: (1024 - 800) / 2 = 112 and (768 -
// 600) / 2 = 84. On a smaller screen it goes negative, (640 - 800) / 2 = -80, and is not held at
// 0. In the last case the size grows to 800 + 2 * 3 = 806 by 600 + 19 + 2 * 4 = 627, while the
// position is still reckoned from 800 x 600.
const CentredCase centredCases[] = {
    {"screen_1024x768", {1024, 768, 0, 0, 0, 96}, 112, 84, 800, 600},
    {"screen_799x600", {799, 600, 0, 0, 0, 96}, 0, 0, 800, 600}, // -1 / 2 is 0, not -1
    {"screen_smaller", {640, 480, 0, 0, 0, 96}, -80, -60, 800, 600},
    {"screen_1920x1080", {1920, 1080, 0, 0, 0, 96}, 560, 240, 800, 600},
    // Frame and caption grow the window but do not move it.
    {"frame_and_caption", {1024, 768, 19, 3, 4, 96}, 112, 84, 806, 627},
};

struct Centred : DisplayWindowTest, testing::WithParamInterface<CentredCase> {};

TEST_P(Centred, ByTheDrawingAreaTruncating) {
    const CentredCase& c = GetParam();
    recordingScreen = c.screen;
    createDisplayWindow(Windowed);
    const RecordedCall& create = firstCall("createWindow");
    // In the order recorded: extended style, style, x, y, width, height and parent, 0 for none.
    EXPECT_EQ(create.numbers,
              (std::vector<int64_t>{WS_EX_APPWINDOW, 0x90CA0000, c.x, c.y, c.width, c.height, 0}));
    EXPECT_EQ(create.text, "OGL|Ovelin");
    EXPECT_EQ(countCalls("showCursor"), 0);
    EXPECT_EQ(countCalls("changeDisplayMode"), 0);
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, Centred, testing::ValuesIn(centredCases), CaseName());

struct StepByStep : DisplayWindowTest, testing::WithParamInterface<LaunchMode> {};

TEST_P(StepByStep, MakesTheWindow) {
    const LaunchMode mode = GetParam();
    // The index that choosePixelFormat answers with; it has to come back in setPixelFormat's
    // numbers below.
    recordingDisplay.pixelFormatIndex = 3;
    const WindowHandle window = createDisplayWindow(mode);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->procedure, windowProc);

    // The order matters: the device context comes before the pixel format, the format before the
    // GL context, and the context is current before the extensions are asked for. The window is
    // shown last, once all of that has worked.
    std::vector<std::string> expected{
        "registerWindowClass",    "createWindow",   "getDC",           "setForegroundWindow",
        "choosePixelFormat",      "setPixelFormat", "createGLContext", "makeCurrent",
        "windowSystemExtensions", "showWindow"};
    // The mode is changed before the window is made, since the window's size depends on the
    // answer, as the FullscreenWindow cases show.
    if (mode == Fullscreen)
        expected.insert(expected.begin(), {"showCursor", "changeDisplayMode"});
    EXPECT_EQ(recordedCallNames(), expected);

    const RecordedCall& windowClass = firstCall("registerWindowClass");
    EXPECT_EQ(windowClass.numbers, (std::vector<int64_t>{CS_OWNDC | CS_HREDRAW | CS_VREDRAW,
                                                         recordedHandle(&programIcon)}));
    EXPECT_EQ(windowClass.text, "OGL");
    EXPECT_EQ(firstCall("getDC").numbers, (std::vector<int64_t>{recordedHandle(window)}));
    EXPECT_EQ(firstCall("setForegroundWindow").numbers,
              (std::vector<int64_t>{recordedHandle(window)}));

    // SetUp left windowDC null, so a handle here was stored by createDisplayWindow. The calls
    // below must carry this same one.
    const int64_t dc = recordedHandle(windowDC);
    EXPECT_NE(dc, 0);
    // size, version, flags, type, colour, alpha, accumulation, depth, stencil, aux, layer
    EXPECT_EQ(firstCall("choosePixelFormat").numbers,
              (std::vector<int64_t>{dc, 40, 1, 0x25, 0, 32, 1, 0, 32, 0, 0, 0}));
    EXPECT_EQ(firstCall("setPixelFormat").numbers, (std::vector<int64_t>{dc, 3, 0x25, 32}));
    EXPECT_EQ(firstCall("createGLContext").numbers, (std::vector<int64_t>{dc}));
    EXPECT_EQ(firstCall("makeCurrent").numbers.at(0), dc);
    // The recording chooses the context's handle, so only its being there is checked.
    EXPECT_NE(firstCall("makeCurrent").numbers.at(1), 0);
    EXPECT_EQ(firstCall("showWindow").numbers,
              (std::vector<int64_t>{recordedHandle(window), SW_SHOWNORMAL}));
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, StepByStep, testing::Values(Fullscreen, Windowed),
                         [](const testing::TestParamInfo<LaunchMode>& info) {
                             return modeName(info.param);
                         });

// In another program's window: a child of it, made with neither the pointer nor the display
// mode touched, and the keyboard left where that program put it.
TEST_F(DisplayWindowTest, InAGivenWindowIsAChildOfItAndLeavesTheDesktopAlone) {
    const WindowHandle window = createDisplayWindow(GivenWindow, 0x2a00007);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(recordedCallNames(),
              (std::vector<std::string>{"registerWindowClass", "createWindow", "getDC",
                                        "choosePixelFormat", "setPixelFormat", "createGLContext",
                                        "makeCurrent", "windowSystemExtensions", "showWindow"}));
    // A child's position counts from its parent's client area: 0, 0 is the parent's top left
    // corner, and nothing is centred on the screen.
    EXPECT_EQ(firstCall("createWindow").numbers,
              (std::vector<int64_t>{0, WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, 0x2a00007}));
    // A parent given with another mode is no parent.
    resetRecording();
    // The record was emptied just before, else firstCall would find the child's createWindow
    // again.
    createDisplayWindow(Windowed, 0x2a00007);
    EXPECT_EQ(firstCall("createWindow").numbers.back(), 0);
}

// Where the mode cannot be had the window covers the display as it is, and the frames fit it.
struct ModeAnswerCase {
    const char* name;
    int32_t answer;
    int64_t width, height;
};

// Both run on a 1280 x 1024 screen: with the mode given the window has the 800 x 600 asked for,
// with it refused the screen's own size.
const ModeAnswerCase modeAnswerCases[] = {{"mode_given", DISP_CHANGE_SUCCESSFUL, 800, 600},
                                          {"mode_refused", DISP_CHANGE_FAILED, 1280, 1024}};

struct FullscreenWindow : DisplayWindowTest, testing::WithParamInterface<ModeAnswerCase> {};

TEST_P(FullscreenWindow, HidesThePointerAndAsksForTheModeWhateverTheAnswer) {
    const ModeAnswerCase& c = GetParam();
    recordingScreen.width = 1280;
    recordingScreen.height = 1024;
    recordingDisplay.modeChangeResult = c.answer;
    createDisplayWindow(Fullscreen);
    EXPECT_EQ(firstCall("showCursor").numbers, (std::vector<int64_t>{0}));
    EXPECT_EQ(firstCall("changeDisplayMode").numbers,
              (std::vector<int64_t>{156, 0x5C0000, 32, 800, 600, 60}));
    EXPECT_EQ(firstCall("createWindow").numbers,
              (std::vector<int64_t>{WS_EX_TOPMOST, 0x90000000, 0, 0, c.width, c.height, 0}));
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, FullscreenWindow, testing::ValuesIn(modeAnswerCases),
                         CaseName());

// A photo library's full screen keeps the monitor's own mode: no mode is asked for, and the window
// covers the monitor as it is, the pointer hidden over it. Restoring the desktop then asks the
// platform to put back a mode that it never changed, which does nothing.
TEST_F(DisplayWindowTest, ForAPhotoLibraryCoversTheMonitorAtItsOwnMode) {
    recordingScreen.width = 1280;
    recordingScreen.height = 720;
    // The third argument says that a photo library is shown; it alone makes the difference from
    // the fullscreen cases above.
    createDisplayWindow(Fullscreen, 0, true);
    EXPECT_EQ(firstCall("showCursor").numbers, (std::vector<int64_t>{0}));
    EXPECT_EQ(countCalls("changeDisplayMode"), 0);
    EXPECT_EQ(firstCall("createWindow").numbers,
              (std::vector<int64_t>{WS_EX_TOPMOST, 0x90000000, 0, 0, 1280, 720, 0}));
}

struct SwitchCase {
    const char* name;
    int32_t answer;
    int32_t result;
};

// Only DISP_CHANGE_SUCCESSFUL, which is 0, gives 1. The answer 1 is positive and still no success,
// so a check for negative answers alone would let it through.
const SwitchCase switchCases[] = {{"successful", DISP_CHANGE_SUCCESSFUL, 1},
                                  {"failed", DISP_CHANGE_FAILED, 0},
                                  {"restart_asked", 1, 0},
                                  {"bad_mode", -2, 0}};

struct SwitchToFullscreen : DisplayWindowTest, testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchToFullscreen, FillsAFreshRequestAndReportsOnlySuccess) {
    // Leftovers in each field: none of these values is among the six expected below, so a field
    // left unfilled would show.
    fullscreenModeRequest = {1, 2, 3, 4, 5, 6};
    recordingDisplay.modeChangeResult = GetParam().answer;
    EXPECT_EQ(switchToFullscreen(640, 480), GetParam().result);
    EXPECT_EQ(firstCall("changeDisplayMode").numbers,
              (std::vector<int64_t>{156, 0x5C0000, 32, 640, 480, 60}));
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, SwitchToFullscreen, testing::ValuesIn(switchCases),
                         CaseName());

// What the platform offers, then how often the entry point must be looked up and the interval set.
// Null extensions stand for no current context.
struct SwapCase {
    const char* name;
    const char* extensions;
    bool entryOffered;
    int lookups;
    int intervalsSet;
};

// A lookup needs the extension's name in the list, and setting the interval needs the lookup to
// find something: the last case looks once and sets nothing.
const SwapCase swapCases[] = {
    {"no_current_context", nullptr, true, 0, 0},
    {"no_extensions", "", true, 0, 0},
    {"others_only", "WGL_ARB_pixel_format WGL_EXT_extensions_string", true, 0, 0},
    {"name_cut_short", "WGL_EXT_swap_contro", true, 0, 0},
    {"swap_control", "WGL_EXT_swap_control", true, 1, 1},
    {"swap_control_among_others", "GLX_ARB_create_context WGL_EXT_swap_control GLX_EXT_visual_info",
     true, 1, 1},
    // A plain substring search: a longer name holding it passes too.
    {"longer_name_holding_it", "WGL_EXT_swap_control_tear", true, 1, 1},
    {"no_entry_point", "WGL_EXT_swap_control", false, 1, 0},
};

struct SwapInterval : DisplayWindowTest, testing::WithParamInterface<SwapCase> {};

TEST_P(SwapInterval, IsSetOnlyWhereSwapControlIsOffered) {
    const SwapCase& c = GetParam();
    recordingDisplay.extensions = c.extensions;
    recordingDisplay.swapIntervalOffered = c.entryOffered;
    createDisplayWindow(Windowed);
    EXPECT_EQ(countCalls("lookupSwapInterval"), c.lookups);
    EXPECT_EQ(countCalls("swapInterval"), c.intervalsSet);
    if (c.intervalsSet == 1) {
        EXPECT_EQ(firstCall("swapInterval").numbers, (std::vector<int64_t>{1}));
    }
    // The entry is kept exactly where the interval was set.
    EXPECT_EQ(swapIntervalEntry != nullptr, c.intervalsSet == 1);
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, SwapInterval, testing::ValuesIn(swapCases), CaseName());

struct NoContextCase {
    const char* name;
    void (*fail)();
    const char* lastCall;
    const char* problem;
};

// In the order of the steps: each case lets the earlier ones succeed and breaks one. A pixel
// format index of 0 means that none was found.
const NoContextCase noContextCases[] = {
    {"no_pixel_format", [] { recordingDisplay.pixelFormatIndex = 0; }, "choosePixelFormat",
     "the display offers no OpenGL surface"},
    {"format_refused", [] { recordingDisplay.pixelFormatSet = false; }, "setPixelFormat",
     "cannot give the window an OpenGL surface"},
    {"no_context", [] { recordingDisplay.contextMade = false; }, "createGLContext",
     "cannot create an OpenGL context"},
    {"not_current", [] { recordingDisplay.contextCurrent = false; }, "makeCurrent",
     "cannot make the OpenGL context current"},
};

struct NoContext : DisplayWindowTest,
                   testing::WithParamInterface<std::tuple<LaunchMode, NoContextCase>> {};

TEST_P(NoContext, StopsAtTheFirstStepThatGivesNoneAndSaysWhich) {
    const auto& [mode, c] = GetParam();
    // Cleared so that the reason and advice checked below come from this call and not from an
    // earlier case.
    startFailure = {};
    c.fail();
    // The failing step is also the last call recorded, so createDisplayWindow puts nothing back
    // itself; in fullscreen the mode and the pointer are left to restoreDesktop.
    EXPECT_EQ(createDisplayWindow(mode), nullptr);
    // Nothing that needs a context is asked for, and the window is never shown.
    EXPECT_EQ(recordedCallNames().back(), c.lastCall);
    EXPECT_EQ(startFailure.reason, c.problem);
    EXPECT_EQ(startFailure.advice, openGLAdvice());
}

// Three modes by four failures make twelve tests, named like fullscreen_no_pixel_format.
INSTANTIATE_TEST_SUITE_P(
    DisplayWindow, NoContext,
    testing::Combine(testing::Values(Fullscreen, Windowed, GivenWindow),
                     testing::ValuesIn(noContextCases)),
    [](const testing::TestParamInfo<std::tuple<LaunchMode, NoContextCase>>& info) {
        return modeName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

struct ShutdownCase {
    const char* name;
    LaunchMode mode;
    std::vector<std::string> calls;
};

// Fullscreen undoes its two steps in reverse: the pointer was hidden before the mode was changed,
// so the mode goes back first.
const ShutdownCase shutdownCases[] = {
    {"fullscreen", Fullscreen, {"restoreDisplayMode", "showCursor", "unregisterWindowClass"}},
    {"windowed", Windowed, {"unregisterWindowClass"}},
    {"given_window", GivenWindow, {"unregisterWindowClass"}},
};

struct Shutdown : DisplayWindowTest, testing::WithParamInterface<ShutdownCase> {};

TEST_P(Shutdown, RestoresTheDisplayThenThePointerInFullscreenOnly) {
    const ShutdownCase& c = GetParam();
    // No window was made in this test: the mode passed in alone decides what is put back.
    restoreDesktop(c.mode);
    EXPECT_EQ(recordedCallNames(), c.calls);
    if (c.mode == Fullscreen) {
        EXPECT_EQ(firstCall("showCursor").numbers, (std::vector<int64_t>{1}));
    }
    EXPECT_EQ(firstCall("unregisterWindowClass").text, "OGL");
}

INSTANTIATE_TEST_SUITE_P(DisplayWindow, Shutdown, testing::ValuesIn(shutdownCases), CaseName());

} // namespace
