#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "platform/process.h"

namespace {

// What the show takes of the address space at its peak, as measured on Mesa's software renderer
// (llvmpipe, Mesa 22.3 with LLVM 15): the libraries and the GL driver's mappings, the pictures and
// their textures, with one malloc arena and no rendering thread beside the main one.
constexpr uint64_t showMegabytes = 304;
// Each of llvmpipe's rendering threads: its stack and that of the compute pool's thread that
// comes with it, 8 MB each.
constexpr uint64_t threadMegabytes = 17;
// Room beyond the measured run: larger pictures, the warning box, a driver that takes a little
// more.
constexpr uint64_t spareMegabytes = 64;

// The rendering threads llvmpipe would start: LP_NUM_THREADS where it is set, else one for each
// processor the process may run on, and none where that is only one.
uint64_t renderingThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS"); set != nullptr && *set != '\0')
        return std::strtoull(set, nullptr, 10);
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0)
        return 0;
    const int count = CPU_COUNT(&processors);
    return count > 1 ? uint64_t(count) : 0;
}

} // namespace

AddressSpaceFit fitAddressSpaceLimit() {
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return {true, 0, 0};
    const uint64_t megabytes = limit.rlim_cur / (1024 * 1024);
    const uint64_t needed = showMegabytes + spareMegabytes;
    if (megabytes < needed)
        return {false, megabytes, needed};
    // A thread's first allocation would reserve a malloc arena of its own, 64 MB of address space
    // each; the threads share one instead, which costs the frames nothing measurable.
    mallopt(M_ARENA_MAX, 1);
    const uint64_t threads = (megabytes - needed) / threadMegabytes;
    if (threads < renderingThreads())
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    return {true, megabytes, needed};
}
