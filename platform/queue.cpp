#include "platform/queue.h"

#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/messages.h"

namespace {

// As many posted messages as the original platform lets a thread hold; a fixed ring, so posting
// never allocates, not even while frames are drawn.
constexpr size_t queueCapacity = 10000;

struct MessageQueue {
    Message messages[queueCapacity];
    size_t first; // index of the oldest message
    size_t count;
};

// Per thread, so no lock is needed; static storage starts it zeroed, which is an empty ring.
thread_local MessageQueue threadQueue;

bool takeQueued(Message& message) {
    if (threadQueue.count == 0)
        return false;
    message = threadQueue.messages[threadQueue.first];
    threadQueue.first = (threadQueue.first + 1) % queueCapacity;
    --threadQueue.count;
    return true;
}

} // namespace

bool postMessage(WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    if (threadQueue.count == queueCapacity)
        return false;
    // The slot behind the newest message, wrapped at the end: first 9998 and count 5 give slot 3.
    const size_t slot = (threadQueue.first + threadQueue.count) % queueCapacity;
    threadQueue.messages[slot] = {window, code, wParam, lParam};
    ++threadQueue.count;
    return true;
}

void postQuitMessage(int32_t exitCode) {
    postMessage(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

bool takeMessage(Message& message) {
    pumpEvents();
    return takeQueued(message);
}

bool waitMessage(Message& message) {
    pumpEvents();
    // A wake-up need not bring a message, so the ring is tried again after each wait and pump.
    while (!takeQueued(message)) {
        waitEvents();
        pumpEvents();
    }
    return message.code != WM_QUIT;
}

bool serveMessagesUntil(const std::atomic<bool>& done) {
    const int64_t lookEvery = counterFrequency() / 100;
    const int64_t servedFrom = counterNow() + counterFrequency() / 20;
    while (!done.load() && counterNow() < servedFrom)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Message message;
    while (!done.load()) {
        if (!takeMessage(message)) {
            waitEventsUntil(counterNow() + lookEvery);
        } else if (message.code == WM_QUIT) {
            postMessage(message.window, WM_QUIT, message.wParam, message.lParam);
            return false;
        } else {
            dispatchMessage(message);
        }
    }
    return true;
}

LResult dispatchMessage(const Message& message) {
    return sendMessage(message.window, message.code, message.wParam, message.lParam);
}

LResult sendMessage(WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    if (window == nullptr || window->procedure == nullptr)
        return 0;
    return window->procedure(window, code, wParam, lParam);
}
