#include "shell/command_line.h"

#include <cstring>

namespace {

int printHelp() {
    printUsage(stdout);
    return 0;
}

int printVersion() {
    std::puts("ovelin " OVELIN_VERSION);
    return 0;
}

constexpr ProgramOption programOptions[] = {
    {"--help", "-h", "print this help and exit", printHelp},
    {"--version", nullptr, "print the version and exit", printVersion},
};

const ProgramOption* findOption(const char* name) {
    for (const ProgramOption& option : programOptions) {
        if (std::strcmp(option.name, name) == 0 ||
            (option.shortName != nullptr && std::strcmp(option.shortName, name) == 0))
            return &option;
    }
    return nullptr;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine commandLine{};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            commandLine.option = findOption(argument);
            if (commandLine.option == nullptr)
                commandLine.error = std::string("unknown option '") + argument + "'";
            return commandLine;
        } else if (commandLine.folder != nullptr) {
            commandLine.error = std::string("more than one folder: '") + commandLine.folder +
                                "' and '" + argument + "'";
            return commandLine;
        } else {
            commandLine.folder = argument;
        }
    }
    return commandLine;
}

void printUsage(std::FILE* stream) {
    std::fputs("Usage: ovelin [FOLDER]\n"
               "Shows Image1.jpg to Image5.jpg of FOLDER (of the working folder when none is\n"
               "given) behind red ribbon rolls, after a dialog that asks for full screen or a\n"
               "window. Escape or closing the window ends the show.\n"
               "\n"
               "Options:\n",
               stream);
    for (const ProgramOption& option : programOptions) {
        if (option.summary == nullptr)
            continue;
        const std::string names = std::string(option.shortName ? option.shortName : "  ") +
                                  (option.shortName ? ", " : "  ") + option.name;
        std::fprintf(stream, "  %-15s %s\n", names.c_str(), option.summary);
    }
}
