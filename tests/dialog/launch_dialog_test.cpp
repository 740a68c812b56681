// The launch dialog's procedure and loop on the recording backend: clicks and close requests go
// in as messages to the dialog, the choice and the platform calls come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/recording/dialog.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "platform/window.h"
#include "res/launch_dialog_ids.h"
#include "res/launch_dialog_template.h"
#include "shell/launch_dialog.h"
#include "tests/support/case_name.h"

namespace {

// One scripted message. There is no lParam, because runWith passes on only the code and wParam.
struct DialogMessage {
    uint32_t code;
    WParam wParam;
};

// WM_COMMAND carries the notification code in the high half of wParam and the control's id in the
// low half. BN_CLICKED is 0, so a click's wParam equals the bare id.
DialogMessage click(uint32_t id) {
    return {WM_COMMAND, (BN_CLICKED << 16) | id};
}

constexpr WParam BN_DBLCLK = 5;

// Gives each test a fresh recorder and the dialog's globals in their starting state. They outlive
// a run, so without SetUp a Windowed choice, a font or a grown scale from one test would reach the
// next.
class LaunchDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRecording();
        resetRecordingDialog();
        launchChoice = Fullscreen;
        // The design's client size at 96 DPI, the scale of 4 below going with it. A run overwrites
        // this rectangle with the placed window's.
        launchDialogRect = {0, 0, 248, 160};
        launchDialogFont = nullptr;
        launchDialogScale = 4;
    }

    // The messages arrive one at a time, each once the loop has handled the one before.
    static LaunchMode runWith(const std::vector<DialogMessage>& messages) {
        // Everything is scripted before the loop starts, numbered from 1: a click on Windowed and
        // one on Run go in as 1 and 2. The handle from recordingDialog() is therefore used before
        // runLaunchDialog creates the dialog.
        for (size_t i = 0; i < messages.size(); ++i) {
            scriptMessage(int(i) + 1, recordingDialog(), messages[i].code, messages[i].wParam);
        }
        return runLaunchDialog();
    }
};

struct ChoiceCase {
    const char* name;
    std::vector<DialogMessage> messages;
    LaunchMode expected;
};

// Run returns the entry clicked last, while Exit and WM_CLOSE give Exit whatever was selected.
// Only a high half equal to BN_CLICKED counts: 0xFFFF0000 with the Windowed id has the right low
// half and still selects nothing. A case must finish with a message that ends the dialog, so the
// ones about ignored messages have a click on Run or Exit after them.
const ChoiceCase choiceCases[] = {
    {"run_at_once", {click(runButtonId)}, Fullscreen},
    {"windowed_run", {click(windowedButtonId), click(runButtonId)}, Windowed},
    {"windowed_800x600x32_run",
     {click(windowedButtonId), click(fullscreenButtonId), click(runButtonId)},
     Fullscreen},
    {"exit_at_once", {click(exitButtonId)}, Exit},
    {"windowed_exit", {click(windowedButtonId), click(exitButtonId)}, Exit},
    {"windowed_close_request", {click(windowedButtonId), {WM_CLOSE, 0}}, Exit},
    {"double_click_notice_alone",
     {{WM_COMMAND, (BN_DBLCLK << 16) | windowedButtonId}, click(runButtonId)},
     Fullscreen},
    {"double_click_notice_after_the_click",
     {click(windowedButtonId),
      {WM_COMMAND, (BN_DBLCLK << 16) | windowedButtonId},
      click(runButtonId)},
     Windowed},
    {"run_with_a_notice_ends_nothing",
     {{WM_COMMAND, (1u << 16) | runButtonId}, click(exitButtonId)},
     Exit},
    {"high_bits_set",
     {{WM_COMMAND, 0xFFFF0000u | windowedButtonId}, click(runButtonId)},
     Fullscreen},
    {"group_box_click",
     {click(windowedButtonId), click(videoModeGroupId), click(runButtonId)},
     Windowed},
    {"keys_and_other_commands",
     {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_RETURN}, {WM_COMMAND, 2}, click(runButtonId)},
     Fullscreen},
};

