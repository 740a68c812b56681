// The rounds of a photo library: shuffles that are fair in each show and each round, a first
// photo drawn from the whole library, fresh photos before the rest of a round, and the orders
// by name and date kept round after round. Seeds are fixed and the bounds lie six standard
// deviations out, so that a fair shuffle passes them all but never by chance fails them; the
// biased ones these tests were made against miss them by far.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "library/photo_round.h"
#include "library/photo_walk.h"
#include "library_fixture.h"
#include "scratch_folder.h"

namespace {

void touch(const std::string& path) {
    writeBytes(path, {'x'});
}

// Photos p0.jpg, p1.jpg, ...: photos to the walk, by their names.
void touchPhotos(int count) {
    for (int i = 0; i < count; ++i)
        touch("p" + std::to_string(i) + ".jpg");
}

// Each count of `counts` lies within six standard deviations of `trials` draws of probability
// `chance` each.
void expectFair(const std::map<std::string, int>& counts, int trials,
                const std::map<std::string, double>& chances) {
    for (const auto& [key, chance] : chances) {
        const double expected = trials * chance;
        const double deviation = std::sqrt(trials * chance * (1 - chance));
        const auto count = counts.find(key);
        const int got = count == counts.end() ? 0 : count->second;
        EXPECT_NEAR(got, expected, 6 * deviation) << key << " of " << trials;
    }
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

using Shuffles = ScratchFolder;

// Where each photo lands in a round, over many rounds: every place equally likely.
TEST_F(Shuffles, EveryPhotoIsEquallyLikelyAtEveryPlaceOfARound) {
    constexpr int photos = 8, rounds = 4000;
    touchPhotos(photos);
    Library library(PhotoOrder::Shuffled, 1);
    walkPhotos(library.walk);
    std::map<std::string, int> places;
    std::map<std::string, double> chances;
    for (int round = 0; round < rounds; ++round) {
        const Paths order = handOut(library.catalog);
        ASSERT_EQ(order.size(), size_t(photos));
        for (size_t place = 0; place < order.size(); ++place)
            ++places[order[place] + " at " + std::to_string(place)];
        startRound(library.catalog);
    }
    for (int i = 0; i < photos; ++i) {
        for (int place = 0; place < photos; ++place)
            chances["p" + std::to_string(i) + ".jpg at " + std::to_string(place)] = 1.0 / photos;
    }
    expectFair(places, rounds, chances);
}

TEST_F(Shuffles, EachShowAndEachRoundHasAnOrderOfItsOwn) {
    touchPhotos(20);
    std::set<Paths> shows, rounds;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Library library(PhotoOrder::Shuffled, seed);
        walkPhotos(library.walk);
        shows.insert(handOut(library.catalog));
    }
    Library library(PhotoOrder::Shuffled, 1);
    walkPhotos(library.walk);
    for (int round = 0; round < 20; ++round) {
        const Paths order = handOut(library.catalog);
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 20u);
        rounds.insert(order);
        startRound(library.catalog);
    }
    EXPECT_EQ(shows.size(), 20u);
    EXPECT_EQ(rounds.size(), 20u);
}

// Folders of 1, 2, 3 and 14 photos: the first photo of a show is any of the 20 alike, so that the
// small folders are seldom first (a first photo drawn from the first folder found would be one
// of the first folder's a quarter of the time).
TEST_F(Shuffles, TheFirstPhotoIsDrawnFromTheWholeLibrary) {
    const std::map<std::string, int> folders = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 14}};
    std::map<std::string, double> chances;
    for (const auto& [folder, count] : folders) {
        for (int i = 0; i < count; ++i) {
            const std::string path = folder + "/IMG_" + std::to_string(i) + ".JPG";
            touch(path);
            chances[path] = 1.0 / 20;
        }
    }
    constexpr int shows = 2000;
    std::map<std::string, int> firsts;
    for (uint32_t seed = 1; seed <= shows; ++seed) {
        Library library(PhotoOrder::Shuffled, seed);
        walkPhotos(library.walk);
        PhotoEntry entry;
        ASSERT_TRUE(nextPhoto(library.catalog, entry));
        ++firsts[entry.path];
    }
    expectFair(firsts, shows, chances);
}

// Where the walk takes longer than the first photo may wait, the show starts from what it has
// found: the walk meets the folders in another order in each show, the first by name no more
// often than any other.
TEST_F(Shuffles, TheWalkFavoursNoFolderByItsName) {
    std::map<std::string, double> chances;
    for (int folder = 1; folder <= 10; ++folder) {
        const std::string name = folder < 10 ? "0" + std::to_string(folder) : "10";
        for (int i = 0; i < 3; ++i)
            touch(name + "/IMG_" + std::to_string(i) + ".JPG");
        chances[name] = 0.1;
    }
    constexpr int shows = 2000;
    std::map<std::string, int> foundFirst;
    std::set<std::string> eightFirstPicks;
    int firstByName = 0;
    for (uint32_t seed = 1; seed <= shows; ++seed) {
        Library library(PhotoOrder::Shuffled, seed);
        walkPhotos(library.walk);
        ++foundFirst[folderOf(roundPaths(library.catalog).front())];
        if (seed <= 8) {
            PhotoEntry entry;
            ASSERT_TRUE(nextPhoto(library.catalog, entry));
            eightFirstPicks.insert(folderOf(entry.path));
            firstByName += folderOf(entry.path) == "01";
        }
    }
    expectFair(foundFirst, shows, chances);
    EXPECT_GE(eightFirstPicks.size(), 4u);
    EXPECT_LE(firstByName, 3);
}

