#include "runtime/random.h"

#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

namespace {

std::uint64_t millisecondsOfDay(const SYSTEMTIME& t)
{
    return ((std::uint64_t(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
}

std::vector<int> draws()
{
    std::vector<int> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(runtime::random::below(1 << 30));
    return out;
}

// The seed is the time of day in milliseconds in UTC, not in the local
// time zone (the test script runs Wine in Central European time).
TEST(RandomWin32, TheClockIsTheTimeOfDayInMillisecondsUtc)
{
    runtime::random::setClockForTesting({});
    for (int attempt = 0; attempt < 5; ++attempt) {
        SYSTEMTIME t;
        ::GetSystemTime(&t);
        const std::uint64_t before = millisecondsOfDay(t);
        runtime::random::randomize();
        const std::vector<int> got = draws();
        ::GetSystemTime(&t);
        const std::uint64_t after = millisecondsOfDay(t);
        if (after < before)
            continue; // midnight in between
        for (std::uint64_t s = before; s <= after; ++s) {
            runtime::random::seed(s);
            if (draws() == got)
                return;
        }
        ADD_FAILURE() << "no seed from " << before << " to " << after << " gives the draws";
        return;
    }
}

} // namespace
