#include "platform/process.h"

#include "platform/recording/record.h"

// Logged; the recording backend has no signals to catch and starts no copies of the program.
void catchEndSignals() {
    recordCall("catchEndSignals");
}

bool runInternalProcess(int, const char* const*, int&) {
    return false;
}
