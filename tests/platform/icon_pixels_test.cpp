#include <gtest/gtest.h>

#include "platform/icon_pixels.h"

namespace {

// Palette entry c is {c * 16 + 1, c * 16 + 2, c * 16 + 3}: every colour and channel tells apart.
// Four bytes are set, at the corners of the picture and at the start of the second row; all the
// other pixels are entry 0.
IconImage cornerIcon() {
    IconImage icon{};
    for (int c = 0; c < 16; ++c) {
        icon.palette[c][0] = static_cast<uint8_t>(c * 16 + 1);
        icon.palette[c][1] = static_cast<uint8_t>(c * 16 + 2);
        icon.palette[c][2] = static_cast<uint8_t>(c * 16 + 3);
    }
    icon.pixels[0] = 0x1E;   // (0, 0) and (1, 0)
    icon.pixels[15] = 0x23;  // (30, 0) and (31, 0)
    icon.pixels[16] = 0x45;  // (0, 1) and (1, 1)
    icon.pixels[511] = 0x6F; // (30, 31) and (31, 31)
    return icon;
}

struct PixelCase {
    int x;
    int y;
    int entry; // the palette entry the pixel shows
};

// The left pixel of a byte is its high nibble; rows follow one another with no gap.
constexpr PixelCase pixelCases[] = {
    {0, 0, 1}, {1, 0, 14}, {2, 0, 0},   {30, 0, 2},   {31, 0, 3},  {0, 1, 4},   {1, 1, 5},
    {2, 1, 0}, {31, 1, 0}, {30, 31, 6}, {31, 31, 15}, {29, 31, 0}, {16, 16, 0},
};

TEST(IconPixels, EachPixelIsItsPaletteEntryOpaque) {
    const IconPixels rgba = iconPixels(cornerIcon());
    for (const PixelCase& c : pixelCases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
        const uint8_t* pixel = &rgba[static_cast<size_t>(c.y * iconSide + c.x) * 4];
        EXPECT_EQ(pixel[0], c.entry * 16 + 1);
        EXPECT_EQ(pixel[1], c.entry * 16 + 2);
        EXPECT_EQ(pixel[2], c.entry * 16 + 3);
        EXPECT_EQ(pixel[3], 255);
    }
}

} // namespace
