// The walk of a photo library's folder, and the order a round hands its files in.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/photo_round.h"
#include "library/photo_walk.h"
#include "scratch_folder.h"

namespace {

// The file holds one byte, so it has no EXIF data and no picture. The tests name files in folders
// they have not made, so writeBytes has to make the missing parents.
void touch(const std::string& path) {
    writeBytes(path, {'x'});
}

// The target is stored as written, so a relative one is resolved from the folder that holds the
// link: "../a" at a/again leads back to a. A failed ASSERT leaves only this function, not the test
// that called it.
void link(const std::string& target, const std::string& path) {
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

// What a walk of the working folder finds, in the order found.
std::vector<std::string> walked() {
    // startRound comes before the walk. The walk is complete when walkPhotos returns, so found can
    // be read straight away.
    PhotoRound round{};
    startRound(round);
    walkPhotos(round, false);
    std::vector<std::string> paths;
    for (const PhotoEntry& entry : round.found)
        paths.push_back(entry.path);
    return paths;
}

// Every file a round hands out in `order`, with the generator seeded by `seed`.
std::vector<std::string> handed(PhotoOrder order, unsigned seed) {
    // The walk is told whether date order is wanted, and has finished before the first file is
    // taken. nextPhoto returns false once the round has no more files, which ends the loop.
    PhotoRound round{};
    startRound(round);
    walkPhotos(round, order == PhotoOrder::date);
    std::mt19937 random(seed);
    std::vector<std::string> paths;
    PhotoEntry entry;
    while (nextPhoto(round, order, random, entry))
        paths.push_back(entry.path);
    return paths;
}

using Paths = std::vector<std::string>;

// A tree, made in the library's folder, and what its walk finds.
struct Tree {
    // The tree is made by a function because this table is built before any test has its folder;
    // the test calls it once the working folder is lib/.
    const char* name;
    std::function<void()> make;
    Paths found;
};

// Paths are compared by their bytes, so digits come before letters and \xFF comes last. A folder
// reached by several links counts once, under its plain path, while a link to a file is an entry
// beside the file itself. Following the link to "/" would add the whole file system to the result.
// Any regular file is found whatever its ending, so other files in a library turn up here too.
const Tree trees[] = {
    {"nested_folders_in_path_order",
     [] {
         touch("b.jpg");
         touch("a/z.png");
         touch("a/b/c/d/e/f/deep.webp");
         touch("2023/12/IMG_0001.JPG");
     },
     {"2023/12/IMG_0001.JPG", "a/b/c/d/e/f/deep.webp", "a/z.png", "b.jpg"}},
    {"hidden_files_and_folders_skipped",
     [] {
         touch(".thumbnails/normal/x.png");
         touch(".git/objects/y.jpg");
         touch(".Trash-1000/files/z.jpg");
         touch(".hidden.jpg");
         touch("shown/.also-hidden.jpg");
         touch("shown/photo.jpg");
     },
     {"shown/photo.jpg"}},
    {"links_that_loop_are_walked_once",
     [] {
         touch("a/photo.jpg");
         link("..", "a/parent");
         link(".", "a/itself");
         link("../a", "a/again");
         link("..", "up");
         link("/", "root");
     },
     {"a/photo.jpg"}},
    {"links_to_files_and_folders_are_followed",
     [] {
         touch("../outside/far.jpg");
         touch("real.jpg");
         link("../outside", "elsewhere");
         link("real.jpg", "linked.jpg");
         link("gone.jpg", "dangling.jpg");
     },
     {"elsewhere/far.jpg", "linked.jpg", "real.jpg"}},
    {"only_regular_files",
     [] {
         touch("photo.jpg");
         ASSERT_EQ(mkfifo("fifo.jpg", 0600), 0);
         link("/dev/zero", "zero.jpg");
         std::filesystem::create_directory("empty folder");
     },
     {"photo.jpg"}},
    {"any_name",
     [] {
         touch("caf\xC3\xA9.jpg");
         touch("new\nline.JPG");
         touch("no ending");
         touch("\xFF\xFE.jpeg");
     },
     {"caf\xC3\xA9.jpg", "new\nline.JPG", "no ending", "\xFF\xFE.jpeg"}},
};

// GoogleTest finds this by its name and argument type, and shows the tree's name in messages
// instead of the struct's raw bytes.
void PrintTo(const Tree& tree, std::ostream* out) {
    *out << tree.name;
}

// The library's folder is lib/ inside the scratch folder, so that a tree can reach outside it.
class Walks : public ScratchFolder, public testing::WithParamInterface<Tree> {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        std::filesystem::create_directory("lib");
        // If this failed and the test went on, the tree would land in the scratch folder itself
        // and "../outside" would fall outside it.
        ASSERT_EQ(chdir("lib"), 0);
    }
};

TEST_P(Walks, FindWhatTheTreeHolds) {
    GetParam().make();
    EXPECT_EQ(walked(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Library, Walks, testing::ValuesIn(trees),
                         [](const testing::TestParamInfo<Tree>& info) {
                             return std::string(info.param.name);
                         });

using Rounds = ScratchFolder;

// Counting from 1000 keeps the numbers at four digits, so the order of creation is also path
// order. Without that, f10 would sort before f2.
Paths numberedFiles(int count) {
    Paths paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("f" + std::to_string(1000 + i) + ".jpg");
        touch(paths.back());
    }
    return paths;
}

// The seeds are fixed, and with 50 files a shuffle that matches path order or the other shuffle is
// out of all likelihood. Sorting a copy and comparing it with the full list shows that no file is
// lost or handed out twice.
TEST_F(Rounds, ShuffledHandsEachFileOnceInADifferentOrderEachSeed) {
    const Paths files = numberedFiles(50);
    const Paths first = handed(PhotoOrder::shuffled, 1);
    const Paths second = handed(PhotoOrder::shuffled, 2);
    EXPECT_NE(first, files);
    EXPECT_NE(first, second);
    for (Paths round : {first, second}) {
        std::sort(round.begin(), round.end());
        EXPECT_EQ(round, files);
    }
}

TEST_F(Rounds, NameOrderIsPathOrder) {
    const Paths files = numberedFiles(20);
    EXPECT_EQ(handed(PhotoOrder::name, 1), files);
}

TEST_F(Rounds, DateOrderFollowsTheFilesTimes) {
    Paths files = numberedFiles(5);
    // The last name the oldest.
    for (size_t i = 0; i < files.size(); ++i) {
        // UTIME_OMIT leaves the access time alone and only the modification time is set. Each file
        // is 1000 s older than the one before, so the last of the five is at 1699996000 and must
        // come first.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(1700000000 - 1000 * i), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, files[i].c_str(), times, 0), 0);
    }
    std::reverse(files.begin(), files.end());
    EXPECT_EQ(handed(PhotoOrder::date, 1), files);
}

// The start of a JPEG file whose EXIF data says when it was taken ("YYYY:MM:DD HH:MM:SS"), in
// the EXIF directory that the first directory points to, little-endian.
std::vector<uint8_t> takenAt(const char* when) {
    // Offsets count from the start of this block. The first directory is at 8 and takes 2 + 12 + 4
    // = 18 bytes, so the second is at 26 and the date at 44; the date's 20 bytes end at 64.
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0,
                                 // The first directory: one entry, the EXIF directory's offset.
                                 1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0,
                                 // The EXIF directory: the original's date, 20 bytes at 44.
                                 1, 0, 0x03, 0x90, 2, 0, 20, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0};
    tiff.resize(64);
    // Copies 19 characters and the closing zero, so `when` must have exactly the length of the
    // form above; a shorter string would be read past its end.
    std::copy(when, when + 20, tiff.begin() + 44);
    // The markers: the start of the image, the segment that holds the EXIF data, a scan's start.
    const uint8_t segment[] = {
        0xFF, 0xD8, 0xFF, 0xE1, uint8_t((tiff.size() + 8) >> 8), uint8_t(tiff.size() + 8), 'E', 'x',
        'i',  'f',  0,    0};
    // The size is 12 + 64 + 2 = 78 bytes. The segment's length field, high byte first, counts its
    // own 2 bytes, the 6 of the Exif mark and the 64 of the block: 72. The 0xFF fill also supplies
    // the first byte of the closing marker, whose second is set below.
    std::vector<uint8_t> file(sizeof segment + tiff.size() + 2, 0xFF);
    std::copy(segment, segment + sizeof segment, file.begin());
    std::copy(tiff.begin(), tiff.end(), file.begin() + sizeof segment);
    file.back() = 0xDA;
    return file;
}

TEST_F(Rounds, DateOrderTakesTheExifDateBeforeTheFilesTime) {
    writeBytes("a.jpg", takenAt("2001:06:01 12:00:00"));
    writeBytes("b.jpg", takenAt("1999:12:31 23:59:59"));
    touch("c.jpg");
    // A time in 2004, later than both EXIF dates. The other two files were written just now, so by
    // file time alone c.jpg would come first instead of last.
    const timespec times[2] = {{0, UTIME_OMIT}, {1100000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "c.jpg", times, 0), 0);
    EXPECT_EQ(handed(PhotoOrder::date, 1), (Paths{"b.jpg", "a.jpg", "c.jpg"}));
}

TEST_F(Rounds, AShuffledRoundHandsTheFirstFileFoundBeforeTheWalkEnds) {
    PhotoRound round{};
    startRound(round);
    // The round is fed by hand, so the walk is still open when the first file is asked for;
    // nextPhoto must give it without waiting for the end. Only after endWalk can an empty round
    // answer false.
    addPhoto(round, {"first.jpg", 0, 1, 0});
    std::mt19937 random(1);
    PhotoEntry entry;
    ASSERT_TRUE(nextPhoto(round, PhotoOrder::shuffled, random, entry));
    EXPECT_EQ(entry.path, "first.jpg");
    endWalk(round);
    EXPECT_FALSE(nextPhoto(round, PhotoOrder::shuffled, random, entry));
}

TEST_F(Rounds, EachRoundSeesTheFolderAsItIsThen) {
    touch("stays.jpg");
    touch("goes.jpg");
    EXPECT_EQ(walked(), (Paths{"goes.jpg", "stays.jpg"}));
    ASSERT_EQ(unlink("goes.jpg"), 0);
    touch("new/comes.png");
    EXPECT_EQ(walked(), (Paths{"new/comes.png", "stays.jpg"}));
}

TEST_F(Rounds, AHundredThousandFilesAreEachFoundOnce) {
    constexpr int folders = 100, perFolder = 1000;
    for (int f = 0; f < folders; ++f) {
        const std::string name = "d" + std::to_string(f);
        ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
        for (int i = 0; i < perFolder; ++i) {
            const std::string path = name + "/" + std::to_string(i) + ".jpg";
            // Makes an empty file without going through writeBytes. Each descriptor is closed at
            // once, since a process may not hold 100,000 open.
            const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            close(fd);
        }
    }
    const Paths found = walked();
    EXPECT_EQ(found.size(), size_t(folders) * perFolder);
    // A set drops duplicates, so equal sizes mean that no path was found twice.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size());
}

} // namespace
