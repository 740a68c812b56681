#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>
#include <turbojpeg.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "tests/support/case_name.h"

namespace {

constexpr int fileWidth = 4000, fileHeight = 3000;
constexpr int factor = fileWidth / 800; // 5: the drawing area is a fifth of the file each way

using Rgb = std::vector<uint8_t>; // packed r, g, b, top row first

Rgb paint(int width, int height, const std::function<Rgba(int, int)>& pixel) {
    Rgb rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
        }
    }
    return rgb;
}

std::vector<uint8_t> encode(const Rgb& rgb, int width, int height) {
    return encodeJpeg(rgb.data(), width, height, TJPF_RGB, TJSAMP_444, 95);
}

// What the file holds, decoded at full size by TurboJPEG.
Rgb decodeFully(const std::vector<uint8_t>& jpeg, int width, int height) {
    Rgb rgb(size_t(width) * height * 3);
    tjhandle decoder = tjInitDecompress();
    EXPECT_EQ(
        tjDecompress2(decoder, jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0),
        0);
    tjDestroy(decoder);
    return rgb;
}

// The drawing area as it should look: each screen pixel the mean of the 5 x 5 file pixels it
// covers, the exact area filter for this ratio.
Rgb areaAverage(const Rgb& full) {
    const int width = displayConfig.width, height = displayConfig.height;
    Rgb out(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum +=
                            full[(size_t(y * factor + dy) * fileWidth + x * factor + dx) * 3 + c];
                    }
                }
                out[(size_t(y) * width + x) * 3 + c] =
                    uint8_t((sum + factor * factor / 2) / (factor * factor));
            }
        }
    }
    return out;
}

class PictureQuality : public Offscreen {
  protected:
    // The background of slot `slot` on the screen, top row first, as packed r, g, b.
    Rgb background(int slot) {
        showState.pictureIndex = slot;
        drawScene();
        glFinish();
        const int width = displayConfig.width, height = displayConfig.height;
        Rgb out(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgba c = pixelAt(x, y);
                uint8_t* p = &out[(size_t(y) * width + x) * 3];
                p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
            }
        }
        return out;
    }

    // Loads the 4000 x 3000 picture as Image1.jpg and the same picture downscaled beforehand
    // with the exact area filter as Image2.jpg (800 x 600), and draws both frames.
    void drawBoth(const std::function<Rgba(int, int)>& pixel) {
        std::vector<uint8_t> large =
            encode(paint(fileWidth, fileHeight, pixel), fileWidth, fileHeight);
        ideal = areaAverage(decodeFully(large, fileWidth, fileHeight));
        writeFile("Image1.jpg", large);
        writeFile("Image2.jpg", encode(ideal, displayConfig.width, displayConfig.height));
        glInit(nullptr);
        ASSERT_NE(textureTable.names[1], 0u);
        fromLarge = background(0);
        fromSmall = background(1);
    }

    Rgb ideal, fromLarge, fromSmall;
};

double meanDifference(const Rgb& a, const Rgb& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return sum / double(a.size());
}

// The largest difference between the means of 10 x 10 screen cells and the mean of the whole:
// moiré is such a slow beat of light and dark across the screen.
double beat(const Rgb& frame) {
    const int width = displayConfig.width, height = displayConfig.height, cell = 10;
    double whole = 0;
    for (uint8_t v : frame) {
        whole += v;
    }
    whole /= double(frame.size());
    double largest = 0;
    for (int cy = 0; cy < height; cy += cell) {
        for (int cx = 0; cx < width; cx += cell) {
            double sum = 0;
            for (int y = cy; y < cy + cell; ++y) {
                for (int x = cx; x < cx + cell; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        sum += frame[(size_t(y) * width + x) * 3 + c];
                    }
                }
            }
            largest = std::max(largest, std::abs(sum / (cell * cell * 3) - whole));
        }
    }
    return largest;
}

