#pragma once

#include <cstdint>

#include "platform/frame.h"
#include "platform/queue.h"

// The loop's state, kept while it runs.
struct FrameLoop {
    float ticksPerFrame;    // one frame period in counter ticks, fraction kept
    int64_t lastFrameTicks; // counter at the start of the last drawn frame; 0 before the first
    int64_t nowTicks;       // counter read for the current pacing test
    Message message;        // the message taken last
    // Set before the loop runs: a pass that finds nothing to do waits for the next frame or an
    // event (waitEventsUntil) instead of going round again at once. Off (polling) by default.
    bool waitsBetweenFrames;
    // Set before the loop runs: the frame-rate cap in frames per second; 0 for the drawing
    // area's own (displayConfig.frameRate).
    float frameRate;
};

extern FrameLoop frameLoop;

// Keeps the thread's messages flowing and, whenever none is waiting and a frame period has passed
// since the last frame began, advances the scene, draws it and presents it through deviceContext.
// Between frames it polls without sleeping, or waits where frameLoop.waitsBetweenFrames says so;
// the frames are the same either way. While the frames cannot be seen (frameCanBeSeen) the scene
// goes on advancing at the same pace, but nothing is drawn or presented and the loop waits
// between frames whatever it was told; so too while the scene is paused (showSteering), which
// then stands still, each frame's time passing unused, and is drawn again only where its window
// asks (showSteering.drawAgain). Returns after the pass that took WM_QUIT.
void runFrameLoop(DeviceContext deviceContext);
