#pragma once

#include <cstdint>

namespace bench {

// Counts the allocations of the whole benchmark program: every global operator new (all its
// forms) adds one. Read it around the code under test; the counter is process-wide and atomic, so
// other threads' allocations count too (the benchmarks here run on one thread).
std::uint64_t allocationCount();

// The allocations made since construction.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace bench
