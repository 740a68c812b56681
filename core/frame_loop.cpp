#include "core/frame_loop.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/display_config.h"
#include "core/frame_clock.h"
#include "core/scene.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/messages.h"
#include "render/draw_scene.h"

FrameLoop frameLoop;

void runFrameLoop(DeviceContext deviceContext) {
    clockStart();
    const float frameRate =
        frameLoop.frameRate != 0 ? frameLoop.frameRate : displayConfig.frameRate;
    frameLoop.ticksPerFrame =
        static_cast<float>(counterFrequency() / static_cast<double>(frameRate));
    frameLoop.message.code = 0;
    do {
        if (takeMessage(frameLoop.message)) {
            dispatchMessage(frameLoop.message);
        } else {
            frameLoop.nowTicks = counterNow();
            // A frame nobody sees is not drawn; the scene still advances, so that it shows
            // again where it would have been. A paused scene stands as it was last drawn, and
            // its frames still take their time from the clock, so that it goes on from a
            // frame's time, not from the whole pause.
            const bool seen = frameCanBeSeen(deviceContext);
            const bool drawn = seen && (showSteering.paused == 0 || showSteering.drawAgain != 0);
            if (static_cast<double>(frameLoop.lastFrameTicks) +
                    static_cast<double>(frameLoop.ticksPerFrame) <=
                static_cast<double>(frameLoop.nowTicks)) {
                // A fresh reading, not nowTicks: the frame starts now.
                frameLoop.lastFrameTicks = counterNow();
                const float dt = clockTick();
                updateScene(dt);
                if (drawn) {
                    showSteering.drawAgain = 0;
                    swapBuffers(deviceContext, drawScene(backBufferAge(deviceContext)));
                }
            } else if (frameLoop.waitsBetweenFrames || !drawn) {
                // Until the first counter reading that the pacing test above lets draw.
                waitEventsUntil(
                    static_cast<int64_t>(std::ceil(static_cast<double>(frameLoop.lastFrameTicks) +
                                                   static_cast<double>(frameLoop.ticksPerFrame))));
            }
        }
    } while (frameLoop.message.code != WM_QUIT);
}

bool serveMessagesUntil(const std::atomic<bool>& done) {
    // How often `done` is looked at while no event comes: well within the time an end may take.
    const int64_t lookEvery = counterFrequency() / 100;
    // Work that is done within half the time an end may take (a picture of the screen's size
    // decodes in milliseconds) leaves the desktop's events to the frame loop, as a start that
    // waits on nothing does: weston placing a full-screen window while its events were served
    // here left the show drawing a part of it, now and then, in the tests.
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
