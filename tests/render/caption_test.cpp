#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "offscreen.h"
#include "render/caption_font.h"
#include "render/captions.h"
#include "render/draw_scene.h"
#include "render/drawing_viewport.h"
#include "render/render_state.h"
#include "render/still_layer.h"
#include "render/textures.h"

namespace {

struct Worded {
    const char* name;
    const char* locale;
    PhotoCaption caption;
    const char* path;
    int64_t taken;
    const char* text;
};

void PrintTo(const Worded& worded, std::ostream* out) {
    *out << worded.name;
}

// 14 March 2021, 15:09:26, and 31 December 1999, 23:30, on the camera's clock.
constexpr int64_t march2021 = 1615734566;
constexpr int64_t newYearsEve1999 = 946683000;

const Worded wordings[] = {
    {"date_in_c", "C", PhotoCaption::Date, "a.jpg", march2021, "03/14/21"},
    {"date_in_german", "de_DE.UTF-8", PhotoCaption::Date, "a.jpg", march2021, "14.03.2021"},
    {"date_in_american", "en_US.UTF-8", PhotoCaption::Date, "a.jpg", march2021, "03/14/2021"},
    {"date_in_japanese", "ja_JP.UTF-8", PhotoCaption::Date, "a.jpg", march2021,
     "2021\u5e7403\u670814\u65e5"},
    // The camera's clock is read as it is, whatever this machine's time zone.
    {"date_late_in_the_day", "C", PhotoCaption::Date, "a.jpg", newYearsEve1999, "12/31/99"},
    {"no_date_known", "de_DE.UTF-8", PhotoCaption::Date, "a.jpg", 0, ""},
    {"name_in_its_folders", "C", PhotoCaption::Name, "2023/summer/IMG_0001.JPG", march2021,
     "2023/summer/IMG_0001.JPG"},
    {"name_beyond_ascii", "de_DE.UTF-8", PhotoCaption::Name, "Stra\u00dfe/\u00e4.jpg", 0,
     "Stra\u00dfe/\u00e4.jpg"},
    {"name_with_a_control_byte", "C", PhotoCaption::Name, "cut\033]0;x\007.png", 0,
     "cut\\x1b]0;x\\x07.png"},
    {"none", "C", PhotoCaption::None, "a.jpg", march2021, ""},
};

// The locales made at build time (localedef), from a folder of the tests' own, and a time zone
// far from UTC, where a date read as local time would be the next day's.
class CaptionWords : public testing::TestWithParam<Worded> {
  protected:
    void SetUp() override {
        setenv("LOCPATH", TEST_LOCALES, 1);
        setenv("TZ", "<+14>-14", 1);
        tzset();
    }
    void TearDown() override {
        std::setlocale(LC_TIME, "C");
        unsetenv("LOCPATH");
        unsetenv("TZ");
        tzset();
    }
};

} // namespace

