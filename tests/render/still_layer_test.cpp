#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_scene.h"
#include "render/frame_damage.h"
#include "render/render_state.h"
#include "render/still_layer.h"
#include "render/textures.h"
#include "tests/support/case_name.h"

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

    // Draws from now on into the buffer, which OSMesa copies the frame into once it is drawn.
    // Its renderer keeps a colour buffer of its own for each size, which the buffer's pixels are
    // written into here: what the back buffer holds.
    void makeCurrent(std::vector<uint8_t>& buffer) {
        ASSERT_TRUE(OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, surfaceWidth,
                                      surfaceHeight));
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glWindowPos2i(0, 0);
        glDrawPixels(surfaceWidth, surfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        glPopAttrib();
    }

    // Draws the scene over the layer into the buffer made current, as into the window's back
    // buffer of that age.
    const WindowRegion& drawOver(int age) {
        stillLayer.usable = 1;
        const WindowRegion& changed = drawScene(age);
        glFinish();
        return changed;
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
    int width;
    int height;
    float dt; // seconds from frame to frame
};

constexpr WindowCase drawingArea{800, 600, 1.0f / 60};
constexpr WindowCase wider{1000, 700, 1.0f / 30};
constexpr WindowCase taller{600, 900, 1.0f / 30};
constexpr WindowCase screen{1920, 1080, 1.0f / 10};

// A window, and how old the back buffer is when a frame is drawn: 0, a buffer of unknown content
// (noise); else the frame presented that many frames before, from a ring of that many buffers.
// Past the frames the damage keeps, what the back buffer holds is not known either. Every window
// with the back buffer a present of a part leaves (the frame before), every age in a window with
// black around the drawing area.
struct LayerCase {
    const char* name;
    WindowCase window;
    int age;
};

const LayerCase layerCases[] = {
    {"drawingArea", drawingArea, 1}, {"wider", wider, 1},
    {"taller", taller, 1},           {"screen", screen, 1},
    {"wider_unknownAge", wider, 0},  {"wider_age2", wider, 2},
    {"wider_age3", wider, 3},        {"wider_agePastKept", wider, keptFrames},
};

class FramesOverTheLayer : public StillLayerTest, public ::testing::WithParamInterface<LayerCase> {
  protected:
    // The frame as drawn whole, leaving the damage's record of frames as it was.
    std::vector<uint8_t> drawnWhole() {
        const FrameDamage kept = frameDamage;
        makeCurrent(frame);
        const std::vector<uint8_t> whole = frameDrawn(false);
        frameDamage = kept;
        return whole;
    }
};

// Copies the region from the back buffer to the front one, as a present of only that part does.
void present(const WindowRegion& changed, const std::vector<uint8_t>& back,
             std::vector<uint8_t>& front, int width) {
    if (changed.whole) {
        front = back;
        return;
    }
    for (int i = 0; i < changed.count; ++i) {
        const PixelRect& r = changed.rects[i];
        for (int y = r.y; y < r.y + r.height; ++y) {
            const size_t from = (size_t(y) * width + r.x) * 4;
            std::copy_n(back.begin() + from, size_t(r.width) * 4, front.begin() + from);
        }
    }
}

// A whole cycle, from fresh rolls through rest and the fade to the next picture and back, each
// frame drawn over the layer into a back buffer of that age, and whole: the same pixels, in the
// drawing area's own size, in windows of other shapes with black around it, and on a screen of a
// screensaver's size; and the same on the front buffer that a present of only what changed keeps.
// The layer is made once per change of what it holds: the first frame, the updates that bring
// rolls to rest, the picture's switch. Where nothing moves, a frame over a back buffer that holds
// the frame before copies nothing and changes nothing.
TEST_P(FramesOverTheLayer, AreTheFramesDrawnWhole) {
    const WindowCase& window = GetParam().window;
    const int age = GetParam().age;
    useSurface(window.width, window.height);
    std::vector<std::vector<uint8_t>> backBuffers(std::max(age, 1), frame);
    std::vector<uint8_t> front = frame;
    int frames = 0;
    int changes = 0;
    int remade = 0;
    int unchanged = 0;
    int lastAtRest = -1;
    bool faded = false;
    while (!(faded && showState.transitionActive == 0) && frames < 1000) {
        updateScene(window.dt);
        faded = faded || showState.transitionActive == 1;
        const int atRest = atRestCount();
        changes += atRest != lastAtRest;
        lastAtRest = atRest;
        remade += !stillLayerHoldsScene();
        const std::vector<uint8_t> whole = drawnWhole();
        std::vector<uint8_t>& back = backBuffers[size_t(frames) % backBuffers.size()];
        if (age == 0 || frames < age) {
            for (size_t i = 0; i < back.size(); ++i)
                back[i] = uint8_t(i * 131 + frames * 71);
        }
        makeCurrent(back);
        const WindowRegion& changed = drawOver(frames < age ? 0 : age);
        unchanged += age == 1 && !changed.whole && changed.count == 0 &&
                     !frameDamage.copied.whole && frameDamage.copied.count == 0;
        present(changed, back, front, window.width);
        const Mismatch mismatch = compare(back, whole);
        const Mismatch presented = compare(front, whole);
        ASSERT_EQ(mismatch.pixels + presented.pixels, 0)
            << "frame " << frames << ": " << atRest << " rolls at rest, fade "
            << showState.fadeLevel << ", picture " << showState.pictureIndex << "; "
            << mismatch.pixels << " pixels differ in the back buffer, " << presented.pixels
            << " on the front; largest " << std::max(mismatch.largest, presented.largest);
        ++frames;
    }
    EXPECT_EQ(showState.pictureIndex, 1);
    EXPECT_EQ(remade, changes);
    EXPECT_LT(remade, frames / 4);
    if (age == 1) {
        EXPECT_GT(unchanged, 0) << "the fresh rolls above the view move unseen";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FramesOverTheLayer, ::testing::ValuesIn(layerCases), CaseName());

// The layer follows the background's texture by its name in the slot, however the slot came to
// hold it: a picture put in place of the one shown, while nothing moves, is shown in the next
// frame and in every frame after it, whichever of the back buffers it is drawn in.
class TextureTakingTheSlot : public StillLayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextureTakingTheSlot, ShowsInEveryBackBuffer) {
    const int age = GetParam();
    // Every roll at rest, in the layer, and out of sight above the view.
    for (Roll& roll : rollField.rolls) {
        roll.length = -1;
        roll.y = 200;
    }
    std::vector<std::vector<uint8_t>> backBuffers(size_t(age), frame);
    for (int i = 0; i < age; ++i) {
        makeCurrent(backBuffers[size_t(i)]);
        drawOver(0);
    }
    const Rgba blue{0, 0, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {0, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    textureTable.names[showState.pictureIndex] = texture;
    for (int i = 0; i <= age; ++i) {
        std::vector<uint8_t>& back = backBuffers[size_t(i % age)];
        makeCurrent(back);
        drawOver(age);
        const uint8_t* centre = &back[(size_t(300) * surfaceWidth + 400) * 4];
        EXPECT_PRED2(near, (Rgba{centre[0], centre[1], centre[2], centre[3]}), blue)
            << "frame " << i << " after the change";
    }
}

INSTANTIATE_TEST_SUITE_P(StillLayer, TextureTakingTheSlot, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "age" + std::to_string(info.param); });

} // namespace