class Choice : public LaunchDialog, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, FollowsTheClicks) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(runWith(c.messages), c.expected);
    EXPECT_EQ(countCalls("endDialog"), 1);
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(recordedCalls.empty());
    EXPECT_EQ(recordedCalls.back().name, "destroyWindow");
    // The WM_QUIT that ended the loop is gone with it.
    Message left;
    // A WM_QUIT still queued would end the next message loop as soon as it started.
    EXPECT_FALSE(takeMessage(left));
}

INSTANTIATE_TEST_SUITE_P(LaunchDialog, Choice, testing::ValuesIn(choiceCases), CaseName());

// Compares the whole run call by call, so order counts as much as content: the dialog is hidden
// while it is moved to its place, and the full-screen entry is checked after it is shown.
TEST_F(LaunchDialog, InitialisesThenPlacesShowsAndChecks) {
    recordingScreen.dialogFrameWidth = 3;
    recordingScreen.dialogFrameHeight = 3;
    recordingScreen.captionHeight = 19;
    ASSERT_EQ(runWith({click(runButtonId)}), Fullscreen);
    // Copied before the lookups below, since dialogItem is itself a recorded call and would add
    // rows to the list.
    const std::vector<RecordedCall> calls = recordedCalls;

    const int64_t dialog = recordedHandle(recordingDialog());
    // Slot 0 stays unused so that control[i] is the control with id 1000 + i.
    int64_t control[6];
    for (uint32_t i = 1; i <= 5; ++i) {
        control[i] = recordedHandle(dialogItem(recordingDialog(), 1000 + i));
    }
    const int64_t font = recordedHandle(launchDialogFont);
    // SetUp cleared the font, so a handle here was made by this run, and the setWindowFont rows
    // can be compared against it.
    ASSERT_NE(font, 0);
    const std::vector<RecordedCall> expected = {
        {"createDialog", {recordedHandle(&launchDialogTemplate)}, "Intro Setup"},
        {"setFocus", {dialog}, ""},
        {"createFont", {10, FW_NORMAL}, "MS Sans Serif"},
        {"dialogItem", {dialog, runButtonId}, ""},
        {"dialogItem", {dialog, exitButtonId}, ""},
        {"dialogItem", {dialog, videoModeGroupId}, ""},
        {"dialogItem", {dialog, fullscreenButtonId}, ""},
        {"dialogItem", {dialog, windowedButtonId}, ""},
        {"setWindowFont", {control[1], font, 1}, ""},
        {"setWindowFont", {control[2], font, 1}, ""},
        {"setWindowFont", {control[3], font, 1}, ""},
        {"setWindowFont", {control[4], font, 1}, ""},
        {"setWindowFont", {control[5], font, 1}, ""},
        // Laid out from the design size 248 x 160, before the frame and caption are added.
        {"moveWindow", {control[1], 8, 128, 108, 30, 1}, ""},
        {"moveWindow", {control[2], 133, 128, 108, 30, 1}, ""},
        {"moveWindow", {control[3], 8, 10, 233, 110, 1}, ""},
        {"moveWindow", {control[4], 80, 40, 108, 30, 1}, ""},
        {"moveWindow", {control[5], 80, 70, 108, 30, 1}, ""},
        {"showWindow", {dialog, SW_HIDE}, ""},
        {"moveWindow", {dialog, 385, 291, 254, 185, 1}, ""},
        {"showWindow", {dialog, SW_SHOW}, ""},
        {"checkDlgButton", {dialog, fullscreenButtonId, BST_CHECKED}, ""},
        {"endDialog", {dialog}, ""},
        {"destroyWindow", {dialog}, ""},
    };
    // The loop indexes calls by the length of expected, so the sizes must agree first.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].numbers, expected[i].numbers);
        EXPECT_EQ(calls[i].text, expected[i].text);
    }
    // The global now holds the outer rectangle: 248 + 2 x 3 = 254 wide and 160 + 2 x 3 + 19 = 185
    // high.
    EXPECT_EQ(launchDialogRect.x, 385);
    EXPECT_EQ(launchDialogRect.y, 291);
    EXPECT_EQ(launchDialogRect.width, 254);
    EXPECT_EQ(launchDialogRect.height, 185);
}

