#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

struct CommandLineCase {
    std::vector<const char*> arguments; // after the program's name
    const char* option;                 // the option's name; null for the show
    const char* folder;                 // null for the working folder; not looked at on an error
    const char* error;                  // empty when the command line is taken
};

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
    // The first option answers, wherever it stands and whatever follows it.
    {{"pictures", "--version"}, "--version", "pictures", ""},
    {{"--help", "--version"}, "--help", nullptr, ""},
    {{"--help", "--no-such-option"}, "--help", nullptr, ""},
    {{"--help", "a", "b"}, "--help", nullptr, ""},
    // Options are matched whole.
    {{"--no-such-option"}, nullptr, nullptr, "unknown option '--no-such-option'"},
    {{"-v"}, nullptr, nullptr, "unknown option '-v'"},
    {{"-hh"}, nullptr, nullptr, "unknown option '-hh'"},
    {{"--hel"}, nullptr, nullptr, "unknown option '--hel'"},
    {{"--help=all"}, nullptr, nullptr, "unknown option '--help=all'"},
    {{"-help"}, nullptr, nullptr, "unknown option '-help'"},
    {{"--no-such-option", "--help"}, nullptr, nullptr, "unknown option '--no-such-option'"},
    {{"pictures", "-x"}, nullptr, nullptr, "unknown option '-x'"},
    {{"a", "b"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    {{"a", "b", "--help"}, nullptr, nullptr, "more than one folder: 'a' and 'b'"},
    // After "--" everything is a folder.
    {{"--"}, nullptr, nullptr, ""},
    {{"--", "--help"}, nullptr, "--help", ""},
    {{"--", "-x"}, nullptr, "-x", ""},
    {{"--", "--"}, nullptr, "--", ""},
    {{"pictures", "--", "--help"},
     nullptr,
     nullptr,
     "more than one folder: 'pictures' and '--help'"},
};

// The case's arguments as its test's name: letters and digits kept, everything else one
// underscore; "none" for no arguments.
std::string caseName(const testing::TestParamInfo<CommandLineCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* argument : info.param.arguments) {
        for (const char* c = argument; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        name += '_';
    }
    return info.param.arguments.empty() ? name + "none" : name;
}

struct CommandLineReading : testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineReading, AsItsTableSays) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv = {"ovelin"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine commandLine = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(commandLine.error, c.error);
    EXPECT_STREQ(commandLine.option != nullptr ? commandLine.option->name : nullptr, c.option);
    // What a refused command line names as its folder is never used.
    if (commandLine.error.empty()) {
        EXPECT_STREQ(commandLine.folder, c.folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineReading, testing::ValuesIn(commandLineCases),
                         caseName);

} // namespace
