#pragma once

#include <cstddef>

// The test programs replace the global allocation functions with these
// counting ones. A probe watches the allocations made while it lives: how
// many, how many are still live, and it can make the k-th one fail with
// std::bad_alloc.
class CAllocProbe
{
public:
    // nFailAt: the 1-based number of the allocation to fail; 0 fails none.
    explicit CAllocProbe(long nFailAt = 0);
    ~CAllocProbe();
    CAllocProbe(const CAllocProbe&) = delete;
    CAllocProbe& operator=(const CAllocProbe&) = delete;

    long Allocations() const; // made since the probe started
    long LiveBlocks() const;  // obtained since the probe started, not yet freed
    bool Failed() const;      // the chosen allocation was reached and failed
};
