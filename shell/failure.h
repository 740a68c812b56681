#pragma once

#include <string>

// Why the program cannot go on, for its user: what failed and, where the platform knows one,
// what to check. Written by the step that fails; told by tellFailure alone.
struct Failure {
    std::string reason;
    std::string advice; // empty where there is nothing to check
};

// The failure of the show's start, where it has one (the display window's, in createDisplayWindow).
extern Failure startFailure;

// One line on stderr: "ovelin: REASON", with " (ADVICE)" where there is advice. The one place a
// failure above the platform is told; the caller ends the process as its failure asks.
void tellFailure(const Failure& failure);
