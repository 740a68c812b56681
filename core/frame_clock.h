#pragma once

// Seconds between frames from the platform counter. Both fields are 32-bit floats on purpose:
// each reading is rounded to a float, and lastReading keeps that very rounded value, so time is
// quantised but never lost from frame to frame.
struct FrameClock {
    float frequency;   // counter ticks per second
    float lastReading; // counter at the last clockStart or clockTick
};

extern FrameClock frameClock;

void clockStart();
// Seconds since the previous reading; moves lastReading on.
float clockTick();
