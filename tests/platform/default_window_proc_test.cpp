#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"

namespace {

// A window that answers nothing itself, as the show's procedures do for what they do not handle.
LResult handingOnProcedure(WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    recordCall("procedure", {code, wParam});
    return defaultWindowProc(window, code, wParam, lParam);
}

WindowRecord window{handingOnProcedure, nullptr, 0};

TEST(DefaultWindowProc, ClosesAndBlanksOnlyWhenAsked) {
    const int64_t handle = recordedHandle(&window);
    const std::vector<RecordedCall> closes{{"procedure", {WM_CLOSE, 0}, ""},
                                           {"destroyWindow", {handle}, ""}};
    const std::vector<RecordedCall> destroys{{"destroyWindow", {handle}, ""}};
    const std::vector<RecordedCall> blanks{{"allowScreenBlanking", {}, ""}};
    struct Case {
        uint32_t code;
        WParam wParam;
        std::vector<RecordedCall> calls;
    } const cases[] = {
        {WM_SYSCOMMAND, SC_CLOSE, closes},
        {WM_SYSCOMMAND, SC_CLOSE | 0xF, closes}, // the low four bits are the platform's own
        {WM_CLOSE, 0, destroys},
        {WM_SYSCOMMAND, SC_CLOSE + 0x10, {}},
        {WM_SYSCOMMAND, SC_SCREENSAVE, blanks},
        {WM_SYSCOMMAND, SC_MONITORPOWER | 0x2, blanks},
        {WM_SYSCOMMAND, SC_MINIMIZE, {}},
        {WM_SYSCOMMAND, SC_SCREENSAVE + 0x10, {}},
        {WM_KEYDOWN, VK_ESCAPE, {}},
        {WM_QUIT, 0, {}},
        {WM_COMMAND, SC_CLOSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.wParam);
        resetRecording();
        EXPECT_EQ(defaultWindowProc(&window, c.code, c.wParam, 0), 0);
        ASSERT_EQ(recordedCalls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(recordedCalls[i].name, c.calls[i].name);
            EXPECT_EQ(recordedCalls[i].numbers, c.calls[i].numbers);
        }
        Message message{};
        EXPECT_FALSE(takeMessage(message)); // handled at once, nothing posted
    }
}

} // namespace
