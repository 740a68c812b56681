#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/pictures.h"
#include "core/printable_name.h"
#include "core/scene.h"
#include "platform/process.h"
#include "render/captions.h"
#include "render/textures.h"
#include "shell/command_line.h"
#include "shell/failure.h"
#include "shell/picture_folder.h"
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
        tellFailure({commandLine.error, "see ovelin --help"});
        return 2;
    }
    if (commandLine.option != nullptr)
        return commandLine.option->run();
    // The show reads its pictures from the working folder; everything from here on is as if the
    // program had been started there.
    const std::optional<std::string> folder =
        pictureFolder(commandLine, std::getenv("HOME"), programFolder());
    if (folder && chdir(folder->c_str()) != 0) {
        tellFailure({"cannot enter the folder '" + printableName(folder->c_str()) +
                         "': " + std::strerror(errno),
                     ""});
        return 2;
    }
    // A folder given, or found for a screensaver, without the first of the five named pictures is
    // a photo library.
    struct stat first;
    if (folder && lstat(pictureFileNames[0], &first) != 0 && errno == ENOENT)
        pictureSource = {true, commandLine.order};
    pictureFit = chosenFit(commandLine.fit, pictureSource.photoLibrary);
    pictureHold.seconds = chosenHold(commandLine.hold, pictureSource.photoLibrary);
    // A caption tells of a library's photos; the dates in the user's own form.
    if (pictureSource.photoLibrary)
        photoCaption = commandLine.caption;
    std::setlocale(LC_TIME, "");
    if (const AddressSpaceFit fit = fitAddressSpaceLimit(); !fit.fits) {
        tellFailure({"not enough memory: the address space is limited to " +
                         std::to_string(fit.limitMegabytes) +
                         " MB (ulimit -v), and the show needs at least " +
                         std::to_string(fit.neededMegabytes) + " MB",
                     ""});
        return 1;
    }
    catchEndSignals();
    programEntry(commandLine.start);
}
