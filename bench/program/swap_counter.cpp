// Preloaded into ovelin by run_bench.sh: passes every SDL_GL_SwapWindow on to SDL and counts it.
// At exit it writes "frames first_ns last_ns" (CLOCK_MONOTONIC) to the file named by
// SWAP_COUNTER_FILE. The program itself knows nothing of this.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long frames;
long long firstNanoseconds;
long long lastNanoseconds;

long long nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Report {
    ~Report() {
        if (const char* path = std::getenv("SWAP_COUNTER_FILE")) {
            if (FILE* file = std::fopen(path, "w")) {
                std::fprintf(file, "%lld %lld %lld\n", frames, firstNanoseconds, lastNanoseconds);
                std::fclose(file);
            }
        }
    }
} report;

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
    lastNanoseconds = nowNanoseconds();
    if (frames++ == 0)
        firstNanoseconds = lastNanoseconds;
}
