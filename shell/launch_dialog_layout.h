#pragma once

#include <cstdint>

#include "res/launch_dialog_ids.h"

// The launch dialog's design, in pixels at 96 DPI: its client area, and where each control goes
// in it, in id order: a control's width and height are the client area's less these.
inline constexpr int32_t launchDialogDesignWidth = 248;
inline constexpr int32_t launchDialogDesignHeight = 160;

struct ControlPlace {
    uint32_t id;
    int32_t x;
    int32_t y;
    int32_t widthLess;
    int32_t heightLess;
};
inline constexpr ControlPlace controlLayout[] = {
    {runButtonId, 8, 128, 140, 130},      {exitButtonId, 133, 128, 140, 130},
    {videoModeGroupId, 8, 10, 15, 50},    {fullscreenButtonId, 80, 40, 140, 130},
    {windowedButtonId, 80, 70, 140, 130},
};

// A size of the design, drawn at SCALE quarters of it, to the nearest pixel.
constexpr int32_t scaledDesign(int32_t pixels, int32_t scale) {
    return (pixels * scale + 2) / 4;
}
