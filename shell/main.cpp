#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/pictures.h"
#include "platform/process.h"
#include "render/textures.h"
#include "shell/command_line.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
    if (!claimStandardStreams())
        return 1;
    // A copy of the program that the show started for the backend's own work, not the show.
    if (int status; runInternalProcess(argc, argv, status))
        return status;
    const CommandLine commandLine =
        parseCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "ovelin: %s\n", commandLine.error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (commandLine.option != nullptr)
        return commandLine.option->run();
    // A screensaver is started from wherever its manager runs: given no folder, it shows the
    // pictures that came with the program.
    const char* folder = commandLine.folder;
    std::string installed;
    if (folder == nullptr && commandLine.start.mode == GivenWindow) {
        installed = installedPictures(programFolder());
        folder = installed.c_str();
    }
    // The show reads its pictures from the working folder; everything from here on is as if the
    // program had been started there.
    if (folder != nullptr && chdir(folder) != 0) {
        std::fprintf(stderr, "ovelin: cannot enter the folder '%s': %s\n", folder,
                     std::strerror(errno));
        return 2;
    }
    // A folder given without the first of the five named pictures is a photo library.
    struct stat first;
    if (commandLine.folder != nullptr && lstat(pictureFileNames[0], &first) != 0 && errno == ENOENT)
        pictureSource = {true, commandLine.order};
    if (const AddressSpaceFit fit = fitAddressSpaceLimit(); !fit.fits) {
        std::fprintf(stderr,
                     "ovelin: not enough memory: the address space is limited to %llu MB (ulimit "
                     "-v), and the show needs at least %llu MB\n",
                     static_cast<unsigned long long>(fit.limitMegabytes),
                     static_cast<unsigned long long>(fit.neededMegabytes));
        return 1;
    }
    catchEndSignals();
    programEntry(commandLine.start);
}
