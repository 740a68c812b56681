// bench_stats: the benchmarks' arithmetic on what they recorded (see stats.h).
//
// bench_stats peak PID: the process's peak resident memory so far, in MiB.
// bench_stats cpu STAT [children]: the CPU time, user and system, in clock ticks, of the process
//   or thread whose /proc stat file is STAT; with children, and of the children it has waited for.
// bench_stats start SEEN STEPS PEAK: one line for a start of the show: total, video, window,
//   context, decode, resize, upload, frame1, other and limit in ms, the ratio, how it ended
//   (frame or box) and PEAK. SEEN holds "frame|box NANOSECONDS", when the end was seen; STEPS the
//   step timer's "NAME START NANOSECONDS" lines.
// bench_stats summary SET RUNS: for the lines of `start` in RUNS, a line of each column's
//   smallest and one of its median, headed SET.
// bench_stats frames STEPS FROM TO CPU_TICKS: the frames the step timer saw swapped from FROM to
//   TO (nanoseconds), per second and in the worst second, and the CPU time per frame.
// bench_stats shares RUNS: the screensaver bench's table, a row a label of RUNS (lines
//   "LABEL|CPU_TICKS|MAIN_TICKS|SERVER_TICKS|FRAMES|NANOSECONDS", one a measurement), in the order
//   the labels first come: the medians over its runs of the CPU seconds per second, frames per
//   second, CPU milliseconds per frame ("-" with no frame), the main thread's share of a core and
//   the X server's CPU seconds per second; and how many runs.
// bench_stats ratio RUNS OVER UNDER: the medians of CPU per second and per frame of label OVER
//   over those of label UNDER.
// bench_stats rate FRAMES NANOSECONDS: the frame rate, to the nearest whole frame a second.
// bench_stats added BEFORE AFTER: of two lists of installed packages, "NAME KIB" a line, how many
//   AFTER has that BEFORE has not, and the MB they take.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "bench/stats/stats.h"

namespace {

std::vector<TimedCall> readCalls(const char* path) {
    std::vector<TimedCall> calls;
    std::ifstream file(path);
    for (TimedCall call; file >> call.name >> call.start >> call.nanoseconds;)
        calls.push_back(call);
    return calls;
}

std::vector<InstalledPackage> readPackages(const char* path) {
    std::vector<InstalledPackage> packages;
    std::ifstream file(path);
    for (InstalledPackage package; file >> package.name >> package.kib;)
        packages.push_back(package);
    return packages;
}

int peak(const char* pid) {
    std::ifstream status(std::string("/proc/") + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        long long kib = 0;
        if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kib) == 1)
            return std::printf("%lld\n", kib / 1024) < 0;
    }
    return 1;
}

int cpu(const char* path, bool children) {
    std::ifstream stat(path);
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which ends at the last ')': utime and stime are the
    // 12th and 13th of them, the children's the 14th and 15th.
    const size_t end = line.rfind(')');
    if (end == std::string::npos)
        return 1;
    std::istringstream fields(line.substr(end + 1));
    std::string field;
    long long ticks = 0;
    const int last = children ? 15 : 13;
    for (int i = 1; i <= last && fields >> field; ++i) {
        if (i >= 12)
            ticks += std::atoll(field.c_str());
    }
    return std::printf("%lld\n", ticks) < 0;
}

int start(const char* seenPath, const char* stepsPath, const char* peakMib) {
    std::ifstream seen(seenPath);
    std::string end;
    long long seenAt = 0;
    if (!(seen >> end >> seenAt))
        return 1;
    const StartRun r = startRun(readCalls(stepsPath), seenAt, end == "box");
    return std::printf("%.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.2f %s %s\n", r.total,
                       r.video, r.window, r.context, r.decode, r.resize, r.upload, r.frame1,
                       r.other, r.limit, r.ratio, end.c_str(), peakMib) < 0;
}

int summary(const char* set, const char* runsPath) {
    constexpr int columns = 11;
    std::vector<double> values[columns];
    std::vector<double> peaks;
    std::set<std::string> ends;
    std::ifstream runs(runsPath);
    for (std::string line; std::getline(runs, line);) {
        std::istringstream fields(line);
        for (std::vector<double>& column : values) {
            double value = 0;
            fields >> value;
            column.push_back(value);
        }
        std::string end;
        double peakMib = 0;
        fields >> end >> peakMib;
        ends.insert(end);
        peaks.push_back(peakMib);
    }
    std::string endings;
    for (const std::string& end : ends)
        endings += end;
    for (const char* stat : {"min", "median"}) {
        const bool least = std::strcmp(stat, "min") == 0;
        std::printf("%-18s %-6s", set, stat);
        for (int c = 0; c < columns; ++c) {
            const double x = least ? smallest(values[c]) : median(values[c]);
            std::printf(c == 10 ? " %6.2f" : c == 3 ? " %7.1f" : " %6.1f", x);
        }
        std::printf(" %5s %5.0f\n", endings.c_str(), least ? smallest(peaks) : median(peaks));
    }
    return 0;
}

