#include "alloc_probe.h"
#include "asan_detect.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#ifdef VEXLOR_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Every block carries a small header naming the probe that watched it being
// obtained (0 for none) and whether it came from the array form, so that a
// probe counts only its own blocks and a block given back through the other
// form is caught. Under AddressSanitizer the header stays poisoned while the
// block is out, so a write just before the block is still reported.
namespace {

enum class EForm : long
{
    Single = 0x5eed,
    Array = 0xa55a
};

struct SHeader
{
    long nWatcher;
    EForm eForm;
};

struct SState
{
    long nProbe = 0; // the watching probe, 0 when none is active
    bool bActive = false;
    long nFailAt = 0;
    long nAllocations = 0;
    long nLive = 0;
    bool bFailed = false;
};

SState g_state;
long g_nProbes = 0;

constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(SHeader) <= kHeader, "the header must fit before the block");

void Poison(void* p)
{
#ifdef VEXLOR_ASAN
    ASAN_POISON_MEMORY_REGION(p, kHeader);
#else
    (void)p;
#endif
}

void Unpoison(void* p)
{
#ifdef VEXLOR_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, kHeader);
#else
    (void)p;
#endif
}

void* Obtain(std::size_t nBytes, EForm eForm)
{
    // A request this close to the top of the address space cannot be met,
    // and adding the header to it would wrap round to a tiny block.
    if (nBytes > SIZE_MAX - kHeader)
        return nullptr;
    long nWatcher = 0;
    if (g_state.bActive) {
        ++g_state.nAllocations;
        if (g_state.nAllocations == g_state.nFailAt) {
            g_state.bFailed = true;
            return nullptr;
        }
        nWatcher = g_state.nProbe;
    }
    auto* p = static_cast<unsigned char*>(std::malloc(nBytes + kHeader));
    if (!p)
        return nullptr;
    *reinterpret_cast<SHeader*>(p) = SHeader{nWatcher, eForm};
    Poison(p);
    if (nWatcher)
        ++g_state.nLive;
    return p + kHeader;
}

void Give(void* pBlock, EForm eForm)
{
    if (!pBlock)
        return;
    auto* p = static_cast<unsigned char*>(pBlock) - kHeader;
    Unpoison(p);
    const SHeader header = *reinterpret_cast<SHeader*>(p);
    if (header.eForm != eForm) {
        std::fprintf(stderr, "alloc_probe: block %p given back through the %s form of delete\n", pBlock,
                     eForm == EForm::Array ? "array" : "single");
        std::abort();
    }
    if (g_state.bActive && header.nWatcher == g_state.nProbe)
        --g_state.nLive;
    std::free(p);
}

void* ObtainOrThrow(std::size_t nBytes, EForm eForm)
{
    void* p = Obtain(nBytes, eForm);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

CAllocProbe::CAllocProbe(long nFailAt)
{
    g_state = SState{};
    g_state.nProbe = ++g_nProbes;
    g_state.nFailAt = nFailAt;
    g_state.bActive = true;
}

CAllocProbe::~CAllocProbe()
{
    g_state.bActive = false;
}

long CAllocProbe::Allocations() const
{
    return g_state.nAllocations;
}
long CAllocProbe::LiveBlocks() const
{
    return g_state.nLive;
}
bool CAllocProbe::Failed() const
{
    return g_state.bFailed;
}

void* operator new(std::size_t n)
{
    return ObtainOrThrow(n, EForm::Single);
}
void* operator new[](std::size_t n)
{
    return ObtainOrThrow(n, EForm::Array);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return Obtain(n, EForm::Single);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return Obtain(n, EForm::Array);
}
void operator delete(void* p) noexcept
{
    Give(p, EForm::Single);
}
void operator delete[](void* p) noexcept
{
    Give(p, EForm::Array);
}
void operator delete(void* p, std::size_t) noexcept
{
    Give(p, EForm::Single);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Give(p, EForm::Array);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Give(p, EForm::Single);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Give(p, EForm::Array);
}
