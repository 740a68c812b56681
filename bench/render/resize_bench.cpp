// The resizers the picture decoder could hand its scaled pictures through, side by side: the
// sizes it resizes from (a 4000 x 3000, a 6000 x 4000 and a 16384 x 16384 photo decoded at the
// smallest scale that covers 800 x 600) to the 1024 x 512 texture. Each case reports its time
// and, as mean_difference, how far its result lies from the exact area average of the source
// (in levels of 255); pictures with detail everywhere, where filters differ most.
// Run: resize_bench (Google Benchmark flags apply).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <stb/stb_image_resize.h>

#include "picture/resize.h"

namespace {

constexpr uint32_t outWidth = 1024, outHeight = 512;

using Pixels = std::vector<uint8_t>;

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

// The one the decoder uses: libswscale's area filter.
void swscaleArea(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    resizePicture(source.data(), width, height, width * 4, out.data(), outWidth, outHeight);
}

// stb_image_resize with its defaults: Mitchell when shrinking, Catmull-Rom when enlarging.
void stbDefault(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
    stbir_resize_uint8(source.data(), int(width), int(height), int(width * 4), out.data(),
                       int(outWidth), int(outHeight), int(outWidth * 4), 4);
}

// pixman's separable convolution, reconstructing and sampling with the given kernels: box and
// box is cairo's "good" downscale, impulse and Lanczos 3 a sharp one.
template <pixman_kernel_t reconstruct, pixman_kernel_t sample>
void pixmanConvolution(const Pixels& source, uint32_t width, uint32_t height, Pixels& out) {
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
        &count, sx, sy, reconstruct, reconstruct, sample, sample, 4, 4);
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
    const Pixels source = detailed(width, height);
    Pixels out(size_t(outWidth) * outHeight * 4);
    for (auto _ : state) {
        resizer(source, width, height, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["mean_difference"] = meanDifference(out, areaAverage(source, width, height));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1000, 750})->Args({1500, 1000})->Args({2048, 2048})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(resize, swscale_area, swscaleArea)->Apply(sizes);
BENCHMARK_CAPTURE(resize, stb_default, stbDefault)->Apply(sizes);
BENCHMARK_CAPTURE(resize, pixman_box_box, (pixmanConvolution<PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX>))
    ->Apply(sizes);
BENCHMARK_CAPTURE(resize, pixman_impulse_lanczos3,
                  (pixmanConvolution<PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3>))
    ->Apply(sizes);
BENCHMARK_MAIN();