TEST_F(PictureQuality, ALargePhotoLooksAtLeastAsGoodAsOneDownscaledBeforehand) {
    // Shading, fine texture and hard edges, so that both blur and aliasing would show.
    drawBoth([](int x, int y) {
        double u = x / double(fileWidth), v = y / double(fileHeight);
        int texture = int(40 * std::sin(x * 0.9) * std::sin(y * 0.7));
        bool edge = (x / 250 + y / 250) % 2 == 0;
        return Rgba{int(60 + 120 * u) + texture, int(50 + 150 * v) - texture / 2, edge ? 200 : 40,
                    255};
    });
    double large = meanDifference(fromLarge, ideal);
    double small = meanDifference(fromSmall, ideal);
    std::printf("mean difference from the area average: from 4000 x 3000 %.2f, from 800 x 600 "
                "%.2f\n",
                large, small);
    // Both frames end in the same 1024 x 512 texture, sampled the same way; what differs is the
    // filter before it: for the small file the exact area average that both are measured
    // against, for the large one the decoder's DCT scaling, a sharper low-pass. That difference
    // is worth under half a level on average (2.5 against 2.1 here); sampling the full-size
    // picture, as the upload did before, costs more than two (4.5).
    EXPECT_LE(large, small + 0.5);
}

TEST_F(PictureQuality, FineStripesAverageOutInsteadOfBeating) {
    // White one column in three: 85 on average, and far finer than a screen pixel.
    drawBoth([](int x, int) {
        int v = x % 3 == 0 ? 255 : 0;
        return Rgba{v, v, v, 255};
    });
    std::printf("beat: from 4000 x 3000 %.2f, from 800 x 600 %.2f, area average %.2f\n",
                beat(fromLarge), beat(fromSmall), beat(ideal));
    // Even the exact area average beats a little (five columns hold one or two white ones):
    // 3.5 here. A full-size picture sampled one texel in five, as the upload did before, beats
    // by 11; the decoder's scaling by 2.5.
    EXPECT_LE(beat(fromLarge), beat(ideal) + 4);
}

// GLU's own rescale, as the upload made it of a picture at its own size before: the frame drawn
// from a texture that gluBuild2DMipmaps scaled from the picture decoded in full. At the drawing
// area's size and one a little smaller, which GLU scaled to 1024 x 512 and to 512 x 512.
struct GluSize {
    const char* name;
    int width, height;
};

const GluSize gluSizes[] = {{"drawing_area", 800, 600}, {"smaller", 640, 480}};

class GluRescale : public PictureQuality, public testing::WithParamInterface<GluSize> {};

TEST_P(GluRescale, TexturesLookAsGLUScaledThem) {
    const auto pixel = [](int x, int y) {
        int texture = int(40 * std::sin(x * 0.9) * std::sin(y * 0.7));
        bool edge = (x / 50 + y / 50) % 2 == 0;
        return Rgba{int(60 + x / 5) + texture, int(50 + y / 4) - texture / 2, edge ? 200 : 40, 255};
    };
    const int width = GetParam().width, height = GetParam().height;
    std::vector<uint8_t> jpeg = encode(paint(width, height, pixel), width, height);
    writeFile("Image1.jpg", jpeg);
    glInit(nullptr);
    ASSERT_NE(textureTable.names[0], 0u);
    Rgb ours = background(0);

    Rgb full = decodeFully(jpeg, width, height);
    glBindTexture(GL_TEXTURE_2D, textureTable.names[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGB, GL_UNSIGNED_BYTE, full.data());
    Rgb glus = background(0);
    double difference = meanDifference(ours, glus);
    std::printf("%d x %d: mean difference from GLU's rescale %.2f\n", width, height, difference);
    // GLU averages the boxes each texel covers; pixman's bilinear filter weighs the two
    // nearest pixels each way. On this picture's fine texture and hard edges they part by
    // well under a level of 255 (0.6 and 0.4 here); a texel off by one pixel would part them
    // by several.
    EXPECT_LE(difference, 1.0);
}

INSTANTIATE_TEST_SUITE_P(PictureQuality, GluRescale, testing::ValuesIn(gluSizes), CaseName());

} // namespace
