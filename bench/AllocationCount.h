#pragma once
// Heap allocations made by this process so far: the benchmarks replace the
// global operator new to count them, so a steady frame's allocations read off
// as the difference across it.
#include <cstdint>

namespace cueless::bench {

std::uint64_t allocationCount();

}  // namespace cueless::bench
