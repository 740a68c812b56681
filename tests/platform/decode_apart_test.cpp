// A picture decoded through the desktop backend's decode helper, a real copy of this test's own
// executable (which stands in for the program when it is started as one), is the picture the
// process's own decodePicture makes: the same sides, shape and pixels, for every way it may be
// shown and in the display's colours, which the helper is handed when it starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "made_pictures.h"
#include "picture/colour_profile.h"
#include "platform/decode_apart.h"
#include "platform/process.h"

namespace {

struct Decode {
    const char* name;
    const char* file;
    ShownSize shown;
};

// A photo with detail in both directions, so that any other resize or turn changes its pixels.
Colour detail(int x, int y) {
    return {x * 255 / 1599, y * 255 / 1199, (x / 3 + y / 5) % 2 * 200};
}

const Decode decodes[] = {
    {"jpeg_fitted_as_laid_out",
     "photo.jpg",
     {800, 600, PictureFit::Fit, 0, TextureSides::AsLaidOut}},
    {"jpeg_stretched_to_powers_of_two", "photo.jpg", {800, 600}},
    {"jpeg_filling_a_tall_area",
     "photo.jpg",
     {300, 700, PictureFit::Fill, 512, TextureSides::AsLaidOut}},
    {"turned_png_in_adobe_rgb",
     "adobe.png",
     {800, 600, PictureFit::Fit, 0, TextureSides::AsLaidOut}},
    {"webp_scaled_as_it_decodes",
     "photo.webp",
     {400, 300, PictureFit::Fit, 0, TextureSides::AsLaidOut}},
};

void PrintTo(const Decode& decode, std::ostream* out) {
    *out << decode.name;
}

void write(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The pictures, made once in a folder of the process's own, its working folder.
class DecodeApart : public testing::TestWithParam<Decode> {
  protected:
    static void SetUpTestSuite() {
        char folder[] = "/tmp/ovelin-decode-apart-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        made = folder;
        ASSERT_EQ(chdir(folder), 0);
        write("photo.jpg", jpegFile(1600, 1200, detail));
        write("photo.webp", webpFile(1600, 1200, detail, {}, {}, 90));
        write("adobe.png", pngFile(1200, 1600, storedForOrientation6(detail, 1600, 1200),
                                   {.profile = adobeRgbProfile(), .exif = exifBlock(6)}));
    }
    static void TearDownTestSuite() {
        for (const char* file : {"photo.jpg", "photo.webp", "adobe.png"})
            unlink((made + "/" + file).c_str());
        rmdir(made.c_str());
    }
    static std::string made;
};
std::string DecodeApart::made;

TEST_P(DecodeApart, GivesWhatTheProcesssOwnDecodeGives) {
    const Decode& c = GetParam();
    DecodedPicture own{}, apart{};
    PictureFailure ownFailure{}, apartFailure{};
    ASSERT_TRUE(decodePicture(c.file, c.shown, own, ownFailure)) << ownFailure.reason;
    ASSERT_TRUE(decodePictureApart(c.file, c.shown, apart, apartFailure)) << apartFailure.reason;
    ASSERT_EQ(apart.width, own.width);
    ASSERT_EQ(apart.height, own.height);
    EXPECT_EQ(apart.shape.width, own.shape.width);
    EXPECT_EQ(apart.shape.height, own.shape.height);
    uint32_t differentRows = 0;
    for (uint32_t row = 0; row < own.height; ++row)
        differentRows +=
            std::memcmp(own.pixels + size_t(row) * own.pitch,
                        apart.pixels + size_t(row) * apart.pitch, size_t(own.width) * 4) != 0;
    EXPECT_EQ(differentRows, 0u);
    releasePicture(own);
    releasePicture(apart);
}

INSTANTIATE_TEST_SUITE_P(Platform, DecodeApart, testing::ValuesIn(decodes),
                         [](const testing::TestParamInfo<Decode>& info) {
                             return std::string(info.param.name);
                         });

// A failure is told as the process's own decode tells it.
TEST(DecodeApartFailure, IsTheProcesssOwnFailure) {
    char folder[] = "/tmp/ovelin-decode-apart-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string text = std::string(folder) + "/notes.txt";
    write(text.c_str(), {'n', 'o', 't', 'e', 's', '\n'});
    DecodedPicture picture{};
    PictureFailure own{}, apart{};
    EXPECT_FALSE(decodePicture(text.c_str(), {800, 600}, picture, own));
    EXPECT_FALSE(decodePictureApart(text.c_str(), {800, 600}, picture, apart));
    EXPECT_STREQ(apart.reason, own.reason);
    EXPECT_EQ(apart.notAPicture, own.notAPicture);
    unlink(text.c_str());
    rmdir(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (int status; runInternalProcess(argc, argv, status))
        return status;
    testing::InitGoogleTest(&argc, argv);
    // A monitor that is not sRGB, set before the first decode, as the program sets it.
    displayColourProfile = displayP3Profile();
    return RUN_ALL_TESTS();
}
