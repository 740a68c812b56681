/*
 * Judges a layout against what the screen can do, changing neither and keeping nothing between
 * calls. The screen's size is checked first, then each CRTC against its own limits, its mode and
 * that size; the first mismatch ends the check with false.
 */
#include "platform/linux/guardian/layout_limits.h"

#include <algorithm>
#include <bit>

namespace {

// RandR's rotations: exactly one of these, with any reflection.
constexpr uint16_t rotationBits = 0x0f;
constexpr uint16_t quarterTurns = 0x02 | 0x08; // 90 and 270 degrees
// Beyond any real screen's size in millimetres.
constexpr int32_t mostMillimetres = 100000;

template <typename Item> const Item* withId(const std::vector<Item>& items, auto id, auto field) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const Item& item) { return item.*field == id; });
    return found == items.end() ? nullptr : &*found;
}

bool crtcFits(const CrtcLayout& crtc, const ScreenLayout& layout, const ScreenLimits& limits) {
    const CrtcLimits* can = withId(limits.crtcs, crtc.crtc, &CrtcLimits::crtc);
    if (can == nullptr)
        return false;
    if (crtc.mode == 0)
        return crtc.outputs.empty();
    const ModeSize* mode = withId(limits.modes, crtc.mode, &ModeSize::mode);
    const uint16_t rotation = crtc.rotation & rotationBits;
    // Masking must leave exactly one rotation bit: 0x03 leaves two and 0x10, a reflection alone,
    // leaves none, so both are refused.
    if (mode == nullptr || !std::has_single_bit(unsigned(rotation)) ||
        (crtc.rotation & ~can->rotations) != 0)
        return false;
    const bool turned = (rotation & quarterTurns) != 0;
    if (crtc.width != (turned ? mode->height : mode->width) ||
        crtc.height != (turned ? mode->width : mode->height))
        return false;
    // Summed in 64 bits so that a signed position and an unsigned width add without wrapping. A
    // CRTC may touch the edge: 1024 + 800 fits a width of 1824.
    if (crtc.x < 0 || crtc.y < 0 || int64_t(crtc.x) + crtc.width > layout.size.width ||
        int64_t(crtc.y) + crtc.height > layout.size.height)
        return false;
    return !crtc.outputs.empty() &&
           std::all_of(crtc.outputs.begin(), crtc.outputs.end(), [&](uint64_t output) {
               return std::count(can->outputs.begin(), can->outputs.end(), output) == 1;
           });
}

} // namespace

bool layoutFitsScreen(const ScreenLayout& layout, const ScreenLimits& limits) {
    const ScreenSize& size = layout.size;
    if (size.width < limits.minWidth || size.width > limits.maxWidth ||
        size.height < limits.minHeight || size.height > limits.maxHeight || size.mmWidth <= 0 ||
        size.mmWidth > mostMillimetres || size.mmHeight <= 0 || size.mmHeight > mostMillimetres)
        return false;
    bool shows = false;
    for (size_t i = 0; i < layout.crtcs.size(); ++i) {
        const CrtcLayout& crtc = layout.crtcs[i];
        // withId finds the first entry with an id, so a second entry with the same id has another
        // address and is refused.
        if (!crtcFits(crtc, layout, limits) ||
            withId(layout.crtcs, crtc.crtc, &CrtcLayout::crtc) != &crtc)
            return false;
        shows = shows || crtc.mode != 0;
    }
    return shows;
}
