// The photo library as the show runs it: started once in a process of its own, on its own
// threads, asked for one picture at a time. Each photo here is of a colour of its own, which the
// picture handed over shows. Each show seeds itself and each round goes on from the last, a
// photo that lands is handed within a minute, one removed is dropped without a word, and a bad
// file is told of once, however often it changes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/photo_library.h"
#include "library_fixture.h"
#include "scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A show of the library in the working folder, in a process of its own: for each byte on `ask`
// it takes one picture and answers with its colour (its red at the centre) on `answer`; its
// stderr goes to the file `err`.
struct Show {
    pid_t pid;
    int ask;
    int answer;
    std::string err;
};

Show startShow(PhotoOrder order) {
    int asks[2], answers[2];
    EXPECT_EQ(pipe2(asks, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(answers, O_CLOEXEC), 0);
    Show show{-1, asks[1], answers[0], std::filesystem::absolute("../err.txt")};
    const int err = open(show.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    show.pid = fork();
    if (show.pid == 0) {
        dup2(err, 2);
        startPhotoLibrary(order, {64, 48, PictureFit::Fit}, false);
        char asked;
        while (read(asks[0], &asked, 1) == 1) {
            askForPhotos(1);
            ReadyPhoto photo{};
            // takePhoto never waits: the show asks again in its next frame.
            while (!takePhoto(photo))
                usleep(1000);
            DecodedPicture& picture = photo.picture;
            const uint8_t red = picture.pixels[size_t(picture.height / 2) * picture.pitch +
                                               size_t(picture.width / 2) * 4 + 2];
            releasePicture(picture);
            if (write(answers[1], &red, 1) != 1)
                break;
        }
        _exit(0);
    }
    close(err);
    close(asks[0]);
    close(answers[1]);
    return show;
}

// The colour of the next picture the show takes; -1 where none comes within 30 s.
int nextColour(Show& show) {
    const char ask = 1;
    if (write(show.ask, &ask, 1) != 1)
        return -1;
    pollfd answer = {show.answer, POLLIN, 0};
    uint8_t red;
    if (poll(&answer, 1, 30000) != 1 || read(show.answer, &red, 1) != 1)
        return -1;
    return red;
}

void endShow(Show& show) {
    kill(show.pid, SIGKILL);
    waitpid(show.pid, nullptr, 0);
    close(show.ask);
    close(show.answer);
}

std::string errors(const Show& show) {
    std::ifstream in(show.err);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The library is lib/ in the scratch folder, so that photos can be moved in from beside it.
class Shows : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        std::filesystem::create_directories("lib");
        ASSERT_EQ(chdir("lib"), 0);
    }
};

// Photos of the colours first to last (red), in lib/.
void writePhotos(int first, int last) {
    for (int colour = first; colour <= last; ++colour)
        writeOld("IMG_" + std::to_string(colour) + ".png", pngOfColour(uint8_t(colour)));
}

TEST_F(Shows, EachShowAndEachRoundHasAnOrderOfItsOwn) {
    constexpr int photos = 12, rounds = 3;
    writePhotos(1, photos);
    std::set<std::vector<int>> orders;
    for (int s = 0; s < 3; ++s) {
        Show show = startShow(PhotoOrder::Shuffled);
        for (int round = 0; round < rounds; ++round) {
            std::vector<int> order;
            for (int i = 0; i < photos; ++i)
                order.push_back(nextColour(show));
            std::vector<int> each = order;
            std::sort(each.begin(), each.end());
            for (int i = 0; i < photos; ++i)
                ASSERT_EQ(each[size_t(i)], i + 1) << "a round without each photo once";
            orders.insert(order);
        }
        endShow(show);
        EXPECT_EQ(errors(show), "");
    }
    EXPECT_EQ(orders.size(), size_t(3 * rounds));
}

TEST_F(Shows, APhotoThatLandsIsShownSoonAndOnesRemovedAreDroppedWithoutAWord) {
    writePhotos(1, 30);
    writeOld("../landing.png", pngOfColour(200));
    Show show = startShow(PhotoOrder::Shuffled);
    for (int i = 0; i < 5; ++i)
        ASSERT_GT(nextColour(show), 0);
    std::filesystem::rename("../landing.png", "landed.png");
    const Clock::time_point landed = Clock::now();
    int colour;
    while ((colour = nextColour(show)) != 200 && colour > 0 &&
           Clock::now() < landed + std::chrono::seconds(60)) {
    }
    EXPECT_EQ(colour, 200) << "the photo moved in is not shown within a minute";
    for (int removed = 1; removed <= 20; ++removed)
        ASSERT_EQ(unlink(("IMG_" + std::to_string(removed) + ".png").c_str()), 0);
    // The rest, each of them three times over, and none of those removed.
    std::multiset<int> after;
    auto seenEach = [&] {
        for (int rest = 21; rest <= 30; ++rest) {
            if (after.count(rest) < 3)
                return false;
        }
        return after.count(200) >= 3;
    };
    const Clock::time_point removed = Clock::now();
    while (!seenEach() && Clock::now() < removed + std::chrono::seconds(60)) {
        colour = nextColour(show);
        ASSERT_TRUE(colour > 20) << "photo " << colour << " shown after it was removed";
        after.insert(colour);
    }
    EXPECT_TRUE(seenEach());
    endShow(show);
    EXPECT_EQ(errors(show), "");
}

// The first bytes of a PNG, cut off after its header and some of its data.
std::vector<uint8_t> cutPng(size_t bytes) {
    std::vector<uint8_t> png = pngOfColour(99);
    png.resize(std::min(bytes, png.size()));
    return png;
}

TEST_F(Shows, ABadFileIsToldOfOnceThoughItChangesAndStaysBad) {
    writePhotos(1, 5);
    writeOld("bad.png", cutPng(60));
    Show show = startShow(PhotoOrder::Name);
    const Clock::time_point begun = Clock::now();
    while (errors(show).find("bad.png") == std::string::npos &&
           Clock::now() < begun + std::chrono::seconds(30))
        ASSERT_GT(nextColour(show), 0);
    // Changed and still bad: tried again (the loader sees it changed in its next turn, the walk
    // as it looks at the folder again), not told again. The new photo is looked at with it.
    writeOld("bad.png", cutPng(70));
    writeOld("new.png", pngOfColour(250));
    int colour;
    while ((colour = nextColour(show)) != 250 && colour > 0 &&
           Clock::now() < begun + std::chrono::seconds(60)) {
    }
    EXPECT_EQ(colour, 250);
    // And a few rounds more.
    for (int i = 0; i < 20; ++i)
        ASSERT_GT(nextColour(show), 0);
    endShow(show);
    const std::string said = errors(show);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("bad.png in "), std::string::npos) << said;
}

} // namespace
