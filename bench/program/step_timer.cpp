// Preloaded into ovelin by run_bench.sh: times the steps of the start from inside, by passing the
// library calls that make them on to their libraries and taking the clock around each one. At exit
// it writes to the file named by STEP_TIMER_FILE one line a call,
//   NAME START_NS NANOSECONDS
// with NAME one of click (a mouse button released, as the dialog reads it from the X server),
// video (SDL's video start), window (with the OpenGL library's load), context, decode (libjpeg's
// calls), resize, upload (gluBuild2DMipmaps), clear (glClear, where each frame's drawing begins)
// and swap (every presented frame). Times are CLOCK_REALTIME, the clock x_probe's first-frame time
// is taken on. The program itself knows nothing of this.
#include <GL/glu.h>
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

// jpeglib.h needs FILE and size_t before it.
#include <jpeglib.h>
#include <pixman.h>

#include "tests/support/now_nanoseconds.h"

namespace {

struct Call {
    const char* name;
    long long start, nanoseconds;
};
std::vector<Call> calls;
// The pictures are decoded on threads of their own.
std::mutex callsLock;

void record(const Call& call) {
    std::lock_guard<std::mutex> hold(callsLock);
    calls.push_back(call);
}

struct Report {
    Report() {
        calls.reserve(1 << 16);
    }
    ~Report() {
        const char* path = std::getenv("STEP_TIMER_FILE");
        FILE* file = path ? std::fopen(path, "w") : nullptr;
        if (!file)
            return;
        std::lock_guard<std::mutex> hold(callsLock);
        for (const Call& call : calls)
            std::fprintf(file, "%s %lld %lld\n", call.name, call.start, call.nanoseconds);
        std::fclose(file);
    }
} report;

// Records the time from its making to its end under `name`.
struct Timer {
    const char* name;
    long long start = nowNanoseconds();
    ~Timer() {
        record({name, start, nowNanoseconds() - start});
    }
};

// The library's own definition of the function that `ours` stands in for.
template <typename Function> Function* next(Function*, const char* symbol) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" {

int XNextEvent(Display* display, XEvent* event) {
    static const auto library = next(XNextEvent, "XNextEvent");
    const int result = library(display, event);
    if (event->type == ButtonRelease)
        record({"click", nowNanoseconds(), 0});
    return result;
}

int SDL_InitSubSystem(Uint32 flags) {
    static const auto library = next(SDL_InitSubSystem, "SDL_InitSubSystem");
    Timer timer{"video"};
    return library(flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto library = next(SDL_CreateWindow, "SDL_CreateWindow");
    Timer timer{"window"};
    return library(title, x, y, w, h, flags);
}

int SDL_GL_LoadLibrary(const char* path) {
    static const auto library = next(SDL_GL_LoadLibrary, "SDL_GL_LoadLibrary");
    Timer timer{"window"};
    return library(path);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    static const auto library = next(SDL_GL_CreateContext, "SDL_GL_CreateContext");
    Timer timer{"context"};
    return library(window);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto library = next(SDL_GL_SwapWindow, "SDL_GL_SwapWindow");
    Timer timer{"swap"};
    library(window);
}

int jpeg_read_header(j_decompress_ptr decoder, boolean image) {
    static const auto library = next(jpeg_read_header, "jpeg_read_header");
    Timer timer{"decode"};
    return library(decoder, image);
}

boolean jpeg_start_decompress(j_decompress_ptr decoder) {
    static const auto library = next(jpeg_start_decompress, "jpeg_start_decompress");
    Timer timer{"decode"};
    return library(decoder);
}

JDIMENSION jpeg_read_scanlines(j_decompress_ptr decoder, JSAMPARRAY rows, JDIMENSION count) {
    static const auto library = next(jpeg_read_scanlines, "jpeg_read_scanlines");
    Timer timer{"decode"};
    return library(decoder, rows, count);
}

boolean jpeg_finish_decompress(j_decompress_ptr decoder) {
    static const auto library = next(jpeg_finish_decompress, "jpeg_finish_decompress");
    Timer timer{"decode"};
    return library(decoder);
}

void pixman_image_composite32(pixman_op_t op, pixman_image_t* source, pixman_image_t* mask,
                              pixman_image_t* destination, int32_t sourceX, int32_t sourceY,
                              int32_t maskX, int32_t maskY, int32_t destinationX,
                              int32_t destinationY, int32_t width, int32_t height) {
    static const auto library = next(pixman_image_composite32, "pixman_image_composite32");
    Timer timer{"resize"};
    library(op, source, mask, destination, sourceX, sourceY, maskX, maskY, destinationX,
            destinationY, width, height);
}

void glClear(GLbitfield mask) {
    static const auto library = next(glClear, "glClear");
    Timer timer{"clear"};
    library(mask);
}

GLint gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    static const auto library = next(gluBuild2DMipmaps, "gluBuild2DMipmaps");
    Timer timer{"upload"};
    return library(target, components, width, height, format, type, data);
}
}
