#include "alloc_probe.h"
#include "asan_detect.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

// Kept out of the optimiser's sight so that the calls below really happen.
std::size_t Opaque(std::size_t n)
{
    volatile std::size_t v = n;
    return v;
}

// Hides where a block came from, so that the compiler neither drops a
// new/delete pair nor objects to a deliberate mismatch.
void* Launder(void* p)
{
    void* volatile v = p;
    return v;
}

bool NewThrowsBadAlloc(std::size_t nBytes)
{
    try {
        void* p = ::operator new(Opaque(nBytes));
        ::operator delete(p);
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

} // namespace

TEST(AllocProbe, CountsOnlyItsOwnBlocks)
{
    void* pBefore = Launder(::operator new(Opaque(4)));
    {
        CAllocProbe probe;
        void* pA = Launder(::operator new(Opaque(4)));
        void* pB = Launder(::operator new[](Opaque(12)));
        ::operator delete(pBefore);
        EXPECT_EQ(probe.Allocations(), 2);
        EXPECT_EQ(probe.LiveBlocks(), 2);
        ::operator delete(pA);
        ::operator delete[](pB);
        EXPECT_EQ(probe.Allocations(), 2);
        EXPECT_EQ(probe.LiveBlocks(), 0);
        EXPECT_FALSE(probe.Failed());
    }
}

TEST(AllocProbe, FailsTheChosenAllocationOnly)
{
    CAllocProbe probe(2);
    void* pFirst = Launder(::operator new(Opaque(4)));
    EXPECT_FALSE(probe.Failed());
    EXPECT_EQ(::operator new(Opaque(4), std::nothrow), nullptr);
    EXPECT_TRUE(probe.Failed());
    void* pThird = Launder(::operator new(Opaque(4)));
    EXPECT_EQ(probe.Allocations(), 3);
    EXPECT_EQ(probe.LiveBlocks(), 2);
    ::operator delete(pFirst);
    ::operator delete(pThird);
    EXPECT_EQ(probe.LiveBlocks(), 0);
}

// The block header is added to the request; near the top of the address
// space that sum would wrap round to a tiny block handed out as a huge one.
TEST(AllocProbe, RequestsThatCannotCarryTheHeaderFail)
{
    const std::size_t aBytes[] = {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - (alignof(std::max_align_t) - 1)};
    for (std::size_t nBytes : aBytes) {
        SCOPED_TRACE(nBytes);
        EXPECT_TRUE(NewThrowsBadAlloc(nBytes));
        EXPECT_EQ(::operator new(Opaque(nBytes), std::nothrow), nullptr);
        EXPECT_EQ(::operator new[](Opaque(nBytes), std::nothrow), nullptr);
    }
}

TEST(AllocProbeDeathTest, ArrayBlockGivenToSingleDeleteAborts)
{
    EXPECT_DEATH({ ::operator delete(Launder(new int[2])); }, "given back through the single form of delete");
}

TEST(AllocProbeDeathTest, SingleBlockGivenToArrayDeleteAborts)
{
    EXPECT_DEATH({ ::operator delete[](Launder(new int(2))); }, "given back through the array form of delete");
}

#ifdef VEXLOR_ASAN
// The header must not widen the block as AddressSanitizer sees it: a write
// just before the block is reported, as it would be without the probe.
TEST(AllocProbeDeathTest, WriteJustBeforeABlockIsReported)
{
    EXPECT_DEATH(
        {
            auto* p = static_cast<char*>(Launder(new char[8]));
            *static_cast<volatile char*>(Launder(p - 1)) = 0;
            delete[] p;
        },
        "use-after-poison");
}
#endif
