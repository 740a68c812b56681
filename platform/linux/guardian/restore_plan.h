#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The screen as RandR describes it, and what it takes to bring it back to a layout seen before.
// Plain data: the X side (xrandr_screen_layout.cpp) reads and applies it.

struct CrtcLayout {
    uint64_t crtc;
    uint64_t mode; // 0 when the CRTC is off
    int32_t x, y;
    uint32_t width, height; // of its mode as shown, rotation applied
    uint16_t rotation;
    std::vector<uint64_t> outputs;
    bool operator==(const CrtcLayout&) const = default;
};

struct ScreenSize {
    int32_t width, height;     // in pixels
    int32_t mmWidth, mmHeight; // in millimetres
    bool operator==(const ScreenSize&) const = default;
};

struct ScreenLayout {
    ScreenSize size;
    std::vector<CrtcLayout> crtcs;
    bool operator==(const ScreenLayout&) const = default;
};

// The changes that bring the screen from `found` back to `saved`, in this order: CRTCs turned off
// that would not fit the saved screen, the screen's size, then the CRTCs set as saved. The server
// refuses a screen too small for a CRTC, so none is changed the other way round.
struct RestorePlan {
    std::vector<uint64_t> crtcsToDisable;
    std::optional<ScreenSize> screenSize;
    std::vector<CrtcLayout> crtcsToSet;
};

RestorePlan planRestore(const ScreenLayout& saved, const ScreenLayout& found);

// Whether the plan changes nothing: the screen is as saved.
bool nothingToRestore(const RestorePlan& plan);
