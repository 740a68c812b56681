#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/recording/record.h"
#include "platform/recording/recording.h"
#include "tests/support/case_name.h"

namespace {

LResult answeringProcedure(WindowHandle, uint32_t code, WParam wParam, LParam lParam) {
    recordCall("procedure", {code, wParam, lParam});
    // The sum depends on all three values, so a result that matches shows that none was dropped on
    // the way.
    return static_cast<LResult>(code + wParam) + lParam;
}

WindowRecord first{answeringProcedure, nullptr, 0};
WindowRecord second{answeringProcedure, nullptr, 0};
// Stands for a window that exists but has nothing to call, unlike a null handle.
WindowRecord noProcedure{nullptr, nullptr, 0};

bool sameMessage(const Message& a, const Message& b) {
    return a.window == b.window && a.code == b.code && a.wParam == b.wParam && a.lParam == b.lParam;
}

class QueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRecording();
    }
};

TEST_F(QueueTest, TakesPostedMessagesOldestFirst) {
    // Extreme values show that nothing is narrowed or loses its sign: a full 32-bit wParam, a
    // negative lParam and INT32_MIN, one of them with no window.
    const Message posted[] = {
        {&first, WM_KEYDOWN, VK_ESCAPE, 1},
        {&second, WM_CLOSE, 0, -1},
        {nullptr, WM_COMMAND, 0xFFFFFFFFu, INT32_MIN},
    };
    for (const Message& m : posted)
        ASSERT_TRUE(postMessage(m.window, m.code, m.wParam, m.lParam));
    for (const Message& m : posted) {
        Message taken{};
        ASSERT_TRUE(takeMessage(taken));
        EXPECT_TRUE(sameMessage(taken, m));
    }
    EXPECT_EQ(countCalls("procedure"), 0); // posting and taking call no procedure
}

// An event the desktop delivers only later is not waited for by a take; a wait gets it.
TEST_F(QueueTest, TakeNeverWaitsButWaitDoes) {
    // The message arrives on the fifth pump. The take pumps once and gives up; the wait pumps four
    // more times, which brings pumpCount to 5.
    scriptMessage(5, &first, WM_KEYDOWN, VK_SPACE);
    Message message{&second, WM_NULL, 7, 8};
    EXPECT_FALSE(takeMessage(message));
    EXPECT_TRUE(sameMessage(message, {&second, WM_NULL, 7, 8})); // untouched
    EXPECT_EQ(pumpCount, 1);

    EXPECT_TRUE(waitMessage(message));
    EXPECT_TRUE(sameMessage(message, {&first, WM_KEYDOWN, VK_SPACE, 0}));
    EXPECT_EQ(pumpCount, 5);
}

struct QuitCase {
    const char* name;
    int32_t exitCode;
    WParam wParam;
};

// An exit code of -1 travels as its 32-bit pattern, so wParam reads 0xFFFFFFFF.
const QuitCase quitCases[] = {{"zero", 0, 0}, {"three", 3, 3}, {"minus_one", -1, 0xFFFFFFFFu}};

struct Quit : QueueTest, testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, CarriesTheExitCodeAndEndsAWait) {
    postQuitMessage(GetParam().exitCode);
    Message message{};
    // False here still comes with a filled message, which is where the exit code is found.
    EXPECT_FALSE(waitMessage(message));
    EXPECT_TRUE(sameMessage(message, {nullptr, WM_QUIT, GetParam().wParam, 0}));
}

INSTANTIATE_TEST_SUITE_P(Queue, Quit, testing::ValuesIn(quitCases), CaseName());

struct WaitCase {
    const char* name;
    WindowHandle window;
    uint32_t code;
    bool result;
};

// The code alone decides the result: WM_QUIT ends the wait even with a window, and a message
// without a window does not.
const WaitCase waitCases[] = {
    {"quit_to_a_window", &first, WM_QUIT, false}, // as a window procedure posts it
    {"close", &first, WM_CLOSE, true},
    {"null", nullptr, WM_NULL, true},
    {"command", nullptr, WM_COMMAND, true},
};

struct Wait : QueueTest, testing::WithParamInterface<WaitCase> {};

