#pragma once

#include <cstdint>
#include <functional>

namespace runtime {

// The run-time library's pseudo-random generator, one for the program.
namespace random {

// Reseeds from the clock: the time of day in milliseconds, UTC.
void randomize();
// A uniformly distributed integer from 0 to n - 1; n must be positive.
int below(int n);
void seed(std::uint64_t s);

// Tests make randomize() deterministic by replacing the clock; an empty
// function restores the real one.
void setClockForTesting(std::function<std::uint64_t()> clock);

} // namespace random
} // namespace runtime
