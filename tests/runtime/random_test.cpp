/*
 * Checks the shared generator through its clock hook and its explicit seed: equal clocks must
 * repeat a sequence, and bounded draws must stay in range and spread evenly.
 */
#include "runtime/random.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Random, SameClockGivesTheSameDraws)
{
    auto draws = [](std::uint64_t clock) {
        runtime::random::setClockForTesting([clock] { return clock; });
        runtime::random::randomize();
        std::vector<int> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(runtime::random::below(1924));
        return v;
    };
    EXPECT_EQ(draws(12345), draws(12345));
    EXPECT_NE(draws(12345), draws(12346));
    // The clock set above would otherwise stay in force for the tests that run later.
    runtime::random::setClockForTesting({});
}

TEST(Random, BelowIsInRangeAndRoughlyUniform)
{
    runtime::random::seed(99);
    std::array<int, 7> counts {};
    constexpr int kDraws = 70000;
    for (int i = 0; i < kDraws; ++i) {
        const int r = runtime::random::below(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++counts[r];
    }
    // 70000 draws over 7 values make 10000 each, with 1000 allowed either way.
    for (int c : counts)
        EXPECT_NEAR(c, kDraws / 7, kDraws / 7 / 10);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(runtime::random::below(1), 0);
}

} // namespace
