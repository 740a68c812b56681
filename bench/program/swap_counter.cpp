// Preloaded into the programs that saver_bench.sh and library_bench.sh compare: passes every
// SDL_GL_SwapWindow on to SDL and counts it; likewise every glXSwapBuffers and eglSwapBuffers of a
// program that calls them itself (a GL hack of xscreensaver's: SDL calls them through pointers of
// its own, which this does not see, so nothing is counted twice). A present of a part of the
// window, through the entry points a program looks up with SDL_GL_GetProcAddress
// (glXCopySubBufferMESA, eglSwapBuffersWithDamageKHR and EXT), counts too: a swap with damage
// each, the copies of one frame, which may be several, once, the first after a glClear (each
// frame the show draws starts with one). A frame that presents nothing is not counted. After each
// frame the file named by SWAP_COUNTER_FILE reads "frames first_ns last_ns" (the wall clock),
// through a shared mapping, so that it can be read while the program runs and holds the last count
// however the program ends (a hack ends by SIGTERM itself). Where SWAP_COUNTER_TIMES names a file,
// each frame's time is added to it as a line of its own, written at once for the same reason. The
// programs know nothing of this.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tests/support/now_nanoseconds.h"

namespace {

long long frames;
long long firstNanoseconds;
long long lastNanoseconds;

constexpr size_t lineLength = 3 * 20 + 3;
char* line;     // the counter file, mapped; MAP_FAILED where there is none
int times = -2; // the times file; -1 where there is none, -2 before it is opened

char* mapCounterFile() {
    const char* path = std::getenv("SWAP_COUNTER_FILE");
    const int file = path != nullptr ? open(path, O_RDWR | O_CREAT | O_TRUNC, 0644) : -1;
    if (file < 0 || ftruncate(file, lineLength) != 0)
        return static_cast<char*>(MAP_FAILED);
    void* mapped = mmap(nullptr, lineLength, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    return static_cast<char*>(mapped);
}

// Adds the frame's time to the times file.
void addTime() {
    if (times == -2) {
        const char* path = std::getenv("SWAP_COUNTER_TIMES");
        times = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    }
    if (times < 0)
        return;
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lld\n", lastNanoseconds);
    if (write(times, text, size_t(length)) != length)
        times = -1;
}

void count() {
    lastNanoseconds = nowNanoseconds();
    if (frames++ == 0)
        firstNanoseconds = lastNanoseconds;
    addTime();
    if (line == nullptr)
        line = mapCounterFile();
    if (line == MAP_FAILED)
        return;
    char text[lineLength + 1];
    std::snprintf(text, sizeof text, "%20lld %20lld %20lld\n", frames, firstNanoseconds,
                  lastNanoseconds);
    std::memcpy(line, text, lineLength);
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
    count();
}

// Display* and GLXDrawable, without the GLX header.
extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    swap(display, drawable);
    count();
}

// EGLDisplay and EGLSurface, and an EGLBoolean back, without the EGL header.
extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
    using Swap = unsigned (*)(void*, void*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const unsigned swapped = swap(display, surface);
    count();
    return swapped;
}

namespace {

bool clearedSinceCount;

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer copySubBuffer;
void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
    copySubBuffer(display, drawable, x, y, width, height);
    if (clearedSinceCount) {
        clearedSinceCount = false;
        count();
    }
}

using SwapWithDamage = unsigned (*)(void*, void*, int*, int);
SwapWithDamage swapWithDamageKHR;
SwapWithDamage swapWithDamageEXT;
unsigned countedSwapWithDamageKHR(void* display, void* surface, int* rects, int rectCount) {
    const unsigned swapped = swapWithDamageKHR(display, surface, rects, rectCount);
    count();
    return swapped;
}
unsigned countedSwapWithDamageEXT(void* display, void* surface, int* rects, int rectCount) {
    const unsigned swapped = swapWithDamageEXT(display, surface, rects, rectCount);
    count();
    return swapped;
}

} // namespace

extern "C" void glClear(unsigned mask) {
    using Clear = void (*)(unsigned);
    static const auto clear = reinterpret_cast<Clear>(dlsym(RTLD_NEXT, "glClear"));
    clear(mask);
    clearedSinceCount = true;
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Lookup = void* (*)(const char*);
    static const auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* entry = lookup(name);
    if (entry == nullptr)
        return entry;
    if (std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        copySubBuffer = reinterpret_cast<CopySubBuffer>(entry);
        return reinterpret_cast<void*>(countedCopySubBuffer);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageKHR") == 0) {
        swapWithDamageKHR = reinterpret_cast<SwapWithDamage>(entry);
        return reinterpret_cast<void*>(countedSwapWithDamageKHR);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageEXT") == 0) {
        swapWithDamageEXT = reinterpret_cast<SwapWithDamage>(entry);
        return reinterpret_cast<void*>(countedSwapWithDamageEXT);
    }
    return entry;
}
