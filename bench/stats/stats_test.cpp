#include "bench/stats/stats.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct MiddleCase {
    const char* name;
    std::vector<double> values;
    double smallest;
    double median;
};

const MiddleCase middleCases[] = {
    {"none", {}, 0, 0},
    {"one", {3}, 3, 3},
    {"odd_count_unsorted", {5, 1, 4}, 1, 4},
    {"even_count_takes_the_lower_middle", {4, 1, 3, 2}, 1, 2},
    {"repeats", {2, 2, 9}, 2, 2},
};

class Middle : public testing::TestWithParam<MiddleCase> {};

TEST_P(Middle, SmallestAndMedian) {
    EXPECT_EQ(smallest(GetParam().values), GetParam().smallest);
    EXPECT_EQ(median(GetParam().values), GetParam().median);
}

INSTANTIATE_TEST_SUITE_P(Stats, Middle, testing::ValuesIn(middleCases), CaseName());

constexpr long long ms = 1'000'000;

// A start as the step timer records it: a click in the dialog before the one that counts, the
// click on "Run", then the steps and the first frame's calls; a second frame that does not count.
const std::vector<TimedCall> aStart = {
    {"click", 1 * ms, 0},         {"click", 10 * ms, 0},         {"video", 12 * ms, 5 * ms},
    {"window", 20 * ms, 30 * ms}, {"context", 50 * ms, 10 * ms}, {"decode", 60 * ms, 40 * ms},
    {"resize", 100 * ms, 2 * ms}, {"upload", 102 * ms, 8 * ms},  {"clear", 115 * ms, 1 * ms},
    {"swap", 120 * ms, 5 * ms},   {"clear", 130 * ms, 1 * ms},   {"swap", 135 * ms, 5 * ms},
};

TEST(StartRun, CountsFromTheClickOnRunToTheFrameSeen) {
    const StartRun run = startRun(aStart, 140 * ms, false);
    EXPECT_DOUBLE_EQ(run.total, 130);
    EXPECT_DOUBLE_EQ(run.video, 5);
    EXPECT_DOUBLE_EQ(run.window, 30);
    EXPECT_DOUBLE_EQ(run.context, 10);
    EXPECT_DOUBLE_EQ(run.decode, 40);
    EXPECT_DOUBLE_EQ(run.resize, 2);
    EXPECT_DOUBLE_EQ(run.upload, 8);
    // From the first clear after the click to the end of the first swap.
    EXPECT_DOUBLE_EQ(run.frame1, 10);
    EXPECT_DOUBLE_EQ(run.limit, 98);
    EXPECT_DOUBLE_EQ(run.other, 130 - 105);
    EXPECT_DOUBLE_EQ(run.ratio, 130.0 / 98);
}

TEST(StartRun, BehindABoxTheFirstFrameWaitsForTheUserAndCountsNothing) {
    const StartRun run = startRun(aStart, 140 * ms, true);
    EXPECT_DOUBLE_EQ(run.frame1, 0);
    EXPECT_DOUBLE_EQ(run.limit, 88);
}

TEST(FrameRate, CountsTheFramesWithinTheTimeAndTheWorstSecond) {
    constexpr long long s = 1'000'000'000;
    // Ten frames a second for three seconds, but only two in the second from 1.5 s on; one frame
    // before and one after the time measured.
    std::vector<long long> swaps = {-s};
    for (long long t = 0; t <= 3 * s; t += s / 10) {
        if (t <= 1'500'000'000 || t >= 2'400'000'000)
            swaps.push_back(t);
    }
    swaps.push_back(5 * s);
    const FrameRate rate = frameRate(swaps, 0, 3 * s);
    EXPECT_EQ(rate.frames, 23);
    EXPECT_DOUBLE_EQ(rate.perSecond, 22 / 3.0);
    // From 1.5 s to 2.5 s: 1.5 and 2.4.
    EXPECT_EQ(rate.worstSecond, 2);
}

TEST(AddedPackages, TakesOnlyThePackagesNewInTheSecondListInMegabytes) {
    const Added added =
        addedPackages({{"libc6", 12000}, {"base", 100}},
                      {{"libc6", 12000}, {"base", 100}, {"libsdl2", 1000}, {"libgl1", 500}});
    EXPECT_EQ(added.packages, 2);
    EXPECT_DOUBLE_EQ(added.megabytes, 1500 * 1024 / 1e6);
}

// Each run's rates first, then their medians: a run of 2 s weighs as one of 10 s; a run with no
// frame counts for everything but the CPU per frame.
TEST(Stats, SharesAreMediansOfEachRunsRates) {
    const Shares s = medianShares({
        {3.0, 1.0, 0.5, 300, 10},
        {0.4, 0.2, 0.2, 60, 2},
        {0.05, 0.01, 0.0, 0, 10},
    });
    EXPECT_EQ(s.runs, 3u);
    EXPECT_DOUBLE_EQ(s.cpuPerSecond, 0.2);
    EXPECT_DOUBLE_EQ(s.framesPerSecond, 30);
    EXPECT_DOUBLE_EQ(s.msPerFrame, 20.0 / 3);
    EXPECT_DOUBLE_EQ(s.mainPerSecond, 0.1);
    EXPECT_DOUBLE_EQ(s.serverPerSecond, 0.05);
    EXPECT_TRUE(s.framed);
    EXPECT_FALSE(medianShares({{0.05, 0.01, 0, 0, 10}}).framed);
}

} // namespace
