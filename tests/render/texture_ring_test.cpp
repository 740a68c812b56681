#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/scene.h"
#include "libjpeg_files.h"
#include "offscreen.h"
#include "render/captions.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/texture_ring.h"
#include "render/textures.h"

namespace {

// A photo library's threads run for the rest of the process, so a process shows one library: ctest
// runs each case in a process of its own.
bool libraryStarted;

// The test's folder as a photo library, in the order of the files' names, shown on OSMesa.
class LibraryShow : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        if (libraryStarted)
            GTEST_SKIP() << "one photo library a process: run this case on its own";
        pictureSource = {true, PhotoOrder::Name};
        pictureFit = PictureFit::Fit;
        anySidedTextures = {};
        captionTable = {};
        photoCaption = PhotoCaption::None;
    }
    void TearDown() override {
        pictureSource = {};
        pictureHold = {};
        showSteering = {};
        Offscreen::TearDown();
    }

    // Starts the show: its first photo in slot 0.
    void start() {
        libraryStarted = true;
        glInit(nullptr);
    }

    // Draws frames, as the frame loop does, until `done` says so after one; false where a minute
    // of frames did not make it so.
    template <typename Done> bool framesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            drawScene();
            if (done())
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
};

// A photo of its own colour for each number, told apart within a JPEG's error.
Rgba photoColour(int number) {
    return {20 + 10 * number, 220 - 10 * number, 100, 255};
}

// A library of `count` such photos, 00.jpg, 01.jpg, ..., shown in the order of their names, each
// held as long as a case runs, and captioned with its name.
class SteeredLibrary : public LibraryShow {
  protected:
    void startWith(int count) {
        for (int number = 0; number < count; ++number)
            writeFile(fileOf(number), solidJpeg(800, 600, photoColour(number)));
        pictureHold.seconds = 600;
        photoCaption = PhotoCaption::Name;
        start();
    }

    static std::string fileOf(int number) {
        return (number < 10 ? "0" : "") + std::to_string(number) + ".jpg";
    }

    // The frames of the show, a twentieth of a second of the scene each, as the frame loop makes
    // them.
    template <typename Done> bool showUntil(Done done) {
        return framesUntil([done] {
            updateScene(0.05f);
            return done();
        });
    }

    // A key's step forward (1) or back (-1): the frames until the switch it leads to is over.
    // The photo then shown, by its number: its slot's file, caption and pixels agreeing.
    int stepTo(int32_t direction) {
        const int32_t from = showState.pictureIndex;
        askForSteps(direction);
        if (!showUntil([from] {
                return showState.pictureIndex != from && showState.transitionActive == 0;
            }))
            return -1;
        return shownPhoto();
    }

    int shownPhoto() {
        const int32_t slot = showState.pictureIndex;
        const std::string path = textureRing.paths[slot];
        const int number = std::stoi(path);
        EXPECT_EQ(path, fileOf(number));
        EXPECT_EQ(captionTable.texts[slot], path);
        drawScene();
        EXPECT_TRUE(near(pixelAt(200, 200), photoColour(number))) << path;
        return number;
    }
};

} // namespace

