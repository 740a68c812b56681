// The resizers the picture decoder could hand its scaled pictures through, side by side: the
// sizes it resizes from (an 800 x 600 picture, a 4000 x 3000 and a 6000 x 4000 photo decoded at
// the smallest scale that covers 800 x 600, and a 16384 x 16384 one) to the 1024 x 512 texture.
// Each case reports its time and, as mean_difference, how far its result lies from the exact area
// average of the source (in levels of 255), for two kinds of content: detail everywhere (/0), the
// worst case, where filters differ most, and a photograph (/1), cut from one of Plasma's
// wallpapers where plasma-workspace-wallpapers is installed (mirrored where it is too small).
// What each brings to an install of the program is measured by resize_footprint.sh beside this.
// Run: resize_bench (Google Benchmark flags apply).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <stb/stb_image_resize.h>
#include <turbojpeg.h>
extern "C" {
#include <libswscale/swscale.h>
}

#include "picture/resize.h"

namespace {

constexpr uint32_t outWidth = 1024, outHeight = 512;

using Pixels = std::vector<uint8_t>;

enum Content { detail = 0, photograph = 1 };

Pixels detailed(uint32_t width, uint32_t height) {
    Pixels pixels(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            double u = x / double(width), v = y / double(height);
            p[0] = uint8_t(127 + 120 * std::sin(u * 40 + v * 7));
            p[1] = uint8_t(127 + 120 * std::cos(v * 33 * u));
            p[2] = uint8_t((x * y) % 255);
            p[3] = 255;
        }
    }
    return pixels;
}

const char* const photographFile =
    "/usr/share/wallpapers/OneStandsOut/contents/images/2560x1600.jpg";

// The photograph's top left width x height pixels, mirrored at its edges where it is smaller;
// empty where it is not installed.
Pixels photographed(uint32_t width, uint32_t height) {
    std::ifstream file(photographFile, std::ios::binary);
    std::vector<unsigned char> jpeg{std::istreambuf_iterator<char>(file), {}};
    tjhandle decoder = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colours = 0;
    Pixels photo, pixels;
    if (!jpeg.empty() && tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &w, &h,
                                             &subsampling, &colours) == 0) {
        photo.resize(size_t(w) * h * 4);
        if (tjDecompress2(decoder, jpeg.data(), jpeg.size(), photo.data(), w, 0, h, TJPF_BGRA, 0) ==
            0) {
            pixels.resize(size_t(width) * height * 4);
            for (uint32_t y = 0; y < height; ++y) {
                const uint32_t fromY = (y / h) % 2 ? h - 1 - y % h : y % h;
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t fromX = (x / w) % 2 ? w - 1 - x % w : x % w;
                    for (int c = 0; c < 4; ++c) {
                        pixels[(size_t(y) * width + x) * 4 + c] =
                            photo[(size_t(fromY) * w + fromX) * 4 + c];
                    }
                }
            }
        }
    }
    tjDestroy(decoder);
    return pixels;
}

// Each output pixel the mean of the source area it covers, weighted by the overlap.
Pixels areaAverage(const Pixels& source, uint32_t width, uint32_t height) {
    Pixels out(size_t(outWidth) * outHeight * 4);
    const double fx = double(width) / outWidth, fy = double(height) / outHeight;
    for (uint32_t oy = 0; oy < outHeight; ++oy) {
        for (uint32_t ox = 0; ox < outWidth; ++ox) {
            double x0 = ox * fx, x1 = x0 + fx, y0 = oy * fy, y1 = y0 + fy;
            double sum[4] = {}, total = 0;
            for (uint32_t y = uint32_t(y0); y < height && y < y1; ++y) {
                double wy = std::fmin(y1, y + 1.0) - std::fmax(y0, double(y));
                for (uint32_t x = uint32_t(x0); x < width && x < x1; ++x) {
                    double w = wy * (std::fmin(x1, x + 1.0) - std::fmax(x0, double(x)));
                    total += w;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += w * source[(size_t(y) * width + x) * 4 + c];
                    }
                }
            }
            for (int c = 0; c < 4; ++c) {
                out[(size_t(oy) * outWidth + ox) * 4 + c] = uint8_t(std::lround(sum[c] / total));
            }
        }
    }
    return out;
}

double meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 != 3) {
            sum += std::abs(int(a[i]) - int(b[i]));
            ++count;
        }
    }
    return sum / double(count);
}

using Resizer = void (*)(const Pixels& source, uint32_t width, uint32_t height, Pixels& out);

// The one the decoder uses: pixman's bilinear filter, after exact halvings.
void decoders(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    resizePicture(source.data(), width, height, width * 4, out.data(), outWidth, outHeight);
}

// libswscale's area filter, with its most accurate rounding and full chroma.
void swscaleArea(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    SwsContext* resizer = sws_getContext(
        int(width), int(height), AV_PIX_FMT_BGRA, int(outWidth), int(outHeight), AV_PIX_FMT_BGRA,
        SWS_AREA | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP, nullptr, nullptr,
        nullptr);
    const uint8_t* const sourceRows[1] = {source.data()};
    const int sourcePitch[1] = {int(width * 4)};
    uint8_t* const outRows[1] = {out.data()};
    const int outPitch[1] = {int(outWidth * 4)};
    sws_scale(resizer, sourceRows, sourcePitch, 0, int(height), outRows, outPitch);
    sws_freeContext(resizer);
}

// stb_image_resize with its defaults (Mitchell when shrinking, Catmull-Rom when enlarging), and
// with its box filter, an area average.
void stbDefault(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    stbir_resize_uint8(source.data(), int(width), int(height), int(width * 4), out.data(),
                       int(outWidth), int(outHeight), int(outWidth * 4), 4);
}

void stbBox(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    stbir_resize_uint8_generic(source.data(), int(width), int(height), int(width * 4), out.data(),
                               int(outWidth), int(outHeight), int(outWidth * 4), 4,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                               STBIR_COLORSPACE_LINEAR, nullptr);
}

// pixman's separable convolution, reconstructing and sampling with boxes: cairo's "good"
// downscale, an area average.
void pixmanBoxes(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    pixman_image_t* from = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, int(width), int(height),
        const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(source.data())), int(width * 4));
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, int(outWidth), int(outHeight),
                                 reinterpret_cast<uint32_t*>(out.data()), int(outWidth * 4));
    pixman_fixed_t sx = pixman_double_to_fixed(double(width) / outWidth);
    pixman_fixed_t sy = pixman_double_to_fixed(double(height) / outHeight);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, sx, sy);
    pixman_image_set_transform(from, &scale);
    int count = 0;
    pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
        &count, sx, sy, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
        4, 4);
    pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
    std::free(parameters);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, int(outWidth),
                             int(outHeight));
    pixman_image_unref(from);
    pixman_image_unref(to);
}

void resize(benchmark::State& state, Resizer resizer) {
    const auto width = uint32_t(state.range(0)), height = uint32_t(state.range(1));
    const Pixels source =
        state.range(2) == detail ? detailed(width, height) : photographed(width, height);
    if (source.empty()) {
        state.SkipWithError("no photograph: install plasma-workspace-wallpapers");
        return;
    }
    Pixels out(size_t(outWidth) * outHeight * 4);
    for (auto _ : state) {
        resizer(source, width, height, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["mean_difference"] = meanDifference(out, areaAverage(source, width, height));
}

// Width, height, content.
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{800}, {600}, {detail, photograph}})
        ->ArgsProduct({{1000}, {750}, {detail, photograph}})
        ->ArgsProduct({{1500}, {1000}, {detail, photograph}})
        ->ArgsProduct({{2048}, {2048}, {detail, photograph}})
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(resize, decoders_pixman_halving_bilinear, decoders)->Apply(sizes);
BENCHMARK_CAPTURE(resize, pixman_box_box, pixmanBoxes)->Apply(sizes);
BENCHMARK_CAPTURE(resize, swscale_area, swscaleArea)->Apply(sizes);
BENCHMARK_CAPTURE(resize, stb_box, stbBox)->Apply(sizes);
BENCHMARK_CAPTURE(resize, stb_default, stbDefault)->Apply(sizes);
BENCHMARK_MAIN();
