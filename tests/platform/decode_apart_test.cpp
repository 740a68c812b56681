// A picture decoded through the desktop backend's decode helper, a real copy of this test's own
// executable (which stands in for the program when it is started as one), is the picture the
// process's own decodePicture makes: the same sides, shape and pixels, for every way it may be
// shown and in the display's colours, which the helper is handed when it starts.
#include <gtest/gtest.h>

#include <dirent.h>
#include <gif_lib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "made_pictures.h"
#include "picture/colour_profile.h"
#include "picture/decode_limits.h"
#include "platform/decode_apart.h"
#include "platform/process.h"

// giflib's DGifOpen as a format library with a bug in it may meet a hostile file: it crashes the
// process. This executable stands in for the program as its decode helper, so every GIF the helper
// decodes meets it; the tests' own process decodes none.
extern "C" GifFileType* DGifOpen(void*, InputFunc, int*) {
    raise(SIGSEGV);
    return nullptr;
}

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

// The decode helper that the process has started: its child whose second argument names it.
pid_t decodeHelper() {
    DIR* processes = opendir("/proc");
    pid_t found = -1;
    while (dirent* entry = readdir(processes)) {
        const pid_t pid = pid_t(std::atol(entry->d_name));
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (pid <= 0 || !std::getline(stat, line))
            continue;
        // After the command's name in brackets: the state, then the parent.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        std::ifstream arguments("/proc/" + std::to_string(pid) + "/cmdline");
        std::string first, second;
        std::getline(arguments, first, '\0');
        std::getline(arguments, second, '\0');
        if (parent == getpid() && second == "--decode-helper")
            found = pid;
    }
    closedir(processes);
    return found;
}

// A soft limit of `pid` from the kernel's account of it (its "Max ..." line); RLIM_INFINITY
// where it is unlimited.
uint64_t softLimit(pid_t pid, const std::string& name) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind(name, 0) != 0)
            continue;
        const std::string soft = line.substr(26, 21);
        return soft.find("unlimited") != std::string::npos ? RLIM_INFINITY : std::stoull(soft);
    }
    ADD_FAILURE() << "no " << name << " limit of " << pid;
    return 0;
}

// A field of /proc/PID/status, in kB.
uint64_t statusKilobytes(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stoull(line.substr(name.size() + 1));
    }
    return 0;
}

// The helper's processor time so far, every thread's together, rounded up to seconds.
uint64_t processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    // utime and stime are the 12th and 13th fields after the name.
    for (int i = 0; i < 11; ++i)
        rest >> field;
    uint64_t user = 0, system = 0;
    rest >> user >> system;
    const uint64_t ticks = uint64_t(sysconf(_SC_CLK_TCK));
    return (user + system + ticks - 1) / ticks;
}

class DecodeHelper : public testing::Test {
  protected:
    void SetUp() override {
        char made[] = "/tmp/ovelin-decode-helper-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
    }
    void TearDown() override {
        for (const char* file : {"photo.jpg", "crash.gif"})
            unlink((folder + "/" + file).c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
};

// A decode runs under the limits its file and its size shown allow, set on the helper before the
// picture is handed to it and kept until the next: the file it may write (the picture it hands
// over), its processor time from what it has used, its address space from what it holds.
TEST_F(DecodeHelper, DecodesUnderTheLimitsOfItsPicture) {
    const std::string photo = folder + "/photo.jpg";
    const std::vector<uint8_t> bytes = jpegFile(1600, 1200, detail);
    write(photo.c_str(), bytes);
    const ShownSize shown{800, 600, PictureFit::Fit, 0, TextureSides::AsLaidOut};
    DecodedPicture picture{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePictureApart(photo.c_str(), shown, picture, failure)) << failure.reason;
    releasePicture(picture);
    const pid_t helper = decodeHelper();
    ASSERT_GT(helper, 0) << "no decode helper among the process's children";
    const DecodeLimits limits = decodeLimits(bytes.size(), shown);
    // A sanitizer build's helper is given more of each but the picture's bytes.
#ifdef __SANITIZE_ADDRESS__
    const uint64_t factor = 3, sanitizerBytes = uint64_t{1} << 30;
#else
    const uint64_t factor = 1, sanitizerBytes = 0;
#endif
    EXPECT_EQ(softLimit(helper, "Max file size"), limits.pictureBytes);
    const uint64_t cpu = softLimit(helper, "Max cpu time");
    EXPECT_GE(cpu, factor * limits.cpuSeconds + 1);
    EXPECT_LE(cpu, processorSeconds(helper) + 1 + factor * limits.cpuSeconds);
    const uint64_t space = softLimit(helper, "Max address space");
    const uint64_t memory = factor * limits.memoryBytes + sanitizerBytes;
    EXPECT_GE(space, memory);
    EXPECT_LE(space, statusKilobytes(helper, "VmPeak") * 1024 + memory);
}

// A helper that crashes costs its picture alone: the failure says how it ended, and the next
// picture is decoded by a fresh helper.
TEST_F(DecodeHelper, OneThatCrashesIsReplacedForTheNextPicture) {
    const std::string gif = folder + "/crash.gif", photo = folder + "/photo.jpg";
    // One black pixel.
    write(gif.c_str(), {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b});
    write(photo.c_str(), jpegFile(160, 120, detail));
    DecodedPicture picture{};
    PictureFailure failure{};
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_FALSE(decodePictureApart(gif.c_str(), {64, 48}, picture, failure));
        EXPECT_STREQ(failure.reason, "its decoder crashed (SIGSEGV)");
        failure = {};
        ASSERT_TRUE(decodePictureApart(photo.c_str(), {64, 48}, picture, failure))
            << failure.reason;
        EXPECT_NE(picture.pixels, nullptr);
        releasePicture(picture);
    }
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
