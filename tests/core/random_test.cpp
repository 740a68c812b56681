#include <gtest/gtest.h>

#include "core/random.h"
#include "tests/support/case_name.h"

TEST(Random, SequenceFromStateZero) {
    seedRandom(0);
    for (uint32_t expected : {38u, 7719u, 54006u, 2437u, 41623u})
        EXPECT_EQ(nextRandom(), expected);
}

// Seeds whose next step gives r = 0 and r = 65535: the state after the step is r << 16, so the
// seed is the step taken backwards (by the inverse of 214013 modulo 2^32).
static uint32_t seedGiving(uint32_t r) {
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) // Newton's iteration for the inverse of an odd number mod 2^32
        inverse *= 2u - 214013u * inverse;
    return ((r << 16) - 2531011u) * inverse;
}

// The steps whose new state is all ones, and all zeros, in the high half: no bit is masked off
// or shifted out.
TEST(Random, ResultsUseAllSixteenHighBits) {
    seedRandom(seedGiving(65535));
    EXPECT_EQ(nextRandom(), 65535u);
    seedRandom(seedGiving(0));
    EXPECT_EQ(nextRandom(), 0u);
}

struct RangeCase {
    const char* name;
    float a, b;
    uint32_t r;
    float expected;
};

const RangeCase rangeCases[] = {
    {"low_end", 100.0f, 200.0f, 0, 100.0f},
    {"high_end", 100.0f, 200.0f, 65535, 200.0f},
    {"low_end_across_zero", -3.5f, 7.25f, 0, -3.5f},
    {"high_end_across_zero", -3.5f, 7.25f, 65535, 7.25f},
};

class RandomRange : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, ReachesBothEnds) {
    seedRandom(seedGiving(GetParam().r));
    EXPECT_EQ(randomRange(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomRange, testing::ValuesIn(rangeCases), CaseName());

TEST(Random, RangeOfTheFirstStep) {
    seedRandom(0);
    EXPECT_EQ(randomRange(100.0f, 200.0f), 100.0579833984375f);
}
