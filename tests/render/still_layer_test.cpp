#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/still_layer.h"
#include "render/textures.h"

namespace {

// Two pictures with detail everywhere, so that a texel out of place shows.
class StillLayerTest : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        for (const char* name : {"Image1.jpg", "Image2.jpg"}) {
            const int shift = name[5] - '0';
            writeFile(name, makeJpeg(256, 192, [shift](int x, int y) {
                          return Rgba{(x * 7 + y * shift) & 255, (x * y) & 255,
                                      (y * 5 + shift * 40) & 255, 255};
                      }));
        }
        glInit(nullptr);
        ASSERT_TRUE(stillLayerUsable()) << "OSMesa offers framebuffer objects";
    }

    // Draws the scene as it is, over the layer or whole, and gives the frame's pixels.
    std::vector<uint8_t> frameDrawn(bool overLayer) {
        stillLayer.usable = overLayer ? 1 : -1;
        drawScene();
        glFinish();
        return frame;
    }
};

int atRestCount() {
    int count = 0;
    for (const Roll& roll : rollField.rolls)
        count += rollAtRest(roll);
    return count;
}

struct Mismatch {
    int pixels = 0;
    int largest = 0;
};

Mismatch compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Mismatch mismatch;
    for (size_t i = 0; i < a.size(); i += 4) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(a[i + c]) - int(b[i + c])));
        mismatch.pixels += largest != 0;
        mismatch.largest = std::max(mismatch.largest, largest);
    }
    return mismatch;
}

struct WindowCase {
    const char* name;
    int width;
    int height;
    float dt; // seconds from frame to frame
};

class FramesOverTheLayer : public StillLayerTest,
                           public ::testing::WithParamInterface<WindowCase> {};

// A whole cycle, from fresh rolls through rest and the fade to the next picture and back, each
// frame drawn over the layer and whole: the same pixels, in the drawing area's own size, in
// windows of other shapes with black around it, and on a screen of a screensaver's size. The layer
// is made once per change of what it holds: the first frame, the updates that bring rolls to rest,
// the picture's switch.
TEST_P(FramesOverTheLayer, AreTheFramesDrawnWhole) {
    useSurface(GetParam().width, GetParam().height);
    const float dt = GetParam().dt;
    int frames = 0;
    int changes = 0;
    int remade = 0;
    int lastAtRest = -1;
    bool faded = false;
    while (!(faded && showState.transitionActive == 0) && frames < 1000) {
        updateScene(dt);
        faded = faded || showState.transitionActive == 1;
        const int atRest = atRestCount();
        changes += atRest != lastAtRest;
        lastAtRest = atRest;
        remade += !stillLayerHoldsScene();
        const std::vector<uint8_t> over = frameDrawn(true);
        const std::vector<uint8_t> whole = frameDrawn(false);
        const Mismatch mismatch = compare(over, whole);
        ASSERT_EQ(mismatch.pixels, 0)
            << "frame " << frames << ": " << atRest << " rolls at rest, fade "
            << showState.fadeLevel << ", picture " << showState.pictureIndex << "; largest "
            << mismatch.largest;
        ++frames;
    }
    EXPECT_EQ(showState.pictureIndex, 1);
    EXPECT_EQ(remade, changes);
    EXPECT_LT(remade, frames / 4);
}

const WindowCase windowCases[] = {
    {"drawingArea", 800, 600, 1.0f / 60},
    {"wider", 1000, 700, 1.0f / 30},
    {"taller", 600, 900, 1.0f / 30},
    {"screen", 1920, 1080, 1.0f / 10},
};

INSTANTIATE_TEST_SUITE_P(Windows, FramesOverTheLayer, ::testing::ValuesIn(windowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The layer follows the background's texture by its name in the slot, however the slot came to
// hold it: a picture put in place of the one shown is shown in the next frame.
TEST_F(StillLayerTest, ShowsTheTextureThatTakesTheSlot) {
    // Every roll at rest, in the layer, and out of sight above the view.
    for (Roll& roll : rollField.rolls) {
        roll.length = -1;
        roll.y = 200;
    }
    frameDrawn(true);
    const Rgba blue{0, 0, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {0, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    textureTable.names[showState.pictureIndex] = texture;
    frameDrawn(true);
    EXPECT_PRED2(near, pixelAt(400, 300), blue);
}

} // namespace
