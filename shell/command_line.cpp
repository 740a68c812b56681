/*
 * Turns the program's arguments into a CommandLine and prints the usage text, both from one table,
 * programOptions. parseCommandLine goes through argv once, left to right: a finder picks the table
 * entry for an option, and the entry then ends the parse with a function for the caller to run,
 * hands its value to a take function, or sets how the show starts. The first error is put into
 * CommandLine.error as text and ends the parse, so the other fields are then incomplete. The
 * chosen functions fill in what was not given, by whether the pictures are a library.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/printable_name.h"

namespace {

int printHelp() {
    printUsage(stdout);
    return 0;
}

int printVersion() {
    // The two literals are joined at compile time, so OVELIN_VERSION has to be defined as a string
    // literal.
    std::puts("ovelin " OVELIN_VERSION);
    return 0;
}

// Texts from the command line and the environment reach an error message through here, so that
// each goes through printableName first.
std::string quoted(const char* text) {
    return "'" + printableName(text) + "'";
}

void takeFolder(CommandLine& commandLine, const char* folder) {
    // Bare folders and --folder both end here, so one of each is refused just as two of a kind
    // are. The pointer is kept, not a copy of the text: argv has to outlive the CommandLine.
    if (commandLine.folder != nullptr) {
        commandLine.error =
            "more than one folder: " + quoted(commandLine.folder) + " and " + quoted(folder);
        return;
    }
    commandLine.folder = folder;
}

void takeFolderOption(CommandLine& commandLine, const char* folder) {
    takeFolder(commandLine, folder);
    // Set for the option's folder only; a bare FOLDER leaves the flag as it was. After a refused
    // folder it is set too, but the error then ends the parse.
    commandLine.folderMayBeFile = true;
}

// A value an option takes by name.
template <typename Value> struct NamedValue {
    const char* name;
    Value value;
};

// The value of `choices` that `name` names, into `taken`; where it names none, the error says
// which names `option` takes.
template <typename Value, size_t count>
void takeNamed(CommandLine& commandLine, const char* option,
               const NamedValue<Value> (&choices)[count], const char* name, Value& taken) {
    // Collects the names passed over, for the error. A match needs the whole name in the same
    // case, and returns before the list is used.
    std::string names;
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(choices[i].name, name) == 0) {
            taken = choices[i].value;
            return;
        }
        // The separator goes before each name: none, then commas, then "or" before the last. For
        // --fit with "crop" the error reads: '--fit' takes stretch, fit or fill, not 'crop'.
        names += (i == 0 ? "" : i + 1 < count ? ", " : " or ") + std::string(choices[i].name);
    }
    commandLine.error = quoted(option) + " takes " + names + ", not " + quoted(name);
}

void takeFit(CommandLine& commandLine, const char* name) {
    static const NamedValue<PictureFit> fits[] = {
        {"stretch", PictureFit::Stretch}, {"fit", PictureFit::Fit}, {"fill", PictureFit::Fill}};
    takeNamed(commandLine, "--fit", fits, name, commandLine.fit);
}

// The check and its error message both use this, but the option's summary in programOptions spells
// the range out and has to be changed with it. Above 999, the limit of three digits in
// takeFrameRate would have to grow too.
constexpr int highestFrameRate = 240;

// A whole number of frames per second, 1 to highestFrameRate.
void takeFrameRate(CommandLine& commandLine, const char* value) {
    const size_t digits = std::strspn(value, "0123456789");
    // At most three digits keeps atoi within int's range. Text that is no plain number becomes 0,
    // which the range check below refuses along with a real 0: "60" gives 60, while "-5", "30x"
    // and "0060" give 0.
    const int rate = digits > 0 && digits <= 3 && value[digits] == '\0' ? std::atoi(value) : 0;
    if (rate < 1 || rate > highestFrameRate) {
        commandLine.error = "'--fps' takes frames per second from 1 to " +
                            std::to_string(highestFrameRate) + ", not " + quoted(value);
        return;
    }
    commandLine.start.frameRate = static_cast<float>(rate);
}

void takeOrder(CommandLine& commandLine, const char* name) {
    static const NamedValue<PhotoOrder> orders[] = {
        {"shuffle", PhotoOrder::Shuffled}, {"name", PhotoOrder::Name}, {"date", PhotoOrder::Date}};
    takeNamed(commandLine, "--order", orders, name, commandLine.order);
}

// As with the frame rate, the summary of --hold repeats this number, and takeHold reads at most
// three digits before the point.
constexpr int longestHold = 600;

// Seconds, whole or with a decimal fraction ("5", "2.5", ".25"), 0 to longestHold; read by
// hand, as strtod would take the locale's decimal point, exponents and hex.
void takeHold(CommandLine& commandLine, const char* value) {
    // Measures the text before reading it: digits, perhaps a point, digits. For "2.5" whole is 1,
    // point counts as 1 and fraction is 1, so value[3] must be the end of the text. "5." passes,
    // but "." alone has no digit and fails.
    const size_t whole = std::strspn(value, "0123456789");
    const bool point = value[whole] == '.';
    const size_t fraction = point ? std::strspn(value + whole + 1, "0123456789") : 0;
    const bool number = value[whole + point + fraction] == '\0' && whole + fraction > 0 &&
                        whole <= 3 && fraction <= 6;
    double seconds = 0, unit = 1;
    for (size_t i = 0; i < whole; ++i)
        seconds = seconds * 10 + (value[i] - '0');
    // unit shrinks to a tenth before each digit is added: ".25" gives 2 x 0.1 + 5 x 0.01.
    for (size_t i = 0; i < fraction; ++i)
        seconds += (value[whole + 1 + i] - '0') * (unit /= 10);
    // The sums above run even for text that is no number, so their result counts only where number
    // holds. 600 itself is taken, 600.5 is not; a minus sign is no digit, so nothing negative gets
    // here as a number.
    if (!number || seconds > longestHold) {
        commandLine.error = "'--hold' takes seconds from 0 to " + std::to_string(longestHold) +
                            ", not " + quoted(value);
        return;
    }
    commandLine.hold = static_cast<float>(seconds);
}

void takeCaption(CommandLine& commandLine, const char* name) {
    static const NamedValue<PhotoCaption> captions[] = {
        {"date", PhotoCaption::Date}, {"name", PhotoCaption::Name}, {"none", PhotoCaption::None}};
    takeNamed(commandLine, "--caption", captions, name, commandLine.caption);
}

// The single-dash spellings of --root and --window-id are xscreensaver's, which starts its hacks
// with them.
constexpr ProgramOption programOptions[] = {
    {"--fullscreen", nullptr, nullptr, "start the show full screen, without the dialog", nullptr,
     Fullscreen, nullptr},
    {"--windowed", nullptr, nullptr, "start the show in a window, without the dialog", nullptr,
     Windowed, nullptr},
    {"--root", "-root", nullptr, "screensaver: in $XSCREENSAVER_WINDOW, or the root", nullptr,
     GivenWindow, nullptr, true},
    {"--window-id", "-window-id", "ID", "screensaver: in the X window ID", nullptr, GivenWindow,
     nullptr, true},
    {"--fps", nullptr, "N", "at most N frames a second, 1 to 240 (60; saver 30)", nullptr,
     LaunchMode{}, takeFrameRate},
    // For a settings dialog that passes every value after an option of its own, and whose chooser
    // may give a file in the folder.
    {"--folder", nullptr, "FOLDER", "the pictures' folder, as FOLDER", nullptr, LaunchMode{},
     takeFolderOption},
    {"--fit", nullptr, "HOW", "pictures: stretch, fit (shape kept), fill (crop)", nullptr,
     LaunchMode{}, takeFit},
    {"--order", nullptr, "ORDER", "a photo library's order: shuffle, name or date", nullptr,
     LaunchMode{}, takeOrder},
    {"--hold", nullptr, "SECONDS", "each picture clear SECONDS, 0 to 600 (library: 5)", nullptr,
     LaunchMode{}, takeHold},
    {"--caption", nullptr, "WHAT", "a library photo's caption: date, name or none", nullptr,
     LaunchMode{}, takeCaption},
    {"--help", "-h", nullptr, "print this help and exit", printHelp, LaunchMode{}, nullptr},
    {"--version", nullptr, nullptr, "print the version and exit", printVersion, LaunchMode{},
     nullptr},
};

// The option a long name stands for, as GNU's programs read one: its whole name, else the start
// of one option's name alone ("--wind" for --windowed), of the options not matched only whole. Null
// where it names none, or starts the names of several, with `error` saying which.
const ProgramOption* findLongOption(const std::string& name, std::string& error) {
    std::vector<const ProgramOption*> starting;
    for (const ProgramOption& option : programOptions) {
        // A whole name wins at once, even if options before it in the table were already noted as
        // starting with it.
        if (name == option.name)
            return &option;
        // The two dashes alone, as in "--=x", would start every long name, so they count as none.
        // Options marked whole are left out: "--ro" is unknown, and "--window" means --windowed
        // although --window-id starts the same way.
        if (!option.whole && name.size() > 2 &&
            std::strncmp(option.name, name.c_str(), name.size()) == 0)
            starting.push_back(&option);
    }
    if (starting.size() == 1)
        return starting[0];
    if (starting.empty()) {
        error = "unknown option " + quoted(name.c_str());
        return nullptr;
    }
    // For "--f" this lists --fullscreen, --fps, --folder and --fit, in the table's order.
    error = quoted(name.c_str()) + " is ambiguous: ";
    for (size_t i = 0; i < starting.size(); ++i)
        error += (i == 0                    ? ""
                  : i + 1 < starting.size() ? ", "
                                            : " or ") +
                 std::string(starting[i]->name);
    return nullptr;
}

// The option of a single-dash spelling (xscreensaver's -root, -window-id; -h), matched whole.
const ProgramOption* findShortOption(const char* name, std::string& error) {
    for (const ProgramOption& option : programOptions) {
        // otherName is null where an option has no second spelling, and strcmp must not be given
        // null.
        if (option.otherName != nullptr && std::strcmp(option.otherName, name) == 0)
            return &option;
    }
    error = "unknown option " + quoted(name);
    return nullptr;
}

// An X window id as xscreensaver writes one, "0x" and hex digits, or in decimal; 0 when the text
// is no id (empty, other characters, 0, or beyond 32 bits).
uint64_t windowId(const char* text) {
    // 0 can serve as the failure value because it is refused as an id itself.
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    uint64_t id = 0;
    // Catches both an empty text and "0x" with no digits after it.
    if (*text == '\0')
        return 0;
    for (; *text != '\0'; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        const int digit = std::isdigit(c)                  ? c - '0'
                          : base == 16 && std::isxdigit(c) ? std::tolower(c) - 'a' + 10
                                                           : -1;
        if (digit < 0)
            return 0;
        // The limit is checked after each digit, so id is at most 32 bits wide before the
        // multiplication and cannot overflow its 64 bits however long the text is. "0x1a" goes 1,
        // then 1 x 16 + 10 = 26.
        id = id * base + digit;
        if (id > 0xFFFFFFFF)
            return 0;
    }
    return id;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, const char* saverWindow) {
    CommandLine commandLine{};
    // The last option that set the start mode, kept so that a conflicting one can be named beside
    // it in the error.
    const ProgramOption* startedBy = nullptr;
    bool windowGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const ProgramOption* option = nullptr;
        // Only the first "--" is dropped; after it every argument is a folder, even one that
        // starts with a dash or is "--" again.
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is not an option and falls through to be taken as a folder.
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            // A long option's value may follow it after '=', in the same argument.
            const char* equals = argument[1] == '-' ? std::strchr(argument, '=') : nullptr;
            option = argument[1] != '-' ? findShortOption(argument, commandLine.error)
                     : equals == nullptr
                         ? findLongOption(argument, commandLine.error)
                         : findLongOption(std::string(argument, equals), commandLine.error);
            if (option == nullptr)
                return commandLine;
            // Tested before run, so "--help=x" is an error and does not print the help.
            if (equals != nullptr && option->value == nullptr) {
                commandLine.error = quoted(option->name) + " takes no value";
                return commandLine;
            }
            // Only noted here, not run. The parse stops, so later arguments are not checked, but
            // an error in an earlier one has already won.
            if (option->run != nullptr) {
                commandLine.option = option;
                return commandLine;
            }
            if (equals != nullptr) {
                argument = equals + 1;
            } else if (option->value != nullptr) {
                if (i + 1 == argc) {
                    commandLine.error =
                        quoted(option->name) + " needs " + option->value + " after it";
                    return commandLine;
                }
                // The next argument is the value whatever it looks like, so "--folder --fit" takes
                // a folder named "--fit". Advancing i keeps it from being read again as an
                // argument of its own.
                argument = argv[++i];
            }
        }
        // A folder on its own, or an option's value.
        if (option == nullptr || option->take != nullptr) {
            (option == nullptr ? takeFolder : option->take)(commandLine, argument);
            if (!commandLine.error.empty())
                return commandLine;
            continue;
        }
        // Modes are compared, not options: --root and --window-id share GivenWindow and may come
        // together, as may one option given twice, while --fullscreen with --windowed is refused.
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
            // Makes an id from the command line win over the environment's, also where --root
            // comes after it.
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
    // OVELIN_PICTURES_FROM_PROGRAM is a string literal joined to the slash: a path relative to the
    // program's folder.
    return programFolder + "/" OVELIN_PICTURES_FROM_PROGRAM;
}

PictureFit chosenFit(PictureFit given, bool library) {
    // The zero value of PictureFit stands for "not given", so a choice can be told from none only
    // if its enumerator is not zero.
    if (given != PictureFit{})
        return given;
    return library ? PictureFit::Fit : PictureFit::Stretch;
}

float chosenHold(std::optional<float> given, bool library) {
    // An optional, because 0 is a valid hold: --hold 0 for a library gives 0, not the 5 seconds
    // used when nothing was given. That 5 is also named in the option's summary.
    if (given)
        return *given;
    return library ? 5.0f : 0.0f;
}

void printUsage(std::FILE* stream) {
    std::fputs("Usage: ovelin [OPTION...] [FOLDER]\n"
               "A photo show and a screensaver: red ribbon rolls fall and unroll over the photos\n"
               "of FOLDER like a curtain, after a dialog that asks for full screen or a window.\n"
               "Escape or closing the window ends the show. To show your photos:\n"
               "  ovelin ~/Pictures\n"
               "A FOLDER without Image1.jpg is a photo library: every picture under it, at any\n"
               "depth (JPEG, PNG, WebP, HEIC, AVIF, GIF, TIFF, told by content; hidden\n"
               "entries skipped), shuffled, the folder looked at again at each round; in full\n"
               "screen the monitor keeps its own mode. Right (or Down, Page Down, n) shows the\n"
               "next photo, Left (Up, Page Up, p) the one before, Space pauses and goes on.\n"
               "A FOLDER with Image1.jpg shows Image1.jpg to Image5.jpg, full screen at 800x600,\n"
               "as the show was first made; so does the working folder when no FOLDER is given.\n"
               "As a screensaver (--root, --window-id) without FOLDER: xscreensaver's image\n"
               "folder (imageDirectory in ~/.xscreensaver), else the demo pictures installed\n"
               "with the program. A FOLDER of ~ or ~/... is taken from $HOME.\n"
               "\n"
               "Options (a long one, but a screensaver's, may be shortened to a start of its\n"
               "name that no other option's has; a value follows its option after '=' or as\n"
               "the next argument):\n",
               stream);
    for (const ProgramOption& option : programOptions) {
        // Four spaces stand in for "-h, ", so the long names line up below that of --help. With
        // its value added, a line's names read like "-window-id, --window-id=ID".
        std::string names = option.otherName != nullptr ? option.otherName + std::string(", ")
                                                        : std::string("    ");
        names += option.name;
        if (option.value != nullptr)
            names = names + "=" + option.value;
        // Names longer than 28 characters are not cut but push their summary out of the column.
        std::fprintf(stream, "  %-28s %s\n", names.c_str(), option.summary);
    }
}
