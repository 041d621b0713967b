#include "runtime/random.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

namespace runtime::random {
namespace {

std::uint64_t state = 0;
std::function<std::uint64_t()> testClock;

std::uint64_t millisecondsOfDayUtc()
{
#ifdef _WIN32
    SYSTEMTIME t;
    ::GetSystemTime(&t);
    return ((std::uint64_t(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
#else
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return std::uint64_t(now % (24LL * 60 * 60 * 1000));
#endif
}

// splitmix64: small, fast and well mixed even from neighbouring seeds.
std::uint64_t next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void randomize()
{
    seed(testClock ? testClock() : millisecondsOfDayUtc());
}

void seed(std::uint64_t s)
{
    state = s;
}

int below(int n)
{
    // Lemire's method without bias: reject the few values that would favour
    // the low results.
    const auto range = std::uint32_t(n);
    const std::uint32_t limit = std::uint32_t(0u - range) % range;
    for (;;) {
        const std::uint64_t m = (next() >> 32) * range;
        if (std::uint32_t(m) >= limit)
            return int(m >> 32);
    }
}

void setClockForTesting(std::function<std::uint64_t()> clock)
{
    testClock = std::move(clock);
}

} // namespace runtime::random
