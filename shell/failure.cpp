/*
 * Holds the one shared start failure and prints failures, picking the line's form by whether
 * advice is empty.
 */
#include "shell/failure.h"

#include <cstdio>

Failure startFailure;

void tellFailure(const Failure& failure) {
    if (failure.advice.empty())
        std::fprintf(stderr, "ovelin: %s\n", failure.reason.c_str());
    else
        std::fprintf(stderr, "ovelin: %s (%s)\n", failure.reason.c_str(), failure.advice.c_str());
}