TEST_P(CaptionWords, AreThoseOfTheLocaleOrTheName) {
    const Worded& worded = GetParam();
    ASSERT_NE(std::setlocale(LC_TIME, worded.locale), nullptr) << worded.locale;
    EXPECT_EQ(captionText(worded.caption, worded.path, worded.taken), worded.text);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionWords, testing::ValuesIn(wordings),
                         [](const testing::TestParamInfo<Worded>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct Placed {
    const char* name;
    int areaWidth, areaHeight; // the drawing area on the screen, in pixels
    AreaBox picture;           // where the picture lies, in the area's 800 x 600 units
    int width, height;         // the caption's size in pixels
    // The text's size, and where the caption lies in pixels from the area's top left corner.
    int textSize;
    int left, top, right, bottom;
};

void PrintTo(const Placed& placed, std::ostream* out) {
    *out << placed.name;
}

constexpr AreaBox wholeArea{0, 0, 800, 600};
// A portrait fitted, black left and right of it.
constexpr AreaBox portrait{212.5, 0, 587.5, 600};
// A panorama filling the area, reaching beyond its sides.
constexpr AreaBox panorama{-800, 0, 1600, 600};

// In the bottom-right corner of what is seen of the picture, half the text's size in from its
// edges; the text a twenty-fifth of the area's height on the screen.
const Placed placings[] = {
    {"area_800x600", 800, 600, wholeArea, 100, 30, 24, 688, 558, 788, 588},
    {"portrait_800x600", 800, 600, portrait, 100, 30, 24, 475, 558, 575, 588},
    {"panorama_800x600", 800, 600, panorama, 100, 30, 24, 688, 558, 788, 588},
    {"area_1024x768", 1024, 768, wholeArea, 128, 38, 31, 881, 715, 1009, 753},
    {"portrait_1440x1080", 1440, 1080, portrait, 180, 54, 43, 856, 1005, 1036, 1059},
    {"area_2880x2160", 2880, 2160, wholeArea, 360, 108, 86, 2477, 2009, 2837, 2117},
    {"preview_200x150", 200, 150, wholeArea, 25, 8, 6, 172, 139, 197, 147},
};

class CaptionPlace : public testing::TestWithParam<Placed> {};

} // namespace

TEST_P(CaptionPlace, IsInThePicturesCornerOnTheScreensPixels) {
    const Placed& placed = GetParam();
    const int32_t size = captionTextSize(placed.areaHeight);
    EXPECT_EQ(size, placed.textSize);
    // The area anywhere in the window: the box is counted from its top left corner.
    const Viewport area{17, 5, placed.areaWidth, placed.areaHeight};
    const AreaBox box = captionBox(placed.picture, area, placed.width, placed.height, size);
    const double across = placed.areaWidth / 800.0, down = placed.areaHeight / 600.0;
    EXPECT_DOUBLE_EQ(box.left * across, placed.left);
    EXPECT_DOUBLE_EQ(box.top * down, placed.top);
    EXPECT_DOUBLE_EQ(box.right * across, placed.right);
    EXPECT_DOUBLE_EQ(box.bottom * down, placed.bottom);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionPlace, testing::ValuesIn(placings),
                         [](const testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

namespace {

constexpr Rgba grey{128, 128, 128, 255};

// A grey picture in slot 0 of an 800 x 600 drawing area, stretched; no rolls in the view yet.
class CaptionPixels : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        captionTable = {};
        writeFile("Image1.jpg", solidJpeg(64, 48, grey));
        glInit(nullptr);
        ASSERT_NE(textureTable.names[0], 0u);
    }

    // A caption comes with a new picture, which the still layer keeps anew; here it comes alone.
    void captionSlot0(const char* text) {
        setCaption(0, text);
        stillLayer.kept = false;
    }

    std::vector<Rgba> frameNow() {
        std::vector<Rgba> pixels;
        for (int y = 0; y < surfaceHeight; ++y) {
            for (int x = 0; x < surfaceWidth; ++x)
                pixels.push_back(pixelAt(x, y));
        }
        return pixels;
    }
};

} // namespace

// Without a caption the picture is all there is; with one, only the pixels of its box change:
// the band darker than the picture, the text lighter.
TEST_F(CaptionPixels, OnlyTheCaptionsBoxChanges) {
    drawScene();
    const std::vector<Rgba> plain = frameNow();
    for (const Rgba& pixel : plain)
        ASSERT_TRUE(near(pixel, grey)) << testing::PrintToString(pixel);

    captionSlot0("03/14/21");
    drawScene();
    const std::vector<Rgba> captioned = frameNow();
    ASSERT_GT(captionTable.widths[0], 0);
    const AreaBox box = captionBox(wholeArea, {0, 0, 800, 600}, captionTable.widths[0],
                                   captionTable.heights[0], captionTextSize(600));
    int dark = 0, light = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const Rgba pixel = captioned[size_t(y) * 800 + x];
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
                dark += pixel.r < 70;
                light += pixel.r > 200;
            } else {
                ASSERT_EQ(pixel.r, plain[size_t(y) * 800 + x].r) << x << ", " << y;
            }
        }
    }
    const int area = captionTable.widths[0] * captionTable.heights[0];
    EXPECT_GT(dark, area / 2);
    EXPECT_GT(light, area / 20);

    // Taken away again, nothing is drawn.
    captionSlot0("");
    drawScene();
    const std::vector<Rgba> again = frameNow();
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(again[i].r, plain[i].r) << i;
}

// The caption is made for the area's size on the screen: twice as high on an area twice as high,
// drawn pixel for pixel.
TEST_F(CaptionPixels, FollowsTheAreasSizeOnTheScreen) {
    captionSlot0("03/14/21");
    drawScene();
    const int width = captionTable.widths[0], height = captionTable.heights[0];
    ASSERT_GT(height, 0);
    useSurface(1600, 1200);
    drawScene();
    EXPECT_NEAR(captionTable.heights[0], 2 * height, 3);
    EXPECT_NEAR(captionTable.widths[0], 2 * width, 6);
    GLint textureWidth = 0;
    glBindTexture(GL_TEXTURE_2D, captionTable.names[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    EXPECT_EQ(textureWidth, captionTable.widths[0]);
}

// A line in the system's sans font: as high as the font's line at that size, any script the
// system's fonts have, bytes that are no UTF-8 passed over, and no wider than it may be.
TEST(CaptionFont, DrawsALineNoWiderThanItMayBe) {
    TextPixels pixels;
    ASSERT_TRUE(drawText("03/14/21", 24, 1000, pixels));
    EXPECT_GT(pixels.width, 24 * 3);
    EXPECT_GE(pixels.height, 24);
    EXPECT_LE(pixels.height, 24 * 3 / 2);
    const int32_t dateWidth = pixels.width;
    int covered = 0;
    for (const uint8_t coverage : pixels.coverage)
        covered += coverage > 128;
    EXPECT_GT(covered, pixels.width * pixels.height / 20);

    ASSERT_TRUE(drawText("\xff"
                         "03/14/21\xc0",
                         24, 1000, pixels));
    EXPECT_EQ(pixels.width, dateWidth);
    EXPECT_FALSE(drawText("\xff\xfe", 24, 1000, pixels));
    ASSERT_TRUE(drawText("Stra\u00dfe/\u00e4\u00f6\u00fc/\u6771\u4eac.jpg", 24, 1000, pixels));

    // A name too long for its place keeps its end: the line ends as ".jpg" on its own does.
    TextPixels ending;
    ASSERT_TRUE(drawText(".jpg", 24, 1000, ending));
    ASSERT_TRUE(drawText(std::string(300, 'x') + ".jpg", 24, 200, pixels));
    EXPECT_LE(pixels.width, 200);
    EXPECT_GT(pixels.width, 150);
    ASSERT_EQ(pixels.height, ending.height);
    for (int32_t y = 0; y < ending.height; ++y) {
        for (int32_t x = 0; x < ending.width; ++x) {
            ASSERT_EQ(pixels.coverage[size_t(y) * pixels.width + pixels.width - ending.width + x],
                      ending.coverage[size_t(y) * ending.width + x])
                << x << ", " << y;
        }
    }
}
