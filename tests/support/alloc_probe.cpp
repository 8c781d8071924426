#include "alloc_probe.h"

#include <cstdlib>
#include <new>

// Every block carries a small header naming the probe that watched it being
// obtained (0 for none), so that a probe counts only its own blocks.
namespace {

struct SState
{
    long nProbe = 0;        // the watching probe, 0 when none is active
    bool bActive = false;
    long nFailAt = 0;
    long nAllocations = 0;
    long nLive = 0;
    bool bFailed = false;
};

SState g_state;
long g_nProbes = 0;

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Obtain(std::size_t nBytes)
{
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
    *reinterpret_cast<long*>(p) = nWatcher;
    if (nWatcher)
        ++g_state.nLive;
    return p + kHeader;
}

void Give(void* pBlock)
{
    if (!pBlock)
        return;
    auto* p = static_cast<unsigned char*>(pBlock) - kHeader;
    if (g_state.bActive && *reinterpret_cast<long*>(p) == g_state.nProbe)
        --g_state.nLive;
    std::free(p);
}

void* ObtainOrThrow(std::size_t nBytes)
{
    void* p = Obtain(nBytes);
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

long CAllocProbe::Allocations() const { return g_state.nAllocations; }
long CAllocProbe::LiveBlocks() const { return g_state.nLive; }
bool CAllocProbe::Failed() const { return g_state.bFailed; }

void* operator new(std::size_t n) { return ObtainOrThrow(n); }
void* operator new[](std::size_t n) { return ObtainOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Obtain(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Obtain(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