// Steps back go through the photos shown, one a step; steps forward again come through them, and
// then through the new photos in their order, none passed over; a step back from the first does
// nothing.
TEST_F(SteeredLibrary, StepsGoBackThroughThePhotosShownAndForwardAgain) {
    startWith(8);
    EXPECT_EQ(shownPhoto(), 0);
    // At once, while new photos still come up to the slots ahead, one after another.
    EXPECT_EQ(stepTo(1), 1);
    EXPECT_EQ(stepTo(-1), 0);
    for (int number : {1, 2, 3})
        EXPECT_EQ(stepTo(1), number);
    for (int number : {2, 1, 0})
        EXPECT_EQ(stepTo(-1), number);
    askForSteps(-1);
    showUntil([] { return true; });
    EXPECT_EQ(showSteering.stepsAsked, 0);
    EXPECT_EQ(showSteering.hurry, 0.0f);
    EXPECT_EQ(showState.transitionActive, 0);
    for (int number : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(stepTo(1), number);
    EXPECT_EQ(stepTo(-1), 5);
    EXPECT_EQ(stepTo(1), 6);
    EXPECT_EQ(stepTo(1), 7);
}

// From a step back until the photo it leads to is in the slot shown next, the scene is told that
// the next picture is still on its way, so that the cut-short switch waits for it; then no longer.
TEST_F(SteeredLibrary, TheNextPictureIsComingUntilThePhotoSteppedToIsInItsSlot) {
    startWith(8);
    ASSERT_EQ(stepTo(1), 1);
    ASSERT_TRUE(framesUntil([] {
        return textureRing.waitingCount == 0 && !textureRing.paths[2].empty() &&
               textureRing.incomingSlot < 0;
    }));
    EXPECT_EQ(showSteering.nextPictureComing, 0);
    askForSteps(-1);
    drawScene();
    const int32_t next = (showState.pictureIndex + 1) % pictureCount;
    int frames = 0;
    while (showSteering.nextPictureComing == 1 && frames < 10'000) {
        EXPECT_EQ(textureRing.paths[next], fileOf(2));
        drawScene();
        ++frames;
    }
    EXPECT_GE(frames, 1);
    EXPECT_EQ(textureRing.paths[next], fileOf(0));
    EXPECT_EQ(showState.pictureIndex, 1);
}

// The ring keeps the photo shown and the 15 before it: 15 steps back, not 16.
TEST_F(SteeredLibrary, KeepsFifteenPhotosBack) {
    startWith(20);
    for (int number = 1; number < 20; ++number)
        ASSERT_EQ(stepTo(1), number);
    for (int back = 1; back <= 15; ++back)
        ASSERT_EQ(stepTo(-1), 19 - back);
    askForSteps(-1);
    showUntil([] { return true; });
    EXPECT_EQ(showSteering.hurry, 0.0f);
    EXPECT_EQ(stepTo(1), 5);
}

// A photo shown that has left the library since is passed over, silently: a step back goes to the
// one before it.
TEST_F(SteeredLibrary, APhotoGoneIsPassedOver) {
    startWith(6);
    for (int number : {1, 2, 3})
        ASSERT_EQ(stepTo(1), number);
    std::filesystem::remove(fileOf(2));
    testing::internal::CaptureStderr();
    EXPECT_EQ(stepTo(-1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(stepTo(1), 3);
    EXPECT_EQ(stepTo(1), 4);
}

// A photo that comes into the library while the show runs is put into the slot shown next, ahead
// of the new photos the slots ahead hold already: it is shown at the next switch.
TEST_F(SteeredLibrary, APhotoThatLandsIsShownAtTheNextSwitch) {
    startWith(8);
    ASSERT_TRUE(
        framesUntil([] { return textureRing.waitingCount == 0 && textureRing.incomingSlot < 0; }));
    writeFile(fileOf(9), solidJpeg(800, 600, photoColour(9)));
    const auto holdsIt = [] {
        return std::find(textureRing.paths, textureRing.paths + pictureCount, fileOf(9)) !=
               textureRing.paths + pictureCount;
    };
    // The folder's watch tells of it within seconds; each switch makes room for a new photo.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holdsIt()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        ASSERT_NE(stepTo(1), -1);
        for (int frame = 0; frame < 50 && !holdsIt(); ++frame)
            drawScene();
    }
    EXPECT_EQ(textureRing.paths[(showState.pictureIndex + 1) % pictureCount], fileOf(9));
    EXPECT_EQ(stepTo(1), 9);
}

namespace {

struct TextureSize {
    int width, height;
};

TextureSize textureOf(uint32_t texture) {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return {width, height};
}

// Black and white stripes two pixels wide, down the picture.
Rgba stripes(int x, int) {
    return x % 4 < 2 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

} // namespace

// An 800 x 600 photo of fine stripes, fitted into the 800 x 600 area, is drawn pixel for pixel:
// of 100 columns across it, spread over the stripes' phases, at least 95 show the photo's own
// pixels, on a context that takes textures of any sides and on one that takes only powers of two
// (the photo in the top left of a 1024 x 1024 texture).
class PhotoAtItsSize : public LibraryShow, public testing::WithParamInterface<int32_t> {};

TEST_P(PhotoAtItsSize, IsDrawnPixelForPixel) {
    writeFile("stripes.jpg", makeJpeg(800, 600, stripes));
    anySidedTextures.usable = GetParam();
    start();
    ASSERT_NE(textureTable.names[0], 0u);
    const TextureSize made = textureOf(textureTable.names[0]);
    EXPECT_EQ(made.width, GetParam() == 1 ? 800 : 1024);
    EXPECT_EQ(made.height, GetParam() == 1 ? 600 : 1024);
    drawScene();

    // The photo as decoded at its own size, which is the size it is laid out at.
    DecodedPicture photo{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePicture(
        "stripes.jpg", {800, 600, PictureFit::Fit, 0, TextureSides::AsLaidOut}, photo, failure))
        << failure.reason;
    ASSERT_EQ(photo.width, 800u);
    int kept = 0;
    for (int column = 0; column < 100; ++column) {
        const int x = 8 * column + column % 4;
        bool same = true;
        for (int y = 150; y < 450; ++y) {
            const int own = photo.pixels[size_t(y) * photo.pitch + size_t(x) * 4 + 2];
            same = same && std::abs(pixelAt(x, y).r - own) <= 24;
        }
        kept += same;
    }
    releasePicture(photo);
    EXPECT_GE(kept, 95) << kept << " columns kept";
}

INSTANTIATE_TEST_SUITE_P(LibraryShow, PhotoAtItsSize, testing::Values(1, -1),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return std::string(info.param == 1 ? "any_sides" : "powers_of_two");
                         });

// A picture goes to GL a piece between two frames, never more rows in one than a piece holds, the
// slot keeping what it had until the last piece is in.
TEST_F(LibraryShow, APictureIsUploadedInPiecesOverFrames) {
    writeFile("a.jpg", makeJpeg(800, 600, photoLike));
    writeFile("b.jpg", makeJpeg(800, 600, photoLike));
    start();
    ASSERT_NE(textureTable.names[0], 0u);
    ASSERT_EQ(textureTable.names[1], 0u);
    const uint32_t rowsInAPiece = uint32_t(ringPieceBytes / (800 * 4));
    ASSERT_TRUE(
        framesUntil([] { return textureRing.incomingSlot == 1 || textureTable.names[1] != 0; }));
    ASSERT_EQ(textureRing.incomingSlot, 1) << "slot 1's picture went to GL in a single frame";
    int frames = 1;
    uint32_t rowsBefore = textureRing.rowsDone;
    EXPECT_LE(rowsBefore, rowsInAPiece);
    while (textureRing.incomingSlot == 1 && frames < 100) {
        EXPECT_EQ(textureTable.names[1], 0u);
        drawScene();
        ++frames;
        EXPECT_LE(textureRing.rowsDone - rowsBefore, rowsInAPiece);
        rowsBefore = textureRing.rowsDone;
    }
    EXPECT_NE(textureTable.names[1], 0u);
    EXPECT_EQ(frames, int((600 + rowsInAPiece - 1) / rowsInAPiece));
}

// Pictures decoded once the window has grown are made for the area's new size; those made before
// keep theirs.
TEST_F(LibraryShow, PicturesDecodedAfterTheWindowGrowsAreMadeForItsNewSize) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeFile(name, makeJpeg(2400, 1800, photoLike));
    start();
    // Every slot filled, each for the 800 x 600 area.
    ASSERT_TRUE(framesUntil([] {
        for (uint32_t name : textureTable.names) {
            if (name == 0)
                return false;
        }
        return textureRing.incomingSlot < 0;
    }));
    for (uint32_t name : textureTable.names)
        EXPECT_EQ(textureOf(name).width, 800);
    const uint32_t left = textureTable.names[0];
    useSurface(1600, 1200);
    // The show moves on to slot 1: slot 0 is given the next picture, decoded from now on.
    showState.pictureIndex = 1;
    ASSERT_TRUE(framesUntil([left] { return textureTable.names[0] != left; }));
    const TextureSize made = textureOf(textureTable.names[0]);
    EXPECT_EQ(made.width, 1600);
    EXPECT_EQ(made.height, 1200);
    EXPECT_EQ(textureOf(textureTable.names[2]).width, 800);
}

// Each picture comes with what its caption tells: its EXIF date, else its file's time, as the
// locale writes a date, or its name in the library.
TEST_F(LibraryShow, CaptionsComeWithTheirPhotos) {
    std::filesystem::create_directories("2021/spring");
    writeFile("2021/spring/a.jpg",
              withDateTaken(makeJpeg(64, 48, photoLike), "2021:03:14 15:09:26"));
    writeFile("b.jpg", makeJpeg(64, 48, photoLike));
    const time_t written = 1100000000;
    const timespec times[2] = {{0, UTIME_OMIT}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "b.jpg", times, 0), 0);
    writeFile("c\033.jpg", makeJpeg(64, 48, photoLike));
    photoCaption = PhotoCaption::Date;
    start();
    EXPECT_EQ(captionTable.texts[0], "03/14/21");
    ASSERT_TRUE(framesUntil([] { return textureTable.names[1] != 0; }));
    std::tm local{};
    ASSERT_NE(localtime_r(&written, &local), nullptr);
    char date[32];
    ASSERT_GT(std::strftime(date, sizeof date, "%x", &local), 0u);
    EXPECT_EQ(captionTable.texts[1], date);
    photoCaption = PhotoCaption::Name;
    ASSERT_TRUE(framesUntil([] { return textureTable.names[2] != 0; }));
    EXPECT_EQ(captionTable.texts[2], "c\\x1b.jpg");
}
