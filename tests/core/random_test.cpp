#include <gtest/gtest.h>

#include "core/random.h"

TEST(Random, SequenceFromStateZero) {
    seedRandom(0);
    for (uint32_t expected : {38u, 7719u, 54006u, 2437u, 41623u})
        EXPECT_EQ(nextRandom(), expected);
}

TEST(Random, ResultsUseAllSixteenHighBits) {
    // The state whose next step is all ones in the high half: no bit is masked off.
    seedRandom(0);
    uint32_t highest = 0;
    for (int i = 0; i < 200000; ++i)
        highest = std::max(highest, nextRandom());
    EXPECT_GT(highest, 32767u);
    EXPECT_LE(highest, 65535u);
}

// Seeds whose next step gives r = 0 and r = 65535: the state after the step is r << 16, so the
// seed is the step taken backwards (by the inverse of 214013 modulo 2^32).
static uint32_t seedGiving(uint32_t r) {
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) // Newton's iteration for the inverse of an odd number mod 2^32
        inverse *= 2u - 214013u * inverse;
    return ((r << 16) - 2531011u) * inverse;
}

TEST(Random, RangeReachesBothEnds) {
    struct Case {
        float a, b;
        uint32_t r;
        float expected;
    };
    const Case cases[] = {
        {100.0f, 200.0f, 0, 100.0f},
        {100.0f, 200.0f, 65535, 200.0f},
        {-3.5f, 7.25f, 0, -3.5f},
        {-3.5f, 7.25f, 65535, 7.25f},
    };
    for (const Case& c : cases) {
        seedRandom(seedGiving(c.r));
        EXPECT_EQ(randomRange(c.a, c.b), c.expected) << c.r;
    }
}

TEST(Random, RangeOfTheFirstStep) {
    seedRandom(0);
    EXPECT_EQ(randomRange(100.0f, 200.0f), 100.0579833984375f);
}
