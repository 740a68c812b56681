/*
 * Gives a test its own temporary working folder, returns to the old one before deleting it, and
 * copies whole files as raw bytes.
 */
#include "scratch_folder.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

void ScratchFolder::SetUp() {
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    before = here;
    std::string pattern = std::filesystem::temp_directory_path() / "ovelin-library-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern names the real folder only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

void ScratchFolder::TearDown() {
    ASSERT_EQ(chdir(before.c_str()), 0);
    std::filesystem::remove_all(folder);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.bin" has an empty parent, so there is no folder to make.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
