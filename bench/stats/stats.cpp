/*
 * Reduces recorded timings, frame swaps and package lists to the figures the benchmarks print. The
 * functions share no state, and medianShares builds on median. Times come in as nanoseconds, and
 * startRun and frameRate rely on their input being in time order.
 */
#include "bench/stats/stats.h"

#include <algorithm>
#include <map>
#include <set>

double smallest(std::vector<double> values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    // Sorts the function's own copy, so the caller's order is kept.
    std::sort(values.begin(), values.end());
    // With an even count this takes the lower middle value, not a mean: of 1, 2, 3, 4 it gives 2.
    return values[(values.size() - 1) / 2];
}

Shares medianShares(const std::vector<ShareRun>& runs) {
    std::vector<double> cpu, frames, perFrame, main, server;
    for (const ShareRun& run : runs) {
        cpu.push_back(run.cpuSeconds / run.seconds);
        frames.push_back(run.frames / run.seconds);
        // A run with no frames has no time per frame; if no run has any, the median is 0 and the
        // last field is false.
        if (run.frames > 0)
            perFrame.push_back(1000 * run.cpuSeconds / run.frames);
        main.push_back(run.mainSeconds / run.seconds);
        server.push_back(run.serverSeconds / run.seconds);
    }
    return {median(cpu),    median(frames), median(perFrame), median(main),
            median(server), runs.size(),    !perFrame.empty()};
}

StartRun startRun(const std::vector<TimedCall>& calls, long long seenAt, bool box) {
    long long clicked = 0, lastClick = 0;
    for (const TimedCall& call : calls) {
        // The start is the last click listed before the first video step: clicks at 100 and 200,
        // then video, give 200.
        if (call.name == "video" && clicked == 0)
            clicked = lastClick;
        if (call.name == "click")
            lastClick = call.start;
    }
    long long frameStart = 0, frameEnd = 0;
    for (const TimedCall& call : calls) {
        if (call.start < clicked)
            continue;
        if (call.name == "clear" && frameStart == 0)
            frameStart = call.start;
        if (call.name == "swap") {
            frameEnd = call.start + call.nanoseconds;
            break;
        }
    }
    std::map<std::string, double> steps;
    for (const TimedCall& call : calls) {
        // Clear and swap are left out because frame1 already spans them, from the first clear to
        // the end of the first swap.
        if (call.start >= clicked && call.name != "click" && call.name != "clear" &&
            call.name != "swap")
            steps[call.name] += call.nanoseconds / 1e6;
    }
    steps["frame1"] = box ? 0 : (frameEnd - frameStart) / 1e6;
    StartRun run{};
    run.total = (seenAt - clicked) / 1e6;
    run.video = steps["video"];
    run.window = steps["window"];
    run.context = steps["context"];
    run.decode = steps["decode"];
    run.resize = steps["resize"];
    run.upload = steps["upload"];
    run.frame1 = steps["frame1"];
    double known = 0;
    // Sums steps of any name, so one without a field of its own still doesn't land in other.
    for (const auto& step : steps)
        known += step.second;
    run.other = run.total - known;
    run.limit = run.window + run.context + run.decode + run.upload + run.frame1;
    run.ratio = run.limit > 0 ? run.total / run.limit : 0;
    return run;
}

FrameRate frameRate(const std::vector<long long>& swaps, long long from, long long to) {
    std::vector<long long> t;
    for (long long swap : swaps) {
        if (swap >= from && swap <= to)
            t.push_back(swap);
    }
    const long long n = t.size();
    FrameRate rate{n, 0, n};
    if (n < 2)
        return rate;
    // n swaps bound n - 1 intervals: 61 swaps across one second make 60 per second.
    rate.perSecond = (n - 1) / ((t[n - 1] - t[0]) / 1e9);
    long long j = 0;
    // Only whole seconds that begin at a swap and end by the last one count; with a shorter span
    // the worst second stays n. Since swaps ascend, j never has to move back.
    for (long long i = 0; i < n && t[i] + 1'000'000'000 <= t[n - 1]; ++i) {
        while (j < n && t[j] < t[i] + 1'000'000'000)
            ++j;
        rate.worstSecond = std::min(rate.worstSecond, j - i);
    }
    return rate;
}

Added addedPackages(const std::vector<InstalledPackage>& before,
                    const std::vector<InstalledPackage>& after) {
    std::set<std::string> had;
    for (const InstalledPackage& package : before)
        had.insert(package.name);
    Added added{0, 0};
    for (const InstalledPackage& package : after) {
        // Matched by name alone, so a package whose size changed isn't counted as added.
        if (had.count(package.name) == 0) {
            ++added.packages;
            added.megabytes += package.kib * 1024 / 1e6;
        }
    }
    return added;
}