// At twice the DPI every size of the design doubles: the font, each control's place and the client
// area, which is then centred as at 96 DPI.
// For a photo library the full-screen entry names no mode: the show keeps the monitor's own. Its
// text is set before the dialog is first shown; the named five's dialog keeps its template's.
TEST_F(LaunchDialog, ForAPhotoLibraryTheFullScreenEntryNamesNoMode) {
    // Scripted directly because runWith calls runLaunchDialog without the argument this test
    // needs.
    scriptMessage(1, recordingDialog(), WM_COMMAND, (BN_CLICKED << 16) | runButtonId);
    ASSERT_EQ(runLaunchDialog(true), Fullscreen);
    // The names stand in the order of recordedCalls, so a position found here also indexes that
    // list below.
    const std::vector<std::string> names = recordedCallNames();
    const auto text = std::find(names.begin(), names.end(), "setDlgItemText");
    ASSERT_NE(text, names.end());
    // In the sequence listed in the test above, the first showWindow is the one that hides the
    // dialog, so the text has to be set even before that.
    EXPECT_LT(text - names.begin(),
              std::find(names.begin(), names.end(), "showWindow") - names.begin());
    const RecordedCall& call = recordedCalls[size_t(text - names.begin())];
    EXPECT_EQ(call.numbers,
              (std::vector<int64_t>{recordedHandle(recordingDialog()), fullscreenButtonId}));
    EXPECT_EQ(call.text, "Full screen");
    EXPECT_EQ(std::count(names.begin(), names.end(), "setDlgItemText"), 1);
}

TEST_F(LaunchDialog, GrowsWithTheDesktopsDpi) {
    recordingScreen.dpi = 192;
    ASSERT_EQ(runWith({click(runButtonId)}), Fullscreen);
    // 4 + (192 - 96) / 24 = 8, and each design length is multiplied by 8 / 4.
    EXPECT_EQ(launchDialogScale, 8);
    std::vector<std::vector<int64_t>> fonts, moves;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "createFont")
            fonts.push_back(call.numbers);
        // The leading window handle is dropped, leaving x, y, width, height and the last flag.
        if (call.name == "moveWindow")
            moves.push_back({call.numbers.begin() + 1, call.numbers.end()});
    }
    EXPECT_EQ(fonts, (std::vector<std::vector<int64_t>>{{20, FW_NORMAL}}));
    // The Run button's 8, 128, 108, 30 becomes 16, 256, 216, 60. The last row is the dialog,
    // without a frame here: (1024 - 496) / 2 = 264 and (768 - 320) / 2 = 224.
    EXPECT_EQ(moves, (std::vector<std::vector<int64_t>>{{16, 256, 216, 60, 1},
                                                        {266, 256, 216, 60, 1},
                                                        {16, 20, 466, 220, 1},
                                                        {160, 80, 216, 60, 1},
                                                        {160, 140, 216, 60, 1},
                                                        {264, 224, 496, 320, 1}}));
}

struct ScaleCase {
    int32_t dpi, scale;
};

// Pairs such as 119 and 120 sit on either side of a step: 143 is 47 above 96, one full 24, so 5,
// and 144 makes two, so 6. Below 96, and at 0, the scale stays 4.
const ScaleCase scaleCases[] = {{0, 4},   {72, 4},  {96, 4},  {119, 4}, {120, 5}, {143, 5},
                                {144, 6}, {168, 7}, {191, 7}, {192, 8}, {288, 12}};

class LaunchDialogScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(LaunchDialogScale, AQuarterMoreForEachFull24DpiAbove96) {
    EXPECT_EQ(dialogScaleFor(GetParam().dpi), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Dpi, LaunchDialogScale, testing::ValuesIn(scaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             // ScaleCase has no name field, so the DPI supplies one, as in
                             // dpi_120. Test names must be unique, so a DPI may appear only once
                             // in the table.
                             return "dpi_" + std::to_string(info.param.dpi);
                         });

// Calls the procedure directly, without the loop. Zero comes back for the messages it acts on,
// such as Run and WM_CLOSE, as well as for those it ignores.
TEST_F(LaunchDialog, ProcedureAnswersZeroToEverything) {
    const DialogMessage messages[] = {
        {WM_INITDIALOG, 0},      click(fullscreenButtonId), click(windowedButtonId),
        click(videoModeGroupId), click(runButtonId),        click(exitButtonId),
        {WM_CLOSE, 0},           {WM_KEYDOWN, VK_ESCAPE},   {WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const DialogMessage& m : messages) {
        EXPECT_EQ(launchDialogProc(recordingDialog(), m.code, m.wParam, 0), 0) << m.code;
    }
}

TEST_F(LaunchDialog, ADialogThatCannotBeMadeGivesExit) {
    recordingDialogFails = true;
    // Exit has to come from the failure itself, as SetUp left the choice at Fullscreen.
    EXPECT_EQ(runLaunchDialog(), Exit);
    EXPECT_EQ(countCalls("createDialog"), 1);
    // The failed creation is the only call: no font, no move and no destroyWindow follow it.
    EXPECT_EQ(recordedCalls.size(), 1u);
}

struct PlacementCase {
    const char* name;
    int32_t frameWidth, frameHeight, caption, screenWidth, screenHeight;
    LaunchDialogRect expected;
};

// The frame counts twice and the caption once, then half the space left over is the position.
// Framed: (768 - 185) / 2 = 291. A screen smaller than the dialog gives a negative start: (233 -
// 248) / 2 = -7, and (159 - 160) / 2 = 0.
const PlacementCase placementCases[] = {
    {"framed", 3, 3, 19, 1024, 768, {385, 291, 254, 185}},
    {"unframed", 0, 0, 0, 1024, 768, {388, 304, 248, 160}},
    {"too_narrow_by_an_odd_count", 0, 0, 0, 233, 768, {-7, 304, 248, 160}}, // -7, not -8
    {"one_row_short", 0, 0, 0, 1025, 159, {388, 0, 248, 160}},
    {"too_small_both_ways", 4, 4, 0, 200, 100, {-28, -34, 256, 168}},
};

// centredDialogRect gets the screen and frame as arguments, so these cases need no recorder or
// fixture set-up.
class LaunchDialogPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(LaunchDialogPlacement, CentresByTheOuterSizeTruncatingTowardZero) {
    const PlacementCase& c = GetParam();
    const LaunchDialogRect r = centredDialogRect({0, 0, 248, 160}, c.frameWidth, c.frameHeight,
                                                 c.caption, c.screenWidth, c.screenHeight);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, LaunchDialogPlacement, testing::ValuesIn(placementCases),
                         CaseName());

TEST(LaunchDialogTemplate, StylesHaveTheOriginalBits) {
    EXPECT_EQ(launchDialogTemplate.style, 0x00C800C8u);
    EXPECT_EQ(launchDialogTemplate.exStyle, 0x80u);
    // In id order: Run, Exit, the group box, full screen, windowed. Plain numbers keep the check
    // independent of the constants' definitions.
    const uint32_t itemStyles[] = {0x50010000, 0x50010000, 0x50000007, 0x50010009, 0x50010009};
    ASSERT_EQ(launchDialogTemplate.itemCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(launchDialogTemplate.items[i].style, itemStyles[i]) << i;
        // The ids must stay consecutive from runButtonId; the call-by-call test finds the controls
        // by counting up too.
        EXPECT_EQ(launchDialogTemplate.items[i].id, uint32_t(runButtonId + i));
    }
}

} // namespace
