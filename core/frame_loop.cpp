#include "core/frame_loop.h"

#include <cmath>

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
