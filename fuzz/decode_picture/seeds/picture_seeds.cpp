// picture_seeds FOLDER PHOTO.jpg...: writes each photo again into FOLDER/FORMAT/ as JPEG with a
// colour profile, PNG, WebP, HEIF (HEIC, AVIF and AVIF sequences), GIF and TIFF, the Nth photo in
// each format's kind N (counted round, and N plus the count of photos, and so on, where a format
// has more kinds than there are photos), so that a few photos give every kind of each format a
// seed of photo size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <turbojpeg.h>

#include "seed_writers.h"

namespace {

struct SeedFormat {
    const char* folder;
    const char* extension;
    int kinds;
    SeedWriter write;
};

const SeedFormat seedFormats[] = {
    {"jpeg", "jpg", 5, writeJpegSeed},
    {"png", "png", 9, writePngSeed},
    {"webp", "webp", 6, writeWebpSeed},
    {"heif", "heif", 11, writeHeifSeed},
    {"heif", "sequence.avif", 3, writeAvifSequenceSeed},
    {"gif", "gif", 3, writeGifSeed},
    {"tiff", "tif", 12, writeTiffSeed},
};

bool readPhoto(const char* fileName, SeedPhoto& photo) {
    std::ifstream in(fileName, std::ios::binary);
    const std::vector<unsigned char> jpeg{std::istreambuf_iterator<char>(in), {}};
    tjhandle decoder = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    bool read = decoder != nullptr && !jpeg.empty() &&
                tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &photo.width, &photo.height,
                                    &subsampling, &colourspace) == 0;
    if (read) {
        photo.rgb.resize(size_t(photo.width) * size_t(photo.height) * 3);
        read = tjDecompress2(decoder, jpeg.data(), jpeg.size(), photo.rgb.data(), photo.width, 0,
                             photo.height, TJPF_RGB, 0) == 0;
    }
    if (decoder != nullptr)
        tjDestroy(decoder);
    if (!read)
        std::fprintf(stderr, "picture_seeds: cannot read the JPEG photo %s\n", fileName);
    return read;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER PHOTO.jpg...\n", argv[0]);
        return 2;
    }
    const int photos = argc - 2;
    for (int n = 0; n < photos; ++n) {
        SeedPhoto photo;
        if (!readPhoto(argv[n + 2], photo))
            return 1;
        const std::string name = std::filesystem::path(argv[n + 2]).stem().string() + "-" +
                                 std::to_string(photo.width) + "x" + std::to_string(photo.height);
        for (const SeedFormat& format : seedFormats) {
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / format.folder;
            std::filesystem::create_directories(folder);
            for (int count = n; count < std::max(format.kinds, photos); count += photos) {
                const int kind = count % format.kinds;
                const std::string path =
                    (folder / (name + "-kind" + std::to_string(kind) + "." + format.extension))
                        .string();
                if (!format.write(path, photo, kind)) {
                    std::fprintf(stderr, "picture_seeds: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}
