#pragma once

#include <cstdio>
#include <string>

// The program's command line: `ovelin [FOLDER]`, or one option in place of the show.

// An option that runs in place of the show: its name, its one-letter form (null for none), its
// line in the usage (null for an option the program passes only to a copy of itself, which the
// usage leaves out), and what it does, returning the exit status.
struct ProgramOption {
    const char* name;
    const char* shortName;
    const char* summary;
    int (*run)();
};

// What a command line asks for.
struct CommandLine {
    const ProgramOption* option; // the option to run instead of the show; null for the show
    const char* folder;          // the folder whose pictures to show; null for the working one
    std::string error;           // why the command line is refused; empty when it is not
};

// Reads the arguments after the program's name, left to right: the first option the program
// knows is the answer, whatever follows it; an argument that starts with '-' and is no such
// option, or a second folder, refuses the command line. After "--" every argument is a folder.
// Does not look at the folder: whether it can be entered is known only when it is entered.
CommandLine parseCommandLine(int argc, const char* const* argv);

// Writes how to call the program, with the options meant for users, to `stream`.
void printUsage(std::FILE* stream);
