// Each input is the 32-bit words of a property that a display guardian reads as a published
// layout. What the parser takes must be exactly what layoutWords writes for it, and the check
// against a screen's limits must take any layout it takes.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/linux/guardian/layout_limits.h"
#include "platform/linux/guardian/published_layout.h"

namespace {

// A screen with the layout's own CRTCs, modes and outputs, so that the check goes past naming them
// and on to how they fit.
ScreenLimits limitsFor(const ScreenLayout& layout) {
    ScreenLimits limits{1, 1, 16384, 16384, {}, {}};
    for (const CrtcLayout& crtc : layout.crtcs) {
        limits.modes.push_back({crtc.mode, crtc.width, crtc.height});
        limits.crtcs.push_back({crtc.crtc, 0x3f, crtc.outputs});
    }
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint32_t> words(size / sizeof(uint32_t));
    if (!words.empty())
        std::memcpy(words.data(), data, words.size() * sizeof(uint32_t));
    const std::optional<ScreenLayout> layout = layoutFromWords(words.data(), words.size());
    if (!layout)
        return 0;
    if (layoutWords(*layout) != words)
        __builtin_trap();
    layoutFitsScreen(*layout, limitsFor(*layout));
    return 0;
}
