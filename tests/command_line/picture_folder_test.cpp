#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "shell/picture_folder.h"

namespace {

namespace fs = std::filesystem;

// A home of its own, with pictures/ (Image1.jpg in it), photos/ and locked/ (which cannot be
// read), and the program in bin/.
class PictureFolder : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "picture-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        fs::create_directories(home + "/pictures");
        fs::create_directories(home + "/photos");
        fs::create_directories(home + "/locked");
        chmod((home + "/locked").c_str(), 0);
        std::ofstream(home + "/pictures/Image1.jpg") << "a picture";
    }
    void TearDown() override {
        chmod((home + "/locked").c_str(), 0700);
        fs::remove_all(home);
    }

    // xscreensaver's settings file in the home, as it writes one.
    void saverSettings(const std::string& text) {
        std::ofstream(home + "/.xscreensaver") << text;
    }

    std::optional<std::string> folderFor(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "ovelin");
        const CommandLine commandLine =
            parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), nullptr);
        EXPECT_EQ(commandLine.error, "");
        return pictureFolder(commandLine, home.c_str(), home + "/bin");
    }

    std::string home;
};

TEST_F(PictureFolder, AGivenFolderIsTakenAsAShellWouldHaveMadeIt) {
    const std::string demo = home + "/bin/../share/ovelin/pictures";
    const std::string chosenFile = home + "/pictures/Image1.jpg";
    const struct {
        std::vector<const char*> arguments;
        std::optional<std::string> folder;
    } cases[] = {
        {{"pictures"}, "pictures"},
        {{"~"}, home},
        {{"~/pictures"}, home + "/pictures"},
        {{"--folder", "~/pictures"}, home + "/pictures"},
        {{"--root", "--folder", "~/pictures/"}, home + "/pictures/"},
        // Only the user's own home: another's, or a ~ inside the name, is left as it is.
        {{"~other/pictures"}, "~other/pictures"},
        {{"pictures/~"}, "pictures/~"},
        // What a settings dialog's file chooser gives: a file in the folder.
        {{"--folder", "~/pictures/Image1.jpg"}, home + "/pictures"},
        {{"--root", "--folder", chosenFile.c_str()}, home + "/pictures"},
        // A file named as the folder on its own is refused when it is entered, as ever.
        {{"~/pictures/Image1.jpg"}, home + "/pictures/Image1.jpg"},
        // No folder: the working one, or for a screensaver the demo pictures.
        {{}, std::nullopt},
        {{"--windowed"}, std::nullopt},
        {{"--root"}, demo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(folderFor(c.arguments), c.folder);
    }
}

TEST_F(PictureFolder, AScreensaverWithoutAFolderShowsXscreensaversImageFolder) {
    const std::string demo = home + "/bin/../share/ovelin/pictures";
    const struct {
        const char* name;
        std::string settings;
        std::string folder;
    } cases[] = {
        {"the home's", "mode:\t\trandom\nimageDirectory:\t~/photos\ntimeout:\t0:10:00\n",
         home + "/photos"},
        {"a whole path", "imageDirectory: " + home + "/photos  \n", home + "/photos"},
        {"none", "mode:\t\trandom\n", demo},
        {"empty", "imageDirectory:\t\n", demo},
        {"missing", "imageDirectory:\t~/gone\n", demo},
        {"a file", "imageDirectory:\t~/pictures/Image1.jpg\n", demo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saverSettings(c.settings);
        EXPECT_EQ(folderFor({"--root"}), c.folder);
        EXPECT_EQ(folderFor({"--window-id", "0x2a00007"}), c.folder);
        // Only a screensaver looks at xscreensaver's settings, and a folder given wins.
        EXPECT_EQ(folderFor({}), std::nullopt);
        EXPECT_EQ(folderFor({"--root", "pictures"}), "pictures");
    }
    // One that cannot be read is passed over, where the user is not root, whom nothing stops.
    if (geteuid() != 0) {
        saverSettings("imageDirectory:\t~/locked\n");
        EXPECT_EQ(folderFor({"--root"}), demo);
    }
    EXPECT_EQ(saverImageFolder(nullptr), "");
    EXPECT_EQ(saverImageFolder(""), "");
}

} // namespace