using Changes = ScratchFolder;

TEST_F(Changes, AFreshPhotoComesBeforeTheRestOfTheRoundAndAGoneOneNever) {
    touchPhotos(10);
    Library library(PhotoOrder::Shuffled, 1);
    PhotoCatalog& catalog = library.catalog;
    walkPhotos(library.walk);
    Paths first;
    PhotoEntry entry;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(nextPhoto(catalog, entry));
        first.push_back(entry.path);
    }
    addPhoto(catalog, 0, "fresh.jpg", 0, 0);
    ASSERT_TRUE(nextPhoto(catalog, entry));
    EXPECT_EQ(entry.path, "fresh.jpg");
    // One not handed yet leaves.
    uint32_t gone = 0;
    while (std::find(first.begin(), first.end(), photoPath(catalog, gone)) != first.end())
        ++gone;
    const std::string goneName = photoPath(catalog, gone);
    removePhoto(catalog, gone);
    const Paths rest = handOut(catalog);
    EXPECT_EQ(rest.size(), 6u);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), goneName), 0);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "fresh.jpg"), 0);
    // The next round holds each photo of the catalog once, the fresh one among them.
    startRound(catalog);
    Paths next = handOut(catalog);
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, catalogPaths(catalog));
    EXPECT_EQ(next.size(), 10u);
}

TEST_F(Changes, AFailedPhotoIsTriedAgainFirstOnceItChanges) {
    touchPhotos(5);
    Library library(PhotoOrder::Name, 1);
    PhotoCatalog& catalog = library.catalog;
    walkPhotos(library.walk);
    PhotoEntry failed, good;
    ASSERT_TRUE(nextPhoto(catalog, failed));
    ASSERT_TRUE(nextPhoto(catalog, good));
    photoFailed(catalog, failed, true);
    changePhoto(catalog, good.photo, 7, 0);
    changePhoto(catalog, failed.photo, 8, 0);
    PhotoEntry entry;
    ASSERT_TRUE(nextPhoto(catalog, entry));
    EXPECT_EQ(entry.path, failed.path);
    EXPECT_FALSE(entry.failed);
    EXPECT_TRUE(entry.told);
    EXPECT_EQ(handOut(catalog), (Paths{"p2.jpg", "p3.jpg", "p4.jpg"}));
}

using Orders = ScratchFolder;

// Names whose paths sort otherwise than their bytes do: "a b/x.jpg" and "a-c.jpg" come before
// "a/b.jpg" in byte order, after it in a walk that takes the folder "a" before "a b" and
// "a-c.jpg".
TEST_F(Orders, ByNameEveryRoundGoesAsTheWalk) {
    for (const char* path : {"a/b.jpg", "a-c.jpg", "a.jpg", "a b/x.jpg", "A.jpg", "a/z/y.jpg",
                             "ab.jpg", "a/z.jpg", "a/z/a.jpg", "b/a.jpg"})
        touch(path);
    Library library(PhotoOrder::Name, 1);
    walkPhotos(library.walk);
    const Paths walked = roundPaths(library.catalog);
    EXPECT_EQ(handOut(library.catalog), walked);
    startRound(library.catalog);
    EXPECT_EQ(handOut(library.catalog), walked);
    EXPECT_EQ(walked, (Paths{"A.jpg", "a/b.jpg", "a/z/a.jpg", "a/z/y.jpg", "a/z.jpg", "a b/x.jpg",
                             "a-c.jpg", "a.jpg", "ab.jpg", "b/a.jpg"}));
}

TEST_F(Orders, ByDateEveryRoundGoesByTheTimesThenThePaths) {
    const Paths files = {"d/1.jpg", "c.jpg", "b.jpg", "a.jpg"};
    for (size_t i = 0; i < files.size(); ++i) {
        touch(files[i]);
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(1700000000 + 1000 * (i / 2)), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, files[i].c_str(), times, 0), 0);
    }
    const Paths byDate = {"c.jpg", "d/1.jpg", "a.jpg", "b.jpg"};
    Library library(PhotoOrder::Date, 1);
    walkPhotos(library.walk);
    EXPECT_EQ(handOut(library.catalog), byDate);
    startRound(library.catalog);
    EXPECT_EQ(handOut(library.catalog), byDate);
}

} // namespace
