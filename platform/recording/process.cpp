#include "platform/process.h"

#include "platform/recording/record.h"

// Logged; the recording backend has no signals to catch and starts no copies of the program.
void catchEndSignals() {
    recordCall("catchEndSignals");
}

bool runInternalProcess(int, const char* const*, int&) {
    return false;
}

// The tests' own process is as it was started.
bool claimStandardStreams() {
    recordCall("claimStandardStreams");
    return true;
}

AddressSpaceFit fitAddressSpaceLimit() {
    recordCall("fitAddressSpaceLimit");
    return {true, 0, 0};
}

std::string programExecutable() {
    return "/recording/bin/ovelin";
}

std::string programFolder() {
    return "/recording/bin";
}