TEST_P(Wait, IsFalseOnlyForQuit) {
    const WaitCase& c = GetParam();
    postMessage(c.window, c.code, 0, 0);
    Message message{};
    EXPECT_EQ(waitMessage(message), c.result);
    EXPECT_EQ(message.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Queue, Wait, testing::ValuesIn(waitCases), CaseName());

TEST_F(QueueTest, DispatchHandsTheMessageToItsWindow) {
    EXPECT_EQ(dispatchMessage({&first, WM_KEYDOWN, 2, 3}), static_cast<LResult>(WM_KEYDOWN + 5));
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].numbers, (std::vector<int64_t>{WM_KEYDOWN, 2, 3}));

    // With no window or no procedure the result is 0 and nothing is recorded, so the count below
    // is still 1 from the first dispatch.
    EXPECT_EQ(dispatchMessage({nullptr, WM_QUIT, 0, 0}), 0);
    EXPECT_EQ(dispatchMessage({&noProcedure, WM_CLOSE, 0, 0}), 0);
    EXPECT_EQ(sendMessage(&noProcedure, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(countCalls("procedure"), 1);
}

TEST_F(QueueTest, SendBypassesTheQueue) {
    postMessage(&first, WM_KEYDOWN, 1, 0);
    EXPECT_EQ(sendMessage(&second, WM_CLOSE, 0, 4), static_cast<LResult>(WM_CLOSE + 4));
    EXPECT_EQ(countCalls("procedure"), 1);
    Message message{};
    ASSERT_TRUE(takeMessage(message));
    EXPECT_TRUE(sameMessage(message, {&first, WM_KEYDOWN, 1, 0}));
    EXPECT_FALSE(takeMessage(message));
}

// A full queue refuses the post and keeps what it holds; the ring keeps the order when it wraps.
TEST_F(QueueTest, FullQueueRefusesPosts) {
    // Taking message 0 frees one slot, and the WM_CLOSE posted next fills it, behind message 9999.
    // The loop then expects 1 to 9999 in order before that WM_CLOSE.
    constexpr WParam capacity = 10000;
    for (WParam i = 0; i < capacity; ++i)
        ASSERT_TRUE(postMessage(&first, WM_KEYDOWN, i, 0));
    EXPECT_FALSE(postMessage(&first, WM_CLOSE, 0, 0));

    Message message{};
    ASSERT_TRUE(takeMessage(message));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_TRUE(postMessage(&first, WM_CLOSE, 0, 0));
    EXPECT_FALSE(postMessage(&first, WM_CLOSE, 0, 0));

    for (WParam i = 1; i < capacity; ++i) {
        ASSERT_TRUE(takeMessage(message));
        ASSERT_EQ(message.wParam, i);
    }
    ASSERT_TRUE(takeMessage(message));
    EXPECT_EQ(message.code, WM_CLOSE);
    EXPECT_FALSE(takeMessage(message));
}

// Waits on work beside the loop: from 50 ms on, messages are taken and handed on until the work is
// done (here, by the procedure of the last of them); the counter reads 10 ms later each time.
std::atomic<bool> workDone;

LResult finishingProcedure(WindowHandle, uint32_t code, WParam wParam, LParam) {
    recordCall("finishing", {code, wParam});
    workDone.store(true);
    return 0;
}

WindowRecord finishing{finishingProcedure, nullptr, 0};

TEST_F(QueueTest, ServesMessagesUntilTheWorkIsDone) {
    recordingClock.frequency = 1000;
    recordingClock.counterStep = 10;
    workDone.store(false);
    scriptMessage(1, &first, WM_KEYDOWN, 'A');
    scriptMessage(4, &finishing, WM_KEYDOWN, 'B');
    EXPECT_TRUE(serveMessagesUntil(workDone));
    std::vector<std::vector<int64_t>> handedOn;
    for (const RecordedCall& call : recordedCalls) {
        if (call.name == "procedure" || call.name == "finishing")
            handedOn.push_back(call.numbers);
    }
    const std::vector<std::vector<int64_t>> expected{{WM_KEYDOWN, 'A', 0}, {WM_KEYDOWN, 'B'}};
    EXPECT_EQ(handedOn, expected);
    EXPECT_EQ(pumpCount, 4);
}

// An end request during the wait ends it, and is left for the loop that follows. The work goes
// on for seconds (it is done only 5 s on, or once the wait is over): a wait that took no messages
// until the work was done would end with the work, not with the request.
TEST_F(QueueTest, AnEndRequestEndsTheWaitAndStaysQueued) {
    recordingClock.frequency = 1000;
    recordingClock.counterStep = 10;
    std::atomic<bool> done{false};
    std::mutex lock;
    std::condition_variable over;
    bool waitOver = false;
    std::thread work([&] {
        std::unique_lock<std::mutex> hold(lock);
        over.wait_for(hold, std::chrono::seconds(5), [&] { return waitOver; });
        done.store(true);
    });
    scriptMessage(2, nullptr, WM_QUIT, 3);
    const bool workDone = serveMessagesUntil(done);
    {
        std::lock_guard<std::mutex> hold(lock);
        waitOver = true;
    }
    over.notify_one();
    work.join();
    EXPECT_FALSE(workDone) << "the wait went on past the end request, until the work was done";
    Message message{};
    ASSERT_TRUE(takeMessage(message));
    EXPECT_TRUE(sameMessage(message, {nullptr, WM_QUIT, 3, 0}));
}

// Work done within the first 50 ms (the counter stands still here, so it is) leaves the desktop's
// events untouched, for the loop that follows.
TEST_F(QueueTest, QuickWorkLeavesTheEventsAlone) {
    recordingClock.frequency = 1000;
    std::atomic<bool> done{false};
    scriptMessage(1, &first, WM_KEYDOWN, 'A');
    std::thread work([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        done.store(true);
    });
    EXPECT_TRUE(serveMessagesUntil(done));
    work.join();
    EXPECT_EQ(pumpCount, 0);
    Message message{};
    ASSERT_TRUE(takeMessage(message));
    EXPECT_TRUE(sameMessage(message, {&first, WM_KEYDOWN, 'A', 0}));
}

} // namespace
