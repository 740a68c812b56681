/*
 * Tests that layoutWords and layoutFromWords undo each other, and that the reader refuses words
 * cut short, extended or altered. The altered cases start from a valid encoding and change one
 * word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/linux/guardian/published_layout.h"

namespace {

// Two outputs side by side, one of them on two connectors, and a CRTC that is off.
const ScreenLayout desktop{{2048, 768, 540, 203},
                           {{0x3f, 0x40, 0, 0, 1024, 768, 1, {0x42}},
                            {0x50, 0x44, 1024, 0, 1024, 768, 2, {0x51, 0x52}},
                            {0x60, 0, 0, 0, 0, 0, 1, {}}}};

TEST(PublishedLayout, ComesBackAsItWasWritten) {
    const ScreenLayout layouts[] = {
        desktop,
        {{800, 600, 210, 158}, {}},
        // A CRTC left of and above the screen's origin, as a layout in flux may have it.
        {{1024, 768, 270, 203}, {{0x3f, 0x40, -16, -8, 1024, 768, 8, {0x42}}}},
    };
    for (const ScreenLayout& layout : layouts) {
        const std::vector<uint32_t> words = layoutWords(layout);
        const std::optional<ScreenLayout> read = layoutFromWords(words.data(), words.size());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, layout);
    }
}

TEST(PublishedLayout, RefusesWordsThatAreNotExactlyALayout) {
    const std::vector<uint32_t> words = layoutWords(desktop);
    // The desktop takes 6 + 9 + 10 + 8 = 33 words; every shorter length, from 0 to 32, must be
    // refused.
    for (size_t count = 0; count < words.size(); ++count) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(layoutFromWords(words.data(), count).has_value());
    }
    std::vector<uint32_t> longer = words;
    longer.push_back(0);
    EXPECT_FALSE(layoutFromWords(longer.data(), longer.size()).has_value());

    struct Case {
        const char* name;
        // Index into the words: the first CRTC starts at 6, so 6 + 6 is its rotation and 6 + 7 its
        // count of outputs.
        size_t word;
        // The rotation 0x10001 would become a plausible 1 if cut to 16 bits, so it has to be
        // refused before the cast.
        uint32_t value;
    } const cases[] = {
        {"another tag", 0, 0x4f564c32},
        {"more CRTCs than words", 5, 0xffffffff},
        {"more outputs than words", 6 + 7, 0xfffffff0},
        {"a rotation beyond 16 bits", 6 + 6, 0x10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> changed = words;
        changed[c.word] = c.value;
        EXPECT_FALSE(layoutFromWords(changed.data(), changed.size()).has_value());
    }
}

} // namespace
