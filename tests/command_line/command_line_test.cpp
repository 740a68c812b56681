/*
 * Runs parseCommandLine over tables of argument lists and compares what it returns with what each
 * row expects. The large table becomes one named test per row through caseName, and hands the
 * screensaver's window in as a parameter. The fit, hold and caption tables are each walked by a
 * loop inside a single test, going through parsed, which passes no such window. Each table
 * compares the error first, and the values read from the arguments only where the line was taken.
 * The defaults that depend on what is shown are checked apart, by calling chosenFit and chosenHold
 * directly. No state passes from one row to the next.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

// One row of the table below. Rows are written by position, so a field added or moved in the
// middle shifts the values of the rows that reach past it. The fields from mode on have defaults,
// and a row may stop early; one that needs a late field has to spell out those before it, as
// "--fps=30" gives a mode, a window and a null saverWindow before its 30.
struct CommandLineCase {
    std::vector<const char*> arguments; // after the program's name
    // The full name, whichever spelling was typed: "-h" and "--hel" both expect "--help". A row
    // that expects an error expects null here too.
    const char* option;                 // the option's name; null for the show
    // Null and an empty string are different answers to the comparison in the test. It is not
    // compared either when an option answers in place of the show, so the "pictures" beside
    // "--version" records the case without being checked.
    const char* folder;                 // null for the default folder; not looked at on an error
    // The whole message, compared character for character, so a change of wording in the parser
    // has to be made here too. It must not be null, since it is compared as a string.
    const char* error;                  // empty when the command line is taken
    LaunchMode mode = LaunchMode{};     // how the show starts; 0 for the dialog
    // 0 is free to mean that no window was named, because "--window-id 0" is refused. The largest
    // id taken is 0xffffffff; 0x100000000 is refused although this field could hold it.
    uint64_t window = 0;                // for GivenWindow: the window; 0 for the desktop's own
    // Goes to the parser as an argument, so a row can set it without touching the environment of
    // the test process, and no row depends on where the tests are run.
    const char* saverWindow = nullptr;  // XSCREENSAVER_WINDOW; null when it is unset
    // 0 can stand for no rate given because the option takes 1 to 240 and refuses 0.
    float frameRate = 0;                // --fps; 0 for the show's own
    // The default is also what "--order shuffle" gives, so a row cannot tell an order asked for
    // from one left alone.
    PhotoOrder order = PhotoOrder::Shuffled; // a photo library's order
};

// A row's position is part of its test's name, so a row inserted in the middle renames the tests
// after it. An example of the matching: "--window=0x1a" is cut at '=', and "--window" begins both
// --windowed and --window-id; the second is matched only whole, so --windowed is chosen and
// refuses the value. "b\x9b" and "31m" are separate literals because a hex escape takes in every
// hex digit that follows it, and would swallow the 31.
const CommandLineCase commandLineCases[] = {
    {{}, nullptr, nullptr, ""},
    {{"pictures"}, nullptr, "pictures", ""},
    {{"/home/me/Pictures/show"}, nullptr, "/home/me/Pictures/show", ""},
    {{"-"}, nullptr, "-", ""},
    {{""}, nullptr, "", ""},
    {{"--help"}, "--help", nullptr, ""},
    {{"-h"}, "--help", nullptr, ""},
    {{"pictures", "-h"}, "--help", "pictures", ""},
    {{"--version"}, "--version", nullptr, ""},
    // The first option that answers in place of the show answers, wherever it stands and
    // whatever follows it.
    {{"pictures", "--version"}, "--version", "pictures", ""},
    {{"--help", "--version"}, "--help", nullptr, ""},
    {{"--help", "--no-such-option"}, "--help", nullptr, ""},
    {{"--help", "a", "b"}, "--help", nullptr, ""},
    {{"--root", "--help"}, "--help", nullptr, ""},
    {{"--window-id", "0x1a", "--version"}, "--version", nullptr, ""},
    // A refusal before it refuses.
    {{"--fullscreen", "--windowed", "--help"},
     nullptr,
     nullptr,
     "'--fullscreen' and '--windowed' do not go together"},
    // A long option by its name or by a start of it that is no other option's; a single-dash
    // spelling only whole.
    {{"--no-such-option"}, nullptr, nullptr, "unknown option '--no-such-option'"},
    {{"-v"}, nullptr, nullptr, "unknown option '-v'"},
    {{"-hh"}, nullptr, nullptr, "unknown option '-hh'"},
    {{"--hel"}, "--help", nullptr, ""},
    {{"--vers"}, "--version", nullptr, ""},
    {{"-help"}, nullptr, nullptr, "unknown option '-help'"},
    {{"-fullscreen"}, nullptr, nullptr, "unknown option '-fullscreen'"},
    {{"-roo"}, nullptr, nullptr, "unknown option '-roo'"},
    {{"-root=1"}, nullptr, nullptr, "unknown option '-root=1'"},
    // A screensaver's manager passes its options whole, and only so are they matched.
    {{"--roo"}, nullptr, nullptr, "unknown option '--roo'"},
    {{"--window-i=5"}, nullptr, nullptr, "unknown option '--window-i'"},
    {{"--wind"}, nullptr, nullptr, "", Windowed},
    {{"--fu", "pictures"}, nullptr, "pictures", "", Fullscreen},
    {{"--win"}, nullptr, nullptr, "", Windowed},
    {{"--fo", "x"}, nullptr, "x", ""},
    {{"--f"}, nullptr, nullptr, "'--f' is ambiguous: --fullscreen, --fps, --folder or --fit"},
    {{"--windowedx"}, nullptr, nullptr, "unknown option '--windowedx'"},
    {{"--"
      "=pictures"},
     nullptr,
     nullptr,
     "unknown option '--'"},
    // A value after '=', in the same argument; an option that takes none refuses one.
    {{"--window-id=0x1a"}, nullptr, nullptr, "", GivenWindow, 0x1a},
    {{"--window=0x1a"}, nullptr, nullptr, "'--windowed' takes no value"},
    {{"--window-id="}, nullptr, nullptr, "'' is not a window id"},
    {{"--folder=pictures"}, nullptr, "pictures", ""},
    {{"--fold=a=b"}, nullptr, "a=b", ""},
    {{"--folder="}, nullptr, "", ""},
    {{"--folder=a", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    {{"--fps=30", "pictures"}, nullptr, "pictures", "", LaunchMode{}, 0, nullptr, 30},
    {{"--order=name"}, nullptr, nullptr, "", {}, 0, nullptr, 0, PhotoOrder::Name},
    {{"--help=all"}, nullptr, nullptr, "'--help' takes no value"},
    {{"--fullscreen="}, nullptr, nullptr, "'--fullscreen' takes no value"},
    {{"--wind=yes"}, nullptr, nullptr, "'--windowed' takes no value"},
    {{"--no-such=1"}, nullptr, nullptr, "unknown option '--no-such'"},
    {{"--no-such-option", "--help"}, nullptr, nullptr, "unknown option '--no-such-option'"},
    {{"pictures", "-x"}, nullptr, nullptr, "unknown option '-x'"},
    {{"--root", "-x"}, nullptr, nullptr, "unknown option '-x'"},
    {{"a", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    {{"a", "b", "--help"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    // What would set the terminal's title or colours is printed escaped.
    {{"--\x1b]0;title\x07"}, nullptr, nullptr, "unknown option '--\\x1b]0;title\\x07'"},
    {{"a", "b\x9b"
           "31m"},
     nullptr,
     nullptr,
     "more than one folder: 'a' and 'b\\x9b31m'"},
    // After "--" everything is a folder.
    {{"--"}, nullptr, nullptr, ""},
    {{"--", "--help"}, nullptr, "--help", ""},
    {{"--", "-x"}, nullptr, "-x", ""},
    {{"--", "--"}, nullptr, "--", ""},
    {{"pictures", "--", "--help"},
     nullptr,
     nullptr,
     "more than one folder: 'pictures' and '--help'"},
    {{"--", "--root"}, nullptr, "--root", ""},
    // The folder after an option, as a screensaver's settings dialog passes each of its values.
    {{"--folder", "pictures"}, nullptr, "pictures", ""},
    {{"--folder", "--help"}, nullptr, "--help", ""},
    {{"--folder", "pictures", "--fullscreen"}, nullptr, "pictures", "", Fullscreen},
    {{"--root", "--folder", "/home/me/show", "--window-id", "0x600e22"},
     nullptr,
     "/home/me/show",
     "",
     GivenWindow,
     0x600e22},
    {{"--folder"}, nullptr, nullptr, "'--folder' needs FOLDER after it"},
    {{"--folder", "a", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    {{"a", "--folder", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    {{"--folder", "a", "--folder", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    // A photo library's order.
    {{"--order", "name", "pictures"}, nullptr, "pictures", "", {}, 0, nullptr, 0, PhotoOrder::Name},
    {{"pictures", "--order", "date"}, nullptr, "pictures", "", {}, 0, nullptr, 0, PhotoOrder::Date},
    {{"--order", "shuffle"}, nullptr, nullptr, "", {}, 0, nullptr, 0, PhotoOrder::Shuffled},
    {{"--windowed", "--order", "name"},
     nullptr,
     nullptr,
     "",
     Windowed,
     0,
     nullptr,
     0,
     PhotoOrder::Name},
    {{"--order", "date", "--order", "name"},
     nullptr,
     nullptr,
     "",
     {},
     0,
     nullptr,
     0,
     PhotoOrder::Name},
    {{"--order", "random"},
     nullptr,
     nullptr,
     "'--order' takes shuffle, name or date, not 'random'"},
    {{"--order", "Name"}, nullptr, nullptr, "'--order' takes shuffle, name or date, not 'Name'"},
    {{"--order"}, nullptr, nullptr, "'--order' needs ORDER after it"},
    // Straight into the show, in either mode, with or without a folder on either side.
    {{"--fullscreen"}, nullptr, nullptr, "", Fullscreen},
    {{"--windowed"}, nullptr, nullptr, "", Windowed},
    {{"--windowed", "pictures"}, nullptr, "pictures", "", Windowed},
    {{"pictures", "--fullscreen"}, nullptr, "pictures", "", Fullscreen},
    {{"--windowed", "--windowed"}, nullptr, nullptr, "", Windowed},
    {{"--windowed", "--fullscreen"},
     nullptr,
     nullptr,
     "'--windowed' and '--fullscreen' do not go together"},
    {{"--windowed", "--root"}, nullptr, nullptr, "'--windowed' and '--root' do not go together"},
    {{"--window-id", "7", "--fullscreen"},
     nullptr,
     nullptr,
     "'--window-id' and '--fullscreen' do not go together"},
    // A screensaver's: the window xscreensaver names in the environment, else the desktop's own.
    {{"--root"}, nullptr, nullptr, "", GivenWindow, 0},
    {{"-root"}, nullptr, nullptr, "", GivenWindow, 0},
    {{"--root", "pictures"}, nullptr, "pictures", "", GivenWindow, 0},
    {{"pictures", "-root"}, nullptr, "pictures", "", GivenWindow, 0},
    {{"--root"}, nullptr, nullptr, "", GivenWindow, 0x2a00007, "0x2A00007"},
    {{"--root"}, nullptr, nullptr, "", GivenWindow, 0x2a00007, "0x2a00007"},
    {{"--root"}, nullptr, nullptr, "", GivenWindow, 44040199, "44040199"},
    {{"--root"}, nullptr, nullptr, "", GivenWindow, 0, ""},
    {{"--root"},
     nullptr,
     nullptr,
     "XSCREENSAVER_WINDOW is not a window id: 'root'",
     GivenWindow,
     0,
     "root"},
    // Only a show in a given window reads the environment.
    {{"--windowed"}, nullptr, nullptr, "", Windowed, 0, "root"},
    {{}, nullptr, nullptr, "", LaunchMode{}, 0, "0x2a00007"},
    // A window by its id, hex as xscreensaver writes it or decimal; it wins over --root and the
    // environment, in any order, as a screensaver's preview passes all three.
    {{"--window-id", "0x2a00007"}, nullptr, nullptr, "", GivenWindow, 0x2a00007},
    {{"-window-id", "0X2A00007"}, nullptr, nullptr, "", GivenWindow, 0x2a00007},
    {{"--window-id", "44040199", "pictures"}, nullptr, "pictures", "", GivenWindow, 0x2a00007},
    {{"--root", "--window-id", "0x2a00007"}, nullptr, nullptr, "", GivenWindow, 0x2a00007, "7"},
    {{"--window-id", "0x2a00007", "-root"}, nullptr, nullptr, "", GivenWindow, 0x2a00007, "7"},
    {{"--window-id", "0xffffffff"}, nullptr, nullptr, "", GivenWindow, 0xffffffff},
    {{"--window-id", "0x2a00007", "--window-id", "5"}, nullptr, nullptr, "", GivenWindow, 5},
    {{"--window-id"}, nullptr, nullptr, "'--window-id' needs ID after it"},
    {{"pictures", "-window-id"}, nullptr, nullptr, "'--window-id' needs ID after it"},
    {{"--window-id", ""}, nullptr, nullptr, "'' is not a window id"},
    {{"--window-id", "0"}, nullptr, nullptr, "'0' is not a window id"},
    {{"--window-id", "0x"}, nullptr, nullptr, "'0x' is not a window id"},
    {{"--window-id", "-5"}, nullptr, nullptr, "'-5' is not a window id"},
    {{"--window-id", "12ab"}, nullptr, nullptr, "'12ab' is not a window id"},
    {{"--window-id", "0x100000000"}, nullptr, nullptr, "'0x100000000' is not a window id"},
    {{"--window-id", "pictures"}, nullptr, nullptr, "'pictures' is not a window id"},
    {{"--window-id", "--root"}, nullptr, nullptr, "'--root' is not a window id"},
    // A frame rate, in any way to start, and before a folder; the last one given holds.
    {{"--fps", "30"}, nullptr, nullptr, "", LaunchMode{}, 0, nullptr, 30},
    {{"--root", "--fps", "1"}, nullptr, nullptr, "", GivenWindow, 0, nullptr, 1},
    {{"--fps", "240", "--windowed", "pictures"},
     nullptr,
     "pictures",
     "",
     Windowed,
     0,
     nullptr,
     240},
    {{"--fps", "060"}, nullptr, nullptr, "", LaunchMode{}, 0, nullptr, 60},
    {{"--fps", "20", "--fps", "45"}, nullptr, nullptr, "", LaunchMode{}, 0, nullptr, 45},
    {{"--fps"}, nullptr, nullptr, "'--fps' needs N after it"},
    {{"--fps", "0"}, nullptr, nullptr, "'--fps' takes frames per second from 1 to 240, not '0'"},
    {{"--fps", "241"},
     nullptr,
     nullptr,
     "'--fps' takes frames per second from 1 to 240, not '241'"},
    {{"--fps", "1000"},
     nullptr,
     nullptr,
     "'--fps' takes frames per second from 1 to 240, not '1000'"},
    {{"--fps", "-5"}, nullptr, nullptr, "'--fps' takes frames per second from 1 to 240, not '-5'"},
    {{"--fps", "2.5"},
     nullptr,
     nullptr,
     "'--fps' takes frames per second from 1 to 240, not '2.5'"},
    {{"--fps", ""}, nullptr, nullptr, "'--fps' takes frames per second from 1 to 240, not ''"},
    {{"--fps", "pictures"},
     nullptr,
     nullptr,
     "'--fps' takes frames per second from 1 to 240, not 'pictures'"},
};

// The case's arguments as its test's name: letters and digits kept, everything else one
// underscore; "none" for no arguments.
std::string caseName(const testing::TestParamInfo<CommandLineCase>& info) {
    // The index keeps names unique, as GoogleTest requires: several rows have the same arguments
    // and differ only in the saver's window, and different signs all turn into underscores. The
    // row at index 5, "--help", is named "5___help_".
    std::string name = std::to_string(info.index) + "_";
    for (const char* argument : info.param.arguments) {
        // The cast matters for bytes such as the \x9b in one row: where char is signed they are
        // negative, and isalnum is undefined for negative values other than EOF.
        for (const char* c = argument; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        // Ends every argument, so that "a", "b" reads a_b_ and not ab_.
        name += '_';
    }
    // Without arguments the loop added nothing and the name is still just the index and an
    // underscore, so the first row becomes "0_none".
    return info.param.arguments.empty() ? name + "none" : name;
}

// Needs no set-up: parseCommandLine gets all its input as parameters, and the fixture only carries
// the row.
struct CommandLineReading : testing::TestWithParam<CommandLineCase> {};

// The checks are EXPECT and not ASSERT, so one run shows every field in which a row differs.
TEST_P(CommandLineReading, AsItsTableSays) {
    const CommandLineCase& c = GetParam();
    // The program's name takes place 0, as in main. Unlike main's argv, the vector has no null
    // pointer after the last argument, so the count passed along is the only mark of where it
    // ends.
    std::vector<const char*> argv = {"ovelin"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine commandLine =
        parseCommandLine(static_cast<int>(argv.size()), argv.data(), c.saverWindow);
    // Compared for every row, so a line that should be taken also fails here if it is refused,
    // with the message it got.
    EXPECT_EQ(commandLine.error, c.error);
    // EXPECT_STREQ takes null on either side and holds two nulls equal, which is how a row says
    // that no option answers. The conditional keeps a null option from being followed to its name.
    EXPECT_STREQ(commandLine.option != nullptr ? commandLine.option->name : nullptr, c.option);
    // What a refused command line, or one that runs an option, names as its folder and its way
    // to start is never used.
    if (commandLine.error.empty() && commandLine.option == nullptr) {
        // Compares the characters, not the addresses, and tells null from an empty string.
        EXPECT_STREQ(commandLine.folder, c.folder);
        // From here on the fields a row leaves out are checked as well, against their defaults:
        // "--fps 30" must still leave the mode at LaunchMode{} and the window at 0, so an option
        // that spills into another field is noticed.
        EXPECT_EQ(commandLine.start.mode, c.mode);
        EXPECT_EQ(commandLine.start.window, c.window);
        // Exact equality is enough, since whole numbers up to 240 have exact floats.
        EXPECT_EQ(commandLine.start.frameRate, c.frameRate);
        EXPECT_EQ(commandLine.order, c.order);
    }
}

// Makes one test of each row, which can be run alone by its name, such as
// Arguments/CommandLineReading.AsItsTableSays/0_none.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineReading, testing::ValuesIn(commandLineCases),
                         caseName);

// The command line of the program's name and these arguments, with no screensaver's window.
CommandLine parsed(std::vector<const char*> arguments) {
    // The vector is taken by value, so the caller's row stays without the program's name and its
    // trace prints just the arguments under test.
    arguments.insert(arguments.begin(), "ovelin");
    // The vector is gone once this returns, but the texts it points to are literals in the tests'
    // tables, so a pointer to an argument's text is still good in the result. A pointer into the
    // vector itself would not be.
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), nullptr);
}

// PictureFit{} is the answer when no fit was given. It has to stay a value apart from the three
// named ones, because chosenFit picks a default for it and leaves those as they are.
TEST(CommandLineFit, TakesTheThreeWaysByName) {
    const struct {
        std::vector<const char*> arguments;
        // In a row that expects an error this is a filler and is not compared.
        PictureFit fit;
        const char* error;
    } cases[] = {
        {{}, PictureFit{}, ""},
        {{"--fit", "stretch"}, PictureFit::Stretch, ""},
        {{"--fit", "fit", "pictures"}, PictureFit::Fit, ""},
        {{"--root", "--fit", "fill", "--folder", "show"}, PictureFit::Fill, ""},
        // The last one said counts, as a settings dialog's line may add its own after the user's.
        {{"--fit", "fill", "--fit", "fit"}, PictureFit::Fit, ""},
        {{"--fit", "Fill"}, PictureFit{}, "'--fit' takes stretch, fit or fill, not 'Fill'"},
        {{"--fit", ""}, PictureFit{}, "'--fit' takes stretch, fit or fill, not ''"},
        {{"--fit", "--root"}, PictureFit{}, "'--fit' takes stretch, fit or fill, not '--root'"},
        {{"--fit=fill", "--order=name", "pictures"}, PictureFit::Fill, ""},
        {{"--fi=stretch"}, PictureFit::Stretch, ""},
        {{"--fit="}, PictureFit{}, "'--fit' takes stretch, fit or fill, not ''"},
        {{"--fit"}, PictureFit{}, "'--fit' needs HOW after it"},
    };
    for (const auto& c : cases) {
        const CommandLine commandLine = parsed(c.arguments);
        // Adds the row's arguments to any failure until the end of this pass. Without it a failure
        // in the loop would not say which row it came from.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(commandLine.error, c.error);
        if (commandLine.error.empty()) {
            EXPECT_EQ(commandLine.fit, c.fit);
        }
    }
}

// The second argument tells a library (true) from the named five (false), and matters only where
// no fit was given.
TEST(CommandLineFit, TheNamedFiveAreStretchedAndALibraryFittedUnlessTold) {
    EXPECT_EQ(chosenFit(PictureFit{}, false), PictureFit::Stretch);
    EXPECT_EQ(chosenFit(PictureFit{}, true), PictureFit::Fit);
    // Each named fit is tried both ways, so that a default cannot override a choice: Stretch given
    // for a library stays Stretch, though the library's default is Fit.
    for (PictureFit given : {PictureFit::Stretch, PictureFit::Fit, PictureFit::Fill}) {
        EXPECT_EQ(chosenFit(given, false), given);
        EXPECT_EQ(chosenFit(given, true), given);
    }
}

} // namespace

namespace {

// The upper limit applies to the value and not to its spelling: "600" and "600.0" are taken,
// "600.5" is not. Signs, exponents, hex, units and a decimal comma are refused, and so is a point
// without a digit, while a digit on either side of the point is enough.
TEST(CommandLineHold, TakesSecondsWholeOrDecimalUpToTenMinutes) {
    const struct {
        std::vector<const char*> arguments;
        // Optional because 0 is a hold one may ask for, so it cannot also mean that none was
        // given, as it does for the frame rate.
        std::optional<float> hold;
        const char* error;
    } cases[] = {
        {{}, std::nullopt, ""},
        {{"--hold", "6"}, 6.0f, ""},
        {{"--hold", "0"}, 0.0f, ""},
        {{"--hold", "2.5", "pictures"}, 2.5f, ""},
        {{"--hold", ".25"}, 0.25f, ""},
        {{"--hold", "7."}, 7.0f, ""},
        {{"--hold", "600"}, 600.0f, ""},
        {{"--hold", "600.0"}, 600.0f, ""},
        {{"--root", "--hold", "30", "--hold", "10"}, 10.0f, ""},
        {{"--hold", "600.5"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '600.5'"},
        {{"--hold", "1000"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '1000'"},
        {{"--hold", "-1"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '-1'"},
        {{"--hold", "1e2"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '1e2'"},
        {{"--hold", "2,5"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '2,5'"},
        {{"--hold", "."}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '.'"},
        {{"--hold", ""}, std::nullopt, "'--hold' takes seconds from 0 to 600, not ''"},
        {{"--hold", "5s"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '5s'"},
        {{"--hold", "0x10"}, std::nullopt, "'--hold' takes seconds from 0 to 600, not '0x10'"},
        {{"--hold"}, std::nullopt, "'--hold' needs SECONDS after it"},
    };
    for (const auto& c : cases) {
        const CommandLine commandLine = parsed(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(commandLine.error, c.error);
        if (commandLine.error.empty()) {
            // An empty optional equals only another empty one, so the row without arguments fails
            // if the parser fills in 0. The fractions used, 2.5 and 0.25, are exact in binary and
            // can be compared for equality.
            EXPECT_EQ(commandLine.hold, c.hold);
        }
    }
}

// With no hold given, the result is 0 seconds for the named five and 5 for a library.
TEST(CommandLineHold, TheNamedFiveRunAsEverAndALibraryHoldsEachPhotoUnlessTold) {
    EXPECT_EQ(chosenHold(std::nullopt, false), 0.0f);
    EXPECT_EQ(chosenHold(std::nullopt, true), 5.0f);
    // The 0 is the case to keep: given for a library it must come back as 0 and not as the default
    // 5, so chosenHold has to ask whether a value is there, not whether it is zero.
    for (const float given : {0.0f, 2.5f, 600.0f}) {
        EXPECT_EQ(chosenHold(given, false), given);
        EXPECT_EQ(chosenHold(given, true), given);
    }
}

// Names are matched with their case, so "Date" is refused where "date" is taken, and the last
// caption given holds: "date" followed by "none" ends as None.
TEST(CommandLineCaption, TakesTheThreeByName) {
    const struct {
        std::vector<const char*> arguments;
        // None is both the default and a choice by name, so unlike the fit and the hold a caption
        // that was not given cannot be told from one turned off.
        PhotoCaption caption;
        const char* error;
    } cases[] = {
        {{}, PhotoCaption::None, ""},
        {{"--caption", "date"}, PhotoCaption::Date, ""},
        {{"--caption", "name", "pictures"}, PhotoCaption::Name, ""},
        {{"--caption", "date", "--caption", "none"}, PhotoCaption::None, ""},
        {{"--caption", "Date"},
         PhotoCaption::None,
         "'--caption' takes date, name or none, not 'Date'"},
        {{"--caption", "title"},
         PhotoCaption::None,
         "'--caption' takes date, name or none, not 'title'"},
        {{"--caption"}, PhotoCaption::None, "'--caption' needs WHAT after it"},
    };
    for (const auto& c : cases) {
        const CommandLine commandLine = parsed(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(commandLine.error, c.error);
        // After a refusal the caption is not looked at; the None in those rows claims nothing
        // about what the parser left there.
        if (commandLine.error.empty()) {
            EXPECT_EQ(commandLine.caption, c.caption);
        }
    }
}

} // namespace
