// frame_shot OUT.png [--lengths L|L0,L1,...,L30] [--fade F] [--picture FILE.jpg|none]
//
// Draws the frame of the given state at 800 x 600: every roll at length L (or one length per
// roll), each at the height its length gives while it moves, the white overlay at F. The picture
// is FILE.jpg, none (slot 0 empty: a white background), or, by default, a landscape the tool
// paints itself. The picture goes through the start-up's own load step as "Image1.jpg" in a
// scratch working directory.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <GL/osmesa.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "tools/jpeg_writer/jpeg_writer.h"
#include "tools/png_writer/png_writer.h"

namespace {

struct ShotRequest {
    std::string outFile;
    std::vector<float> lengths{360};
    float fadeLevel = 0;
    std::string picture; // empty: the painted landscape
};

int usage() {
    std::fprintf(stderr, "usage: frame_shot OUT.png [--lengths L|L0,...,L30] [--fade F] "
                         "[--picture FILE.jpg|none]\n");
    return 2;
}

bool parseLengths(const std::string& text, std::vector<float>& lengths) {
    lengths.clear();
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        lengths.push_back(std::strtof(item.c_str(), nullptr));
    }
    return lengths.size() == 1 || lengths.size() == size_t(rollCount);
}

// A sunset over hills: our own picture, so the frame needs no outside file.
bool paintLandscape(const char* fileName) {
    const int width = 800, height = 600;
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double t = double(y) / height;
            double r = 40 + 215 * t, g = 60 + 100 * t, b = 160 - 100 * t;
            double sun = std::hypot(x - 560.0, y - 330.0);
            if (sun < 70) {
                r = 255, g = 220, b = 120;
            }
            double hill = 420 + 40 * std::sin(x / 90.0) + 25 * std::sin(x / 37.0 + 1);
            if (y > hill) {
                r = 30 + 20 * std::sin(x / 11.0), g = 90 + (y - hill) / 4, b = 50;
            }
            unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b;
        }
    }
    return writeFile(fileName, encodeJpeg(rgb.data(), width, height, TJPF_RGB, TJSAMP_444, 92));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    ShotRequest request;
    request.outFile = std::filesystem::absolute(argv[1]).string();
    for (int i = 2; i < argc; i += 2) {
        std::string option = argv[i];
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--lengths" && parseLengths(value, request.lengths)) {
        } else if (option == "--fade" && !value.empty()) {
            request.fadeLevel = std::strtof(value.c_str(), nullptr);
        } else if (option == "--picture" && !value.empty()) {
            request.picture = value == "none" ? value : std::filesystem::absolute(value).string();
        } else {
            return usage();
        }
    }

    std::string scratch = (std::filesystem::temp_directory_path() / "frame-shot-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::perror("frame_shot: scratch directory");
        return 1;
    }
    std::filesystem::current_path(scratch);
    bool pictureReady = true;
    if (request.picture.empty()) {
        pictureReady = paintLandscape("Image1.jpg");
    } else if (request.picture != "none") {
        std::error_code error;
        pictureReady = std::filesystem::copy_file(request.picture, "Image1.jpg", error);
    }

    std::vector<unsigned char> frame(size_t(displayConfig.width) * displayConfig.height * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    bool drawn = pictureReady && context &&
                 OSMesaMakeCurrent(context, frame.data(), GL_UNSIGNED_BYTE, displayConfig.width,
                                   displayConfig.height);
    if (drawn) {
        glInit(nullptr);
        for (int i = 0; i < rollCount; ++i) {
            Roll& roll = rollField.rolls[i];
            roll.length = request.lengths[request.lengths.size() == 1 ? 0 : i];
            roll.y = rollHeightAt(roll.length);
        }
        showState.fadeLevel = request.fadeLevel;
        drawScene();
        glFinish();
        // OSMesa's rows run bottom up.
        drawn = writePng(request.outFile, frame.data(), displayConfig.width, displayConfig.height,
                         -displayConfig.width * 4);
    }
    if (context) {
        OSMesaDestroyContext(context);
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(scratch);
    if (!drawn) {
        std::fprintf(stderr, "frame_shot: could not draw or write %s\n", request.outFile.c_str());
        return 1;
    }
    return 0;
}
