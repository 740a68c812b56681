/*
 * Cuts the executable's resolved path before its last slash; empty when it cannot be resolved.
 */
#include <climits>
#include <cstdlib>

#include "platform/process.h"

std::string programFolder() {
    char path[PATH_MAX];
    if (realpath("/proc/self/exe", path) == nullptr)
        return {};
    std::string folder = path;
    return folder.substr(0, folder.rfind('/'));
}
