#include <climits>
#include <cstdlib>

#include "platform/linux/backend.h"
#include "platform/process.h"

const char* ownExecutable() {
    return "/proc/self/exe";
}

std::string programFolder() {
    char path[PATH_MAX];
    if (realpath(ownExecutable(), path) == nullptr)
        return {};
    std::string folder = path;
    return folder.substr(0, folder.rfind('/'));
}
