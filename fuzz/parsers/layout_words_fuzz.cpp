// Each input is the 32-bit words of a property that a display guardian reads as a published
// layout. What the parser takes must be exactly what layoutWords writes for it, and the check
// against a screen's limits must hold for any layout it takes.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/linux/guardian/layout_limits.h"
#include "platform/linux/guardian/published_layout.h"

namespace {

// A dummy driver's screen: two CRTCs, three modes.
const ScreenLimits limits{320,
                          200,
                          8192,
                          8192,
                          {{0x40, 1024, 768}, {0x41, 800, 600}, {0x42, 640, 480}},
                          {{0x3f, 0x3f, {0x50}}, {0x3e, 0x01, {0x51}}}};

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
    layoutFitsScreen(*layout, limits);
    return 0;
}
