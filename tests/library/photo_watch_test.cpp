// A library keeps up with its folder: photos that land in it are in the catalog and handed
// before the rest of the round, those that leave are gone, each as inotify tells it and as the
// periodic look finds it where there is no inotify.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/photo_round.h"
#include "library/photo_walk.h"
#include "library/photo_watch.h"
#include "library_fixture.h"
#include "scratch_folder.h"

namespace {

enum class Keeping { Watched, Looked };

// One turn of the library's own thread: what inotify told (the events of a change are queued
// before the call that made it returns), or what a periodic look finds, looked at again.
void keepUp(Library& library, Keeping keeping) {
    std::vector<uint32_t> changed;
    if (keeping == Keeping::Watched)
        waitForChanges(library.watch, std::chrono::steady_clock::now(), changed);
    else
        unwatchedChanges(library.walk, changed);
    lookAgain(library.walk, changed);
}

void move(const std::string& from, const std::string& to) {
    const std::filesystem::path folder = std::filesystem::path(to).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    std::filesystem::rename(from, to);
}

// A change to a library that holds old.jpg and sub/in.jpg (outside/ lies beside it), what the
// catalog holds after it, and which of those come first in the round.
struct Change {
    const char* name;
    std::function<void()> make;
    Paths held;
    Paths fresh;
};

const Change changes[] = {
    {"photo_copied_in",
     [] { writeOld("new.jpg", pngOfColour(1)); },
     {"new.jpg", "old.jpg", "sub/in.jpg"},
     {"new.jpg"}},
    {"photo_moved_in",
     [] {
         writeOld("../outside/moved.jpg", pngOfColour(1));
         move("../outside/moved.jpg", "sub/moved.jpg");
     },
     {"old.jpg", "sub/in.jpg", "sub/moved.jpg"},
     {"sub/moved.jpg"}},
    {"picture_of_any_name",
     [] { writeOld("sub/scan", pngOfColour(1)); },
     {"old.jpg", "sub/in.jpg", "sub/scan"},
     {"sub/scan"}},
    {"hard_link_made",
     [] { std::filesystem::create_hard_link("old.jpg", "sub/again.jpg"); },
     {"old.jpg", "sub/again.jpg", "sub/in.jpg"},
     {"sub/again.jpg"}},
    {"new_folder",
     [] {
         writeOld("2024/05/a.jpg", pngOfColour(1));
         writeOld("2024/b.jpg", pngOfColour(1));
     },
     {"2024/05/a.jpg", "2024/b.jpg", "old.jpg", "sub/in.jpg"},
     {"2024/05/a.jpg", "2024/b.jpg"}},
    {"folder_moved_in",
     [] {
         writeOld("../outside/trip/a.jpg", pngOfColour(1));
         writeOld("../outside/trip/day/b.jpg", pngOfColour(1));
         move("../outside/trip", "sub/trip");
     },
     {"old.jpg", "sub/in.jpg", "sub/trip/a.jpg", "sub/trip/day/b.jpg"},
     {"sub/trip/a.jpg", "sub/trip/day/b.jpg"}},
    {"no_picture_added", [] { writeOld("notes.txt", {'x'}); }, {"old.jpg", "sub/in.jpg"}, {}},
    {"photo_removed", [] { ASSERT_EQ(unlink("sub/in.jpg"), 0); }, {"old.jpg"}, {}},
    // Still a photo: shown in its turn, not again.
    {"photo_rewritten", [] { writeOld("old.jpg", pngOfColour(2)); }, {"old.jpg", "sub/in.jpg"}, {}},
    {"photo_renamed",
     [] { move("old.jpg", "sub/renamed.jpg"); },
     {"sub/in.jpg", "sub/renamed.jpg"},
     {"sub/renamed.jpg"}},
    {"folder_removed", [] { std::filesystem::remove_all("sub"); }, {"old.jpg"}, {}},
    {"folder_moved_out", [] { move("sub", "../outside/sub"); }, {"old.jpg"}, {}},
    {"folder_renamed", [] { move("sub", "other"); }, {"old.jpg", "other/in.jpg"}, {"other/in.jpg"}},
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

void PrintTo(Keeping keeping, std::ostream* out) {
    *out << (keeping == Keeping::Watched ? "watched" : "looked");
}

// The library's folder is lib/ inside the scratch folder, so that a change can come from outside.
class KeepingUp : public ScratchFolder,
                  public testing::WithParamInterface<std::tuple<Change, Keeping>> {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        std::filesystem::create_directories("outside");
        writeOld("lib/old.jpg", pngOfColour(1));
        writeOld("lib/sub/in.jpg", pngOfColour(1));
        // Left alone for a while: a periodic look sees a change by the folder's time moving.
        age("lib/sub");
        age("lib");
        ASSERT_EQ(chdir("lib"), 0);
    }
};

TEST_P(KeepingUp, TheCatalogHoldsWhatTheFolderHoldsAndNewPhotosComeFirst) {
    const auto& [change, keeping] = GetParam();
    Library library(PhotoOrder::Name, 1, keeping == Keeping::Watched);
    walkPhotos(library.walk);
    ASSERT_EQ(catalogPaths(library.catalog), (Paths{"old.jpg", "sub/in.jpg"}));
    change.make();
    keepUp(library, keeping);
    EXPECT_EQ(catalogPaths(library.catalog), change.held);
    // The fresh photos first, then the rest of the round: each photo once.
    Paths handed = handOut(library.catalog);
    Paths first(handed.begin(),
                handed.begin() + ptrdiff_t(std::min(handed.size(), change.fresh.size())));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, change.fresh);
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, change.held);
}

