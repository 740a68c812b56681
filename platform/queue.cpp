/*
 * Keeps a ring of posted messages for each thread and delivers messages to window procedures. Both
 * ways of taking a message pump the desktop's events first, so what those events post can be taken
 * in the same call. Sending and dispatching bypass the ring and run the procedure on the caller's
 * stack.
 */
#include "platform/queue.h"

#include <cstddef>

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

LResult dispatchMessage(const Message& message) {
    return sendMessage(message.window, message.code, message.wParam, message.lParam);
}

LResult sendMessage(WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    if (window == nullptr || window->procedure == nullptr)
        return 0;
    return window->procedure(window, code, wParam, lParam);
}
