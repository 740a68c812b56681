#include "shell/command_line.h"

#include <cctype>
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

bool setOrder(CommandLine& commandLine, const char* value) {
    constexpr struct {
        const char* name;
        PhotoOrder order;
    } orders[] = {
        {"shuffle", PhotoOrder::shuffled}, {"name", PhotoOrder::name}, {"date", PhotoOrder::date}};
    for (const auto& known : orders) {
        if (std::strcmp(known.name, value) == 0) {
            commandLine.order = known.order;
            return true;
        }
    }
    return false;
}

// The single-dash spellings of --root and --window-id are xscreensaver's, which starts its hacks
// with them.
constexpr ProgramOption programOptions[] = {
    {"--fullscreen", nullptr, nullptr, "start the show full screen, without the dialog", nullptr,
     Fullscreen, nullptr},
    {"--windowed", nullptr, nullptr, "start the show in a window, without the dialog", nullptr,
     Windowed, nullptr},
    {"--root", "-root", nullptr, "screensaver: in $XSCREENSAVER_WINDOW, or the root", nullptr,
     GivenWindow, nullptr},
    {"--window-id", "-window-id", "ID", "screensaver: in the X window ID", nullptr, GivenWindow,
     nullptr},
    // For a settings dialog that passes every value after an option of its own.
    {"--folder", nullptr, "FOLDER", "the pictures' folder, as FOLDER", nullptr, LaunchMode{},
     nullptr},
    {"--order", nullptr, "ORDER", "a photo library's order: shuffle, name or date", nullptr,
     LaunchMode{}, setOrder},
    {"--help", "-h", nullptr, "print this help and exit", printHelp, LaunchMode{}, nullptr},
    {"--version", nullptr, nullptr, "print the version and exit", printVersion, LaunchMode{},
     nullptr},
};

const ProgramOption* findOption(const char* name) {
    for (const ProgramOption& option : programOptions) {
        if (std::strcmp(option.name, name) == 0 ||
            (option.otherName != nullptr && std::strcmp(option.otherName, name) == 0))
            return &option;
    }
    return nullptr;
}

// An X window id as xscreensaver writes one, "0x" and hex digits, or in decimal; 0 when the text
// is no id (empty, other characters, 0, or beyond 32 bits).
uint64_t windowId(const char* text) {
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    uint64_t id = 0;
    if (*text == '\0')
        return 0;
    for (; *text != '\0'; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        const int digit = std::isdigit(c)                  ? c - '0'
                          : base == 16 && std::isxdigit(c) ? std::tolower(c) - 'a' + 10
                                                           : -1;
        if (digit < 0)
            return 0;
        id = id * base + digit;
        if (id > 0xFFFFFFFF)
            return 0;
    }
    return id;
}

std::string quoted(const char* text) {
    return std::string("'") + text + "'";
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, const char* saverWindow) {
    CommandLine commandLine{};
    const ProgramOption* startedBy = nullptr;
    bool windowGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const ProgramOption* option = nullptr;
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            option = findOption(argument);
            if (option == nullptr || option->run != nullptr) {
                commandLine.option = option;
                if (option == nullptr)
                    commandLine.error = "unknown option " + quoted(argument);
                return commandLine;
            }
            if (option->value != nullptr) {
                if (i + 1 == argc) {
                    commandLine.error =
                        quoted(option->name) + " needs " + option->value + " after it";
                    return commandLine;
                }
                argument = argv[++i];
            }
        }
        if (option != nullptr && option->set != nullptr) {
            if (!option->set(commandLine, argument)) {
                commandLine.error = quoted(argument) + " is not a value of " + quoted(option->name);
                return commandLine;
            }
            continue;
        }
        // A folder: on its own, or after --folder.
        if (option == nullptr || option->start == 0) {
            if (commandLine.folder != nullptr) {
                commandLine.error = "more than one folder: " + quoted(commandLine.folder) +
                                    " and " + quoted(argument);
                return commandLine;
            }
            commandLine.folder = argument;
            continue;
        }
        if (startedBy != nullptr && startedBy->start != option->start) {
            commandLine.error =
                quoted(startedBy->name) + " and " + quoted(option->name) + " do not go together";
            return commandLine;
        }
        startedBy = option;
        commandLine.start.mode = option->start;
        if (option->value != nullptr) {
            commandLine.start.window = windowId(argument);
            if (commandLine.start.window == 0) {
                commandLine.error = quoted(argument) + " is not a window id";
                return commandLine;
            }
            windowGiven = true;
        }
    }
    // xscreensaver names its window in the environment; without it the desktop's own is drawn on.
    if (commandLine.start.mode == GivenWindow && !windowGiven && saverWindow != nullptr &&
        saverWindow[0] != '\0') {
        commandLine.start.window = windowId(saverWindow);
        if (commandLine.start.window == 0)
            commandLine.error = "XSCREENSAVER_WINDOW is not a window id: " + quoted(saverWindow);
    }
    return commandLine;
}

std::string installedPictures(const std::string& programFolder) {
    return programFolder + "/" OVELIN_PICTURES_FROM_PROGRAM;
}

void printUsage(std::FILE* stream) {
    std::fputs("Usage: ovelin [OPTION...] [FOLDER]\n"
               "Shows Image1.jpg to Image5.jpg of FOLDER behind red ribbon rolls, after a dialog\n"
               "that asks for full screen or a window. Escape or closing the window ends the\n"
               "show. Without FOLDER the pictures are those of the working folder, and for a\n"
               "screensaver (--root, --window-id) the demo pictures installed with the program.\n"
               "A FOLDER without Image1.jpg is a photo library: every picture under it, at any\n"
               "depth (JPEG, PNG, WebP, HEIC, AVIF, GIF, told by content; hidden entries\n"
               "skipped), shuffled, the folder looked at again at each round.\n"
               "\n"
               "Options:\n",
               stream);
    for (const ProgramOption& option : programOptions) {
        std::string names = option.otherName != nullptr ? option.otherName + std::string(", ")
                                                        : std::string("    ");
        names += option.name;
        if (option.value != nullptr)
            names = names + " " + option.value;
        std::fprintf(stream, "  %-28s %s\n", names.c_str(), option.summary);
    }
}