INSTANTIATE_TEST_SUITE_P(Library, KeepingUp,
                         testing::Combine(testing::ValuesIn(changes),
                                          testing::Values(Keeping::Watched, Keeping::Looked)),
                         [](const testing::TestParamInfo<std::tuple<Change, Keeping>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    testing::PrintToString(std::get<1>(info.param));
                         });

using Unsettled = ScratchFolder;

// A file written a moment ago may be being written still: it is taken at a later look, once it
// has been left alone for a while.
TEST_F(Unsettled, AFileStillBeingWrittenIsLeftForALaterLook) {
    writeOld("old.jpg", pngOfColour(1));
    Library library(PhotoOrder::Name, 1, true);
    walkPhotos(library.walk);
    writeBytes("new.jpg", pngOfColour(1));
    keepUp(library, Keeping::Watched);
    EXPECT_EQ(catalogPaths(library.catalog), Paths{"old.jpg"});
    ASSERT_EQ(library.walk.unsettled, std::vector<uint32_t>{0});
    age("new.jpg");
    lookAgain(library.walk, library.walk.unsettled);
    EXPECT_EQ(catalogPaths(library.catalog), (Paths{"new.jpg", "old.jpg"}));
}

// Writes `text` to a file of /proc; false where it cannot.
bool writeProc(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        close(fd);
    return written;
}

using Limits = ScratchFolder;

// Once the limit of watches is reached, the folders beyond it are looked at periodically. The
// user's limit is lowered to four in a user namespace of the test's own: the library takes two.
TEST_F(Limits, FoldersBeyondInotifysLimitAreLookedAtPeriodically) {
    for (const char* folder : {"a", "b", "c"})
        writeOld(std::string(folder) + "/old.jpg", pngOfColour(1));
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWUSER) != 0 || !writeProc("/proc/self/setgroups", "deny") ||
            !writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
            !writeProc("/proc/sys/user/max_inotify_watches", "4"))
            _exit(77);
        Library library(PhotoOrder::Name, 1, true);
        walkPhotos(library.walk);
        int unwatched = 0;
        for (const LibraryFolder& folder : library.catalog.folders)
            unwatched += folder.watch < 0;
        writeOld("c/new.jpg", pngOfColour(1));
        keepUp(library, Keeping::Watched);
        const bool toldAtOnce = catalogPaths(library.catalog).size() == 4;
        keepUp(library, Keeping::Looked);
        _exit(unwatched == 2 && !toldAtOnce && catalogPaths(library.catalog).size() == 4 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user namespace of our own to lower the limit in";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "two folders not watched, the new photo found by the periodic look only";
}

} // namespace
