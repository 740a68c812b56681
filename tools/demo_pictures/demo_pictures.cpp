// demo_pictures FOLDER [WIDTH HEIGHT]: writes Image1.jpg to Image5.jpg into FOLDER, each a
// different pattern in a different main colour, 800 x 600 unless a size is given.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <turbojpeg.h>

#include "core/pictures.h"
#include "tools/jpeg_writer/jpeg_writer.h"

namespace {

struct Rgb {
    double r, g, b;
};

// u and v run over [0, 1) across and down the picture.
using Pattern = Rgb (*)(double u, double v);

constexpr double pi = 3.14159265358979323846;

// An evening sky going from violet to orange, with a low yellow sun.
Rgb sunset(double u, double v) {
    const double sun = std::hypot(u - 0.7, (v - 0.62) * 0.75) < 0.09 ? 1.0 : 0.0;
    return {0.45 + 0.55 * v + 0.3 * sun, 0.15 + 0.45 * v * v + 0.6 * sun, 0.5 - 0.4 * v};
}

// Blue and white tiles.
Rgb tiles(double u, double v) {
    const bool light = (static_cast<int>(u * 16) + static_cast<int>(v * 12)) % 2 == 0;
    return light ? Rgb{0.85, 0.9, 1.0} : Rgb{0.05, 0.2, 0.7};
}

// Green rings about the middle.
Rgb rings(double u, double v) {
    const double d = std::hypot(u - 0.5, (v - 0.5) * 0.75);
    const double wave = 0.5 + 0.5 * std::cos(d * 2 * pi * 10);
    return {0.1 * wave, 0.35 + 0.6 * wave, 0.15 + 0.2 * wave};
}

// Magenta and black diagonal stripes.
Rgb stripes(double u, double v) {
    const bool on = static_cast<int>((u + v * 0.75) * 14) % 2 == 0;
    return on ? Rgb{0.9, 0.1, 0.75} : Rgb{0.08, 0.0, 0.1};
}

// A soft yellow and brown plasma.
Rgb plasma(double u, double v) {
    const double s = std::sin(u * 9) + std::sin(v * 7 + u * 3) + std::sin(std::hypot(u, v) * 11);
    const double t = 0.5 + s / 6;
    return {0.55 + 0.45 * t, 0.4 + 0.5 * t, 0.05 + 0.15 * t};
}

constexpr Pattern patterns[pictureCount] = {sunset, tiles, rings, stripes, plasma};

unsigned char channel(double value) {
    return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255));
}

bool writePicture(const std::string& path, Pattern pattern, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pattern(static_cast<double>(x) / width, static_cast<double>(y) / height);
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = channel(c.r);
            p[1] = channel(c.g);
            p[2] = channel(c.b);
        }
    }
    return writeFile(path, encodeJpeg(pixels.data(), width, height, TJPF_RGB, TJSAMP_444, 90));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 800;
    const int height = argc == 4 ? std::atoi(argv[3]) : 600;
    if (width < 1 || height < 1) {
        std::fprintf(stderr, "%s: the size must be positive\n", argv[0]);
        return 2;
    }
    for (int i = 0; i < pictureCount; ++i) {
        const std::string path = std::string(argv[1]) + "/" + pictureFileNames[i];
        if (!writePicture(path, patterns[i], width, height)) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], path.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
