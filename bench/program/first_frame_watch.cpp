// first_frame_watch X Y TIMEOUT_SECONDS: polls the screen pixel at (X, Y) until it is no longer
// black, then prints CLOCK_REALTIME in nanoseconds. Exits 1 on timeout.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = argc == 4 ? XOpenDisplay(nullptr) : nullptr;
    if (display == nullptr) {
        std::fputs("usage: first_frame_watch X Y TIMEOUT_SECONDS (with a display)\n", stderr);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const long long deadline = nowNanoseconds() + std::atoll(argv[3]) * 1'000'000'000LL;
    while (nowNanoseconds() < deadline) {
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
        if (image != nullptr)
            XDestroyImage(image);
        if ((pixel & 0xFFFFFF) != 0) {
            std::printf("%lld\n", nowNanoseconds());
            return 0;
        }
        const timespec pause{0, 500'000};
        nanosleep(&pause, nullptr);
    }
    return 1;
}
