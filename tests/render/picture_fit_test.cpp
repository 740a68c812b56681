#include <cmath>
#include <cstdio>
#include <string>

#include <GL/gl.h>

#include "libjpeg_files.h"
#include "offscreen.h"
#include "render/draw_scene.h"
#include "render/drawing_viewport.h"
#include "render/render_state.h"
#include "render/textures.h"

namespace {

// A picture of 5 x 5 cells, each of its own colour, none black: where a cell shows on the
// screen tells which part of the picture is drawn there, and black tells where none is.
Rgba cell(double u, double v) {
    const int i = int(u * 5), j = int(v * 5);
    return {40 + 45 * i, 40 + 45 * j, 220 - 20 * (i + j), 255};
}

struct Laid {
    const char* name;
    int width, height; // the picture upright
    bool storedTurned; // stored a quarter turn anticlockwise, EXIF orientation 6, as a phone does
    PictureFit fit;
    int windowWidth, windowHeight;
    // Where the picture lies in the drawing area's 800 x 600 units: left, top, right, bottom.
    double left, top, right, bottom;
};

void PrintTo(const Laid& laid, std::ostream* out) {
    *out << laid.name;
}

// A phone's 1600 x 2560 portrait and a 3200 x 800 panorama, each laid in three ways.
const Laid laidPictures[] = {
    // Stretched over the whole area, as the named five are.
    {"portrait_stretched", 1600, 2560, true, PictureFit::Stretch, 800, 600, 0, 0, 800, 600},
    // Standing tall in the middle, black left and right.
    {"portrait_fitted", 1600, 2560, true, PictureFit::Fit, 800, 600, 212.5, 0, 587.5, 600},
    // As wide as the area, its middle 600 of 1280 shown.
    {"portrait_filled", 1600, 2560, true, PictureFit::Fill, 800, 600, 0, -340, 800, 940},
    {"panorama_fitted", 3200, 800, false, PictureFit::Fit, 800, 600, 0, 200, 800, 400},
    {"panorama_filled", 3200, 800, false, PictureFit::Fill, 800, 600, -800, 0, 1600, 600},
    // In a wider window the drawing area keeps its shape, black around it, and the picture keeps
    // its own inside it.
    {"portrait_fitted_in_a_wide_window", 1600, 2560, true, PictureFit::Fit, 1200, 600, 212.5, 0,
     587.5, 600},
    {"panorama_filled_in_a_tall_window", 3200, 800, false, PictureFit::Fill, 800, 900, -800, 0,
     1600, 600},
};

class PictureFitting : public Offscreen, public testing::WithParamInterface<Laid> {};

TEST_P(PictureFitting, ThePictureLiesWhereItsFitPutsItWithBlackAroundIt) {
    const Laid& laid = GetParam();
    const auto upright = [&](int x, int y) {
        return cell((x + 0.5) / laid.width, (y + 0.5) / laid.height);
    };
    if (laid.storedTurned) {
        // Stored pixel (x, y) of the 2560 x 1600 file is the upright one at (w - 1 - y, x).
        writeFile("Image1.jpg", withOrientation(makeJpeg(laid.height, laid.width,
                                                         [&](int x, int y) {
                                                             return upright(laid.width - 1 - y, x);
                                                         }),
                                                6));
    } else {
        writeFile("Image1.jpg", makeJpeg(laid.width, laid.height, upright));
    }
    useSurface(laid.windowWidth, laid.windowHeight);
    pictureFit = laid.fit;
    glInit(nullptr);
    ASSERT_NE(textureTable.names[0], 0u);
    drawScene();

    // Each screen pixel on a grid, away from the cells' borders and the picture's edges, where
    // filtering mixes colours: black outside the picture, else the colour of its cell.
    const Viewport area = drawingViewport(displayWindowSize, displayWindowShown);
    const int areaTop = laid.windowHeight - area.y - area.height;
    const double perUnit = area.width / 800.0;
    const double margin = 3;
    int looked = 0, wrong = 0;
    for (int y = 1; y < laid.windowHeight; y += 7) {
        for (int x = 1; x < laid.windowWidth; x += 7) {
            const double ax = (x + 0.5 - area.x) / perUnit, ay = (y + 0.5 - areaTop) / perUnit;
            const double u = (ax - laid.left) / (laid.right - laid.left);
            const double v = (ay - laid.top) / (laid.bottom - laid.top);
            const double du = margin / perUnit / (laid.right - laid.left);
            const double dv = margin / perUnit / (laid.bottom - laid.top);
            const bool inArea = ax >= 0 && ax < 800 && ay >= 0 && ay < 600;
            const bool inPicture = inArea && u >= 0 && u < 1 && v >= 0 && v < 1;
            // Near an edge of the area or the picture, or a border between cells: not looked at.
            const auto nearBorder = [](double t, double d) {
                const double inCells = t * 5;
                return std::abs(inCells - std::round(inCells)) < d * 5;
            };
            if (std::abs(ax) < margin || std::abs(ax - 800) < margin || std::abs(ay) < margin ||
                std::abs(ay - 600) < margin || nearBorder(u, du) || nearBorder(v, dv))
                continue;
            const Rgba expected = inPicture ? cell(u, v) : Rgba{0, 0, 0, 255};
            const Rgba found = pixelAt(x, y);
            ++looked;
            if (!near(found, expected) && ++wrong <= 5) {
                ADD_FAILURE() << "at " << x << ", " << y << ": " << testing::PrintToString(found)
                              << ", not " << testing::PrintToString(expected);
            }
        }
    }
    EXPECT_GT(looked, 1000);
    EXPECT_EQ(wrong, 0) << "of " << looked << " pixels looked at";
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, PictureFitting, testing::ValuesIn(laidPictures),
                         [](const testing::TestParamInfo<Laid>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
