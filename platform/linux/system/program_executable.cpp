#include <sys/auxv.h>

#include <climits>
#include <cstdlib>

#include "platform/process.h"

namespace {

// The path, links resolved; empty where it names nothing.
std::string resolved(const char* path) {
    char full[PATH_MAX];
    return path != nullptr && realpath(path, full) != nullptr ? std::string(full) : std::string();
}

// /proc names the very file that runs. Where /proc is not mounted (a chroot, a hardened system),
// the kernel's note of the path it was asked to run stands in: absolute where the program was
// found on the PATH, else relative to the working folder the program started in.
std::string findExecutable() {
    const std::string running = resolved("/proc/self/exe");
    return !running.empty() ? running
                            : resolved(reinterpret_cast<const char*>(getauxval(AT_EXECFN)));
}

} // namespace

std::string programExecutable() {
    static const std::string executable = findExecutable();
    return executable;
}

std::string programFolder() {
    const std::string executable = programExecutable();
    return executable.substr(0, executable.rfind('/'));
}