int frames(const char* stepsPath, long long from, long long to, long long cpuTicks) {
    std::vector<long long> swaps;
    for (const TimedCall& call : readCalls(stepsPath)) {
        if (call.name == "swap")
            swaps.push_back(call.start);
    }
    const FrameRate rate = frameRate(swaps, from, to);
    const double cpuSeconds = double(cpuTicks) / double(sysconf(_SC_CLK_TCK));
    std::printf("frames presented over %.1f s: %lld, %.1f per second, %lld in the worst second\n",
                (to - from) / 1e9, rate.frames, rate.perSecond, rate.worstSecond);
    std::printf("CPU: %.2f s, %.1f ms a frame\n", cpuSeconds,
                rate.frames > 0 ? cpuSeconds * 1000 / rate.frames : 0.0);
    return 0;
}

// The runs of RUNS, by label in the order each label first comes.
std::vector<std::pair<std::string, std::vector<ShareRun>>> readShareRuns(const char* path) {
    const double ticks = double(sysconf(_SC_CLK_TCK));
    std::vector<std::pair<std::string, std::vector<ShareRun>>> labelled;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        long long cpu = 0, main = 0, server = 0, frames = 0, nanoseconds = 0;
        if (std::sscanf(line.c_str() + bar + 1, "%lld|%lld|%lld|%lld|%lld", &cpu, &main, &server,
                        &frames, &nanoseconds) != 5 ||
            nanoseconds <= 0)
            continue;
        const std::string label = line.substr(0, bar);
        auto it = std::find_if(labelled.begin(), labelled.end(),
                               [&](const auto& entry) { return entry.first == label; });
        if (it == labelled.end())
            it = labelled.insert(labelled.end(), {label, {}});
        it->second.push_back(
            {cpu / ticks, main / ticks, server / ticks, frames, nanoseconds / 1e9});
    }
    return labelled;
}

int shares(const char* path) {
    for (const auto& [label, runs] : readShareRuns(path)) {
        const Shares s = medianShares(runs);
        char perFrame[32] = "-";
        if (s.framed)
            std::snprintf(perFrame, sizeof perFrame, "%.1f", s.msPerFrame);
        if (std::printf("| %s | %.3f | %.1f | %s | %.1f%% | %.3f | %zu |\n", label.c_str(),
                        s.cpuPerSecond, s.framesPerSecond, perFrame, 100 * s.mainPerSecond,
                        s.serverPerSecond, s.runs) < 0)
            return 1;
    }
    return 0;
}

// The medians of two labels of RUNS against each other.
int ratio(const char* path, const std::string& over, const std::string& under) {
    Shares a{}, b{};
    for (const auto& [label, runs] : readShareRuns(path)) {
        if (label == over)
            a = medianShares(runs);
        if (label == under)
            b = medianShares(runs);
    }
    if (a.runs == 0 || b.runs == 0 || b.cpuPerSecond <= 0 || b.msPerFrame <= 0)
        return std::printf("%s / %s: -\n", over.c_str(), under.c_str()) < 0;
    return std::printf("%s / %s: CPU per second %.2f, CPU per frame %.2f\n", over.c_str(),
                       under.c_str(), a.cpuPerSecond / b.cpuPerSecond,
                       a.msPerFrame / b.msPerFrame) < 0;
}

// The frame rate of FRAMES over NANOSECONDS, to the nearest whole frame a second, at least 1.
int rate(long long frames, long long nanoseconds) {
    const long long perSecond = nanoseconds > 0 ? std::llround(frames * 1e9 / nanoseconds) : 0;
    return std::printf("%lld\n", std::max(perSecond, 1LL)) < 0;
}

int added(const char* beforePath, const char* afterPath) {
    const Added a = addedPackages(readPackages(beforePath), readPackages(afterPath));
    return std::printf("%lld %.1f\n", a.packages, a.megabytes) < 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "peak" && argc == 3)
        return peak(argv[2]);
    if (command == "cpu" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "children") == 0)))
        return cpu(argv[2], argc == 4);
    if (command == "start" && argc == 5)
        return start(argv[2], argv[3], argv[4]);
    if (command == "summary" && argc == 4)
        return summary(argv[2], argv[3]);
    if (command == "frames" && argc == 6)
        return frames(argv[2], std::atoll(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]));
    if (command == "shares" && argc == 3)
        return shares(argv[2]);
    if (command == "ratio" && argc == 5)
        return ratio(argv[2], argv[3], argv[4]);
    if (command == "rate" && argc == 4)
        return rate(std::atoll(argv[2]), std::atoll(argv[3]));
    if (command == "added" && argc == 4)
        return added(argv[2], argv[3]);
    std::fputs("usage: bench_stats peak|cpu|start|summary|frames|shares|ratio|rate|added ... (see "
               "its source)\n",
               stderr);
    return 2;
}
