#pragma once

#include <string>
#include <vector>

// What the benchmarks compute from what they recorded, in one place and tested.

// The smallest of the values, and the middle one (the lower of the two middle ones of an even
// count); 0 for none.
double smallest(std::vector<double> values);
double median(std::vector<double> values);

// A call the step timer recorded: its name, when it started and how long it took, in nanoseconds.
struct TimedCall {
    std::string name;
    long long start;
    long long nanoseconds;
};

// One start of the show, in milliseconds, from the click on "Run" the program saw (the last
// "click" before SDL's video start) to when the first frame or the box was seen: each step's
// time after the click summed by name; the first frame, from its first glClear to the end of its
// swap (0 behind a box, where it waits for the user); what no step accounts for; the steps no
// start can do without (window, context, decode, upload, first frame) and the total as a ratio
// to them.
struct StartRun {
    double total, video, window, context, decode, resize, upload, frame1, other, limit, ratio;
};
StartRun startRun(const std::vector<TimedCall>& calls, long long seenAt, bool box);

// The frames presented from `from` to `to` (nanoseconds), given the swaps' starts: how many,
// per second between the first and the last, and the fewest in any one second that starts at a
// frame.
struct FrameRate {
    long long frames;
    double perSecond;
    long long worstSecond;
};
FrameRate frameRate(const std::vector<long long>& swaps, long long from, long long to);

// One measurement of a program as a screensaver: over `seconds`, the CPU seconds of all its
// threads (and of the children it waited for), of its main thread and of the X server, and the
// frames it presented.
struct ShareRun {
    double cpuSeconds, mainSeconds, serverSeconds;
    long long frames;
    double seconds;
};

// The medians over the runs of each one's rates: CPU seconds per second (a share of one core),
// frames per second, CPU milliseconds per frame (over the runs that presented a frame; 0 where none
// did), the main thread's and the X server's share of a core.
struct Shares {
    double cpuPerSecond, framesPerSecond, msPerFrame, mainPerSecond, serverPerSecond;
    size_t runs;
    bool framed; // some run presented a frame
};
Shares medianShares(const std::vector<ShareRun>& runs);

// An installed package: its name and its installed size in KiB, as dpkg records it.
struct InstalledPackage {
    std::string name;
    long long kib;
};

// The packages in `after` that `before` has not, and the megabytes (10^6 bytes) they take.
struct Added {
    long long packages;
    double megabytes;
};
Added addedPackages(const std::vector<InstalledPackage>& before,
                    const std::vector<InstalledPackage>& after);
