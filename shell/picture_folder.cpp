#include "shell/picture_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/pictures.h"
#include "core/printable_name.h"

namespace {

// The path with a leading `~` alone or `~/` put as the shell puts it: `home` in its place.
std::string fromHome(const std::string& path, const char* home) {
    if (home == nullptr || home[0] == '\0' || path.empty() || path[0] != '~' ||
        (path.size() > 1 && path[1] != '/'))
        return path;
    return home + path.substr(1);
}

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A path that names something other than a folder: the folder that holds it.
std::string holdingFolder(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return path;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r";
    const size_t first = text.find_first_not_of(blank);
    return first == std::string::npos
               ? ""
               : text.substr(first, text.find_last_not_of(blank) - first + 1);
}

} // namespace

std::string saverImageFolder(const char* home) {
    if (home == nullptr || home[0] == '\0')
        return "";
    std::ifstream settings(std::string(home) + "/.xscreensaver");
    const std::string name = "imageDirectory:";
    for (std::string line; std::getline(settings, line);) {
        if (line.compare(0, name.size(), name) == 0)
            return fromHome(trimmed(line.substr(name.size())), home);
    }
    return "";
}

std::optional<std::string> pictureFolder(const CommandLine& commandLine, const char* home,
                                         const std::string& programFolder) {
    if (commandLine.folder != nullptr) {
        const std::string folder = fromHome(commandLine.folder, home);
        return commandLine.folderMayBeFile ? holdingFolder(folder) : folder;
    }
    if (commandLine.start.mode != GivenWindow)
        return std::nullopt;
    // A screensaver is started from wherever its manager runs: given no folder, it shows the
    // pictures the user chose for xscreensaver's hacks, else those that came with the program.
    const std::string imageFolder = saverImageFolder(home);
    if (!imageFolder.empty() && isFolder(imageFolder) &&
        access(imageFolder.c_str(), R_OK | X_OK) == 0)
        return imageFolder;
    return installedPictures(programFolder);
}

void tellIfNoPicturesHere() {
    struct stat first;
    if (lstat(pictureFileNames[0], &first) == 0 || errno != ENOENT)
        return;
    char folder[PATH_MAX];
    std::fprintf(stderr,
                 "ovelin: no %s in %s, the folder the show runs in; to show a folder of photos, "
                 "name it: ovelin ~/Pictures\n",
                 pictureFileNames[0],
                 getcwd(folder, sizeof folder) != nullptr ? printableName(folder).c_str()
                                                          : "the working folder");
}
