#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/frame_clock.h"
#include "platform/recording/recording.h"
#include "tests/support/case_name.h"

namespace {

class FrameClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetRecording();
        frameClock = {};
    }
};

constexpr int64_t p24 = int64_t{1} << 24;
constexpr int64_t p40 = int64_t{1} << 40;

TEST_F(FrameClockTest, StartTakesFrequencyAndReadingAsFloats) {
    recordingClock.frequency = 3'579'545;
    scriptReadings({p24 + 1});
    clockStart();
    EXPECT_EQ(frameClock.frequency, 3'579'545.0f);
    EXPECT_EQ(frameClock.lastReading, static_cast<float>(p24));
}

// Readings are rounded to floats before they are subtracted: readings that round alike give 0,
// and above 2^39 time moves in steps of 2^17 ticks.
struct TickCase {
    const char* name;
    int64_t first, second;
    float dt;
};

const TickCase tickCases[] = {
    {"one_second", 0, 10'000'000, 1.0f},
    {"one_frame", 0, 166'667, 0.0166667f},
    {"rounded_alike_above_2_24", p24, p24 + 1, 0.0f},
    {"rounded_alike_above_2_40", p40, p40 + 65'535, 0.0f},
    {"one_step_above_2_40", p40, p40 + 65'537, 0.0131072f},
    {"one_step_from_a_rounded_reading", p40 + 65'535, p40 + 131'073, 0.0131072f},
};

struct Tick : FrameClockTest, testing::WithParamInterface<TickCase> {};

TEST_P(Tick, GivesSecondsBetweenRoundedReadings) {
    scriptReadings({GetParam().first, GetParam().second});
    clockStart();
    EXPECT_EQ(clockTick(), GetParam().dt);
    EXPECT_EQ(frameClock.lastReading, static_cast<float>(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(FrameClock, Tick, testing::ValuesIn(tickCases), CaseName());

// Each tick moves lastReading to the very rounded reading it used, so rounding never loses time:
// over a run, the seconds add up to the rounded span.
TEST_F(FrameClockTest, TicksOfARunAddUpToTheRoundedSpan) {
    const int64_t first = (int64_t{1} << 39) + 12'345;
    std::vector<int64_t> readings{first};
    for (int i = 0; i < 600; ++i)
        readings.push_back(readings.back() + 166'667 + (i % 7) * 9'001);
    for (int64_t reading : readings)
        scriptReadings({reading});

    clockStart();
    double sum = 0.0;
    for (size_t i = 1; i < readings.size(); ++i) {
        sum += clockTick();
    }
    const double span = (static_cast<double>(static_cast<float>(readings.back())) -
                         static_cast<double>(static_cast<float>(first))) /
                        10'000'000.0;
    EXPECT_NEAR(sum, span, span * 1e-6);
}

} // namespace
