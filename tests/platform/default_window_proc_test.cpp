#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "tests/support/case_name.h"

namespace {

// A window that answers nothing itself, as the show's procedures do for what they do not handle.
LResult handingOnProcedure(WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    recordCall("procedure", {code, wParam});
    return defaultWindowProc(window, code, wParam, lParam);
}

WindowRecord window{handingOnProcedure, nullptr, 0};

// What the default handling does with a message: the calls it makes, "close" (a sent WM_CLOSE,
// which destroys the window), "destroy", "blank" or none.
struct DefaultCase {
    const char* name;
    uint32_t code;
    WParam wParam;
    const char* does;
};

const DefaultCase defaultCases[] = {
    {"close_command", WM_SYSCOMMAND, SC_CLOSE, "close"},
    // The low four bits are the platform's own.
    {"close_command_low_bits", WM_SYSCOMMAND, SC_CLOSE | 0xF, "close"},
    {"close", WM_CLOSE, 0, "destroy"},
    {"next_command_after_close", WM_SYSCOMMAND, SC_CLOSE + 0x10, ""},
    {"screen_saver", WM_SYSCOMMAND, SC_SCREENSAVE, "blank"},
    {"monitor_power", WM_SYSCOMMAND, SC_MONITORPOWER | 0x2, "blank"},
    {"minimise", WM_SYSCOMMAND, SC_MINIMIZE, ""},
    {"next_command_after_screen_saver", WM_SYSCOMMAND, SC_SCREENSAVE + 0x10, ""},
    {"escape", WM_KEYDOWN, VK_ESCAPE, ""},
    {"quit", WM_QUIT, 0, ""},
    {"close_as_a_command", WM_COMMAND, SC_CLOSE, ""},
};

class DefaultWindowProc : public testing::TestWithParam<DefaultCase> {
  protected:
    void SetUp() override {
        resetRecording();
    }
};

TEST_P(DefaultWindowProc, ClosesAndBlanksOnlyWhenAsked) {
    const DefaultCase& c = GetParam();
    const int64_t handle = recordedHandle(&window);
    const std::string does = c.does;
    std::vector<RecordedCall> calls;
    if (does == "close")
        calls = {{"procedure", {WM_CLOSE, 0}, ""}, {"destroyWindow", {handle}, ""}};
    else if (does == "destroy")
        calls = {{"destroyWindow", {handle}, ""}};
    else if (does == "blank")
        calls = {{"allowScreenBlanking", {}, ""}};
    EXPECT_EQ(defaultWindowProc(&window, c.code, c.wParam, 0), 0);
    ASSERT_EQ(recordedCalls.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(recordedCalls[i].name, calls[i].name);
        EXPECT_EQ(recordedCalls[i].numbers, calls[i].numbers);
    }
    Message message{};
    EXPECT_FALSE(takeMessage(message)); // handled at once, nothing posted
}

INSTANTIATE_TEST_SUITE_P(Messages, DefaultWindowProc, testing::ValuesIn(defaultCases), CaseName());

} // namespace
