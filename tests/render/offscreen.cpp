/*
 * Gives each test an offscreen OpenGL surface and a temporary working directory, and offers
 * helpers that make JPEGs and compare colours. OSMesa draws straight into `frame`, which pixelAt
 * then reads, so the buffer must stay in place while the context is current. SetUp also resets the
 * renderer's globals, which outlive a single test.
 */
#include "offscreen.h"

#include <cstdlib>
#include <ostream>

#include <turbojpeg.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "platform/recording/recording.h"
#include "render/still_layer.h"
#include "render/textures.h"

void Offscreen::SetUp() {
    context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    ASSERT_NE(context, nullptr);
    useSurface(displayConfig.width, displayConfig.height);
    textureTable = {};
    pictureFit = PictureFit::Stretch;
    stillLayer = {};
    rollField = {};
    showState = {};
    resetRecording();

    oldDirectory = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);
}

void Offscreen::TearDown() {
    // Leaves the temporary directory before deleting it; likewise the context is released before
    // it is destroyed.
    std::filesystem::current_path(oldDirectory);
    std::filesystem::remove_all(directory);
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context);
}

void Offscreen::useSurface(int width, int height) {
    surfaceWidth = width;
    surfaceHeight = height;
    frame.assign(size_t(width) * height * 4, 0);
    // Comes after the assign, which may move the buffer: OSMesa keeps the pointer it is given
    // here.
    ASSERT_TRUE(OSMesaMakeCurrent(context, frame.data(), GL_UNSIGNED_BYTE, width, height));
    displayWindowSize = {width, height};
    displayWindowShown = {0, 0, width, height};
}

// glFinish makes pending drawing land in `frame`. In a surface 600 high, y = 0 is read from row
// 599. The position is not checked against the surface.
Rgba Offscreen::pixelAt(int x, int y) {
    glFinish();
    // OSMesa's rows run bottom up, as glReadPixels gives them.
    const uint8_t* p = &frame[(size_t(surfaceHeight - 1 - y) * surfaceWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> makeJpeg(int width, int height, const PixelSource& pixel,
                              JpegOptions options) {
    std::vector<uint8_t> source(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            uint8_t* p = &source[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
        }
    }
    std::vector<uint8_t> bytes = encodeJpeg(source.data(), width, height, TJPF_RGB,
                                            options.subsampling, options.quality, options.flags);
    // Does not stop the test: the caller gets the empty vector.
    EXPECT_FALSE(bytes.empty()) << "the test picture could not be encoded";
    return bytes;
}

std::vector<uint8_t> solidJpeg(int width, int height, Rgba colour) {
    return makeJpeg(width, height, [&](int, int) { return colour; });
}

bool near(Rgba actual, Rgba expected) {
    // JPEG is lossy, so exact equality would fail: for an expected 250, 253 passes and 254 does
    // not.
    const int tolerance = 3;
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// GoogleTest finds this by its argument's type, so it must stay in the namespace of Rgba.
void PrintTo(const Rgba& colour, std::ostream* out) {
    *out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ", " << colour.a << ")";
}
