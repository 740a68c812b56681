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
#include "library_fixture.h"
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
Paths walked() {
    Library library(PhotoOrder::Name, 1);
    walkPhotos(library.walk);
    return roundPaths(library.catalog);
}

// Every file a round hands out in `order`, with the generator seeded by `seed`.
Paths handed(PhotoOrder order, unsigned seed) {
    Library library(order, seed);
    walkPhotos(library.walk);
    return handOut(library.catalog);
}

// A tree, made in the library's folder, and what its walk finds.
struct Tree {
    // The tree is made by a function because this table is built before any test has its folder;
    // the test calls it once the working folder is lib/.
    const char* name;
    std::function<void()> make;
    Paths found;
};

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
         writeBytes("no ending", pngSignature());
         touch("\xFF\xFE.jpeg");
     },
     {"caf\xC3\xA9.jpg", "new\nline.JPG", "no ending", "\xFF\xFE.jpeg"}},
    // Told by its first bytes: a file that is neither a picture nor named as one never enters a
    // round. One named as a picture does, so that the loader can tell what is wrong with it.
    {"files_that_are_no_pictures_left_out",
     [] {
         writeBytes("scan", pngSignature());
         touch("notes.txt");
         touch("Thumbs.db");
         writeBytes("empty", {});
         writeBytes("empty.JPG", {});
         touch("IMG_0001.xmp");
     },
     {"empty.JPG", "scan"}},
    // Wherever a link points, the kernel's own file systems are no part of a library.
    {"the_kernels_file_systems_left_out",
     [] {
         touch("photo.jpg");
         link("/proc", "proc");
         link("/sys", "sys");
         link("/dev", "dev");
         link("/proc/self/environ", "environ.jpg");
         link("/sys/kernel", "kernel");
         link("/dev/pts", "pts");
     },
     {"photo.jpg"}},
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

using FileSystems = ScratchFolder;

TEST_F(FileSystems, TheKernelsAreToldFromOthers) {
    const struct {
        const char* path;
        FileSystemKind kind;
    } cases[] = {{"/proc", FileSystemKind::Kernel},
                 {"/proc/self/fd", FileSystemKind::Kernel},
                 {"/sys", FileSystemKind::Kernel},
                 {"/sys/kernel", FileSystemKind::Kernel},
                 // devtmpfs, told by the mount table
                 {"/dev", FileSystemKind::Kernel},
                 {"/dev/pts", FileSystemKind::Kernel},
                 {".", FileSystemKind::Local},
                 {"/", FileSystemKind::Local}};
    for (const auto& c : cases) {
        struct stat status;
        ASSERT_EQ(stat(c.path, &status), 0) << c.path;
        EXPECT_EQ(fileSystemKind(c.path, status.st_dev), c.kind) << c.path;
    }
}

// The walk enters none of their folders: the catalog holds the library's alone.
TEST_F(FileSystems, TheKernelsAreNeverWalked) {
    for (const std::string kernel : {"/proc", "/sys", "/dev", "/dev/pts"}) {
        std::string name = "link" + kernel;
        std::replace(name.begin(), name.end(), '/', '-');
        link(kernel, name);
    }
    touch("photo.jpg");
    Library library(PhotoOrder::Name, 1);
    walkPhotos(library.walk);
    EXPECT_EQ(catalogPaths(library.catalog), Paths{"photo.jpg"});
    EXPECT_EQ(std::count_if(library.catalog.folders.begin(), library.catalog.folders.end(),
                            [](const LibraryFolder& folder) { return folder.inUse; }),
              1);
}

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

TEST_F(Rounds, ShuffledHandsEachFileOnceInADifferentOrderEachSeed) {
    const Paths files = numberedFiles(50);
    const Paths first = handed(PhotoOrder::Shuffled, 1);
    const Paths second = handed(PhotoOrder::Shuffled, 2);
    EXPECT_NE(first, files);
    EXPECT_NE(first, second);
    for (Paths round : {first, second}) {
        std::sort(round.begin(), round.end());
        EXPECT_EQ(round, files);
    }
}

TEST_F(Rounds, NameOrderIsPathOrder) {
    const Paths files = numberedFiles(20);
    EXPECT_EQ(handed(PhotoOrder::Name, 1), files);
}

TEST_F(Rounds, DateOrderFollowsTheFilesTimes) {
    Paths files = numberedFiles(5);
    // The last name the oldest.
    for (size_t i = 0; i < files.size(); ++i) {
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(1700000000 - 1000 * i), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, files[i].c_str(), times, 0), 0);
    }
    std::reverse(files.begin(), files.end());
    EXPECT_EQ(handed(PhotoOrder::Date, 1), files);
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
    const timespec times[2] = {{0, UTIME_OMIT}, {1100000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "c.jpg", times, 0), 0);
    EXPECT_EQ(handed(PhotoOrder::Date, 1), (Paths{"b.jpg", "a.jpg", "c.jpg"}));
}

TEST_F(Rounds, AShuffledRoundHandsTheFirstFileFoundOnceTheWaitForTheWalkIsOver) {
    Library library(PhotoOrder::Shuffled, 1);
    PhotoCatalog& catalog = library.catalog;
    const uint32_t folder = addFolder(catalog, noFolder, "", 0, 0);
    addPhoto(catalog, folder, "first.jpg", 0, 0);
    catalog.pickBy = std::chrono::steady_clock::now();
    PhotoEntry entry;
    ASSERT_TRUE(nextPhoto(catalog, entry));
    EXPECT_EQ(entry.path, "first.jpg");
    endWalk(catalog);
    EXPECT_FALSE(nextPhoto(catalog, entry));
}

// The other files are told from their first bytes by the walk and never reach the loader: no
// decode is tried for any of them, in any round.
TEST_F(Rounds, ThreePhotosAmongThousandsOfOtherFilesAreAllTheRoundHolds) {
    for (int i = 0; i < 3000; ++i)
        touch("file" + std::to_string(10000 + i) + (i % 2 ? ".txt" : ""));
    writeBytes("IMG_1.jpg", pngSignature());
    writeBytes("IMG_2.png", pngSignature());
    writeBytes("scan", pngSignature());
    Library library(PhotoOrder::Shuffled, 1);
    walkPhotos(library.walk);
    Paths round = handOut(library.catalog);
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (Paths{"IMG_1.jpg", "IMG_2.png", "scan"}));
}

// A hundred thousand photos each found once, each costing the catalog little: its name and a
// few numbers.
TEST_F(Rounds, AHundredThousandFilesAreEachFoundOnceAndHeldSmall) {
    constexpr int folders = 100, perFolder = 1000;
    for (int f = 0; f < folders; ++f) {
        const std::string name = "d" + std::to_string(f);
        ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
        for (int i = 0; i < perFolder; ++i) {
            const std::string path = name + "/IMG_" + std::to_string(100000 + i) + ".JPG";
            const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            close(fd);
        }
    }
    Library library(PhotoOrder::Shuffled, 1);
    walkPhotos(library.walk);
    const Paths found = roundPaths(library.catalog);
    EXPECT_EQ(found.size(), size_t(folders) * perFolder);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size());
    const PhotoCatalog& catalog = library.catalog;
    const size_t held = catalog.photos.capacity() * sizeof(LibraryPhoto) +
                        catalog.names.capacity() +
                        catalog.round.order.capacity() * sizeof(uint32_t) +
                        catalog.folders.capacity() * sizeof(LibraryFolder);
    // A name of 14 bytes here, and 32 bytes of numbers, at most doubled by the vectors' growth.
    EXPECT_LT(held, found.size() * 120);
}

} // namespace
