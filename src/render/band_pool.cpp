#include "render/band_pool.h"

#include <algorithm>

// A web page built without shared memory has no threads; every other build
// does, and a machine with one core still draws on one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VEXLOR_NO_THREADS 1
#endif

#ifndef VEXLOR_NO_THREADS
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#endif

#ifdef VEXLOR_NO_THREADS

struct CBandPool::CShared
{};

CBandPool::CBandPool() : m_nThreads(1)
{}

CBandPool::~CBandPool() = default;

void CBandPool::SetThreads(int /*nThreads*/)
{}

void CBandPool::Run(PFNBAND pfnBand, void* pContext, int nBands)
{
    nBands = nBands < 1 ? 1 : nBands;
    for (int nBand = 0; nBand < nBands; ++nBand)
        pfnBand(pContext, nBand, nBands, 0);
}

int CBandPool::DefaultThreads()
{
    return 1;
}

void CBandPool::StopHelpers()
{}

#else

// A job is handed out by bumping the generation; every thread that sees it
// takes bands by counting m_nNextBand up until none is left, and the last
// helper to finish wakes the caller.
struct CBandPool::CShared
{
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvDone;
    uint64_t m_nGeneration = 0;
    int m_nPending = 0;
    bool m_bStop = false;
    PFNBAND m_pfnBand = nullptr;
    void* m_pContext = nullptr;
    int m_nBands = 1;
    std::atomic<int> m_nNextBand{0};
    std::vector<std::thread> m_helpers;

    // Draws bands of the current job until every band is taken.
    void TakeBands(PFNBAND pfnBand, void* pContext, int nBands, int nThread)
    {
        for (int nBand = m_nNextBand.fetch_add(1, std::memory_order_relaxed); nBand < nBands;
             nBand = m_nNextBand.fetch_add(1, std::memory_order_relaxed))
            pfnBand(pContext, nBand, nBands, nThread);
    }

    // nSeen: the generation when the helper was started, whose job (if any)
    // is done already.
    void Serve(int nThread, uint64_t nSeen)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cvWork.wait(lock, [&] { return m_bStop || m_nGeneration != nSeen; });
            if (m_bStop)
                return;
            nSeen = m_nGeneration;
            const PFNBAND pfnBand = m_pfnBand;
            void* const pContext = m_pContext;
            const int nBands = m_nBands;
            lock.unlock();
            TakeBands(pfnBand, pContext, nBands, nThread);
            lock.lock();
            if (--m_nPending == 0)
                m_cvDone.notify_one();
        }
    }
};

CBandPool::CBandPool() : m_pShared(new CShared), m_nThreads(1)
{}

CBandPool::~CBandPool()
{
    StopHelpers();
}

void CBandPool::StopHelpers()
{
    {
        std::lock_guard<std::mutex> lock(m_pShared->m_mutex);
        m_pShared->m_bStop = true;
    }
    m_pShared->m_cvWork.notify_all();
    for (std::thread& helper : m_pShared->m_helpers)
        helper.join();
    m_pShared->m_helpers.clear();
    m_pShared->m_bStop = false;
    m_nThreads = 1;
}

void CBandPool::SetThreads(int nThreads)
{
    StopHelpers();
    nThreads = std::max(1, std::min(nThreads, kMaxThreads));
    try {
        m_pShared->m_helpers.reserve(static_cast<size_t>(nThreads - 1));
        for (int nThread = 1; nThread < nThreads; ++nThread) {
            CShared* pShared = m_pShared.get();
            const uint64_t nGeneration = m_pShared->m_nGeneration;
            m_pShared->m_helpers.emplace_back(
                [pShared, nThread, nGeneration] { pShared->Serve(nThread, nGeneration); });
            m_nThreads = nThread + 1;
        }
    } catch (const std::exception&) {
        // Out of memory or threads: draw with those that started.
    }
}

void CBandPool::Run(PFNBAND pfnBand, void* pContext, int nBands)
{
    nBands = std::max(1, nBands);
    if (nBands == 1 || m_nThreads == 1) {
        for (int nBand = 0; nBand < nBands; ++nBand)
            pfnBand(pContext, nBand, nBands, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pShared->m_mutex);
        m_pShared->m_pfnBand = pfnBand;
        m_pShared->m_pContext = pContext;
        m_pShared->m_nBands = nBands;
        m_pShared->m_nNextBand.store(0, std::memory_order_relaxed);
        m_pShared->m_nPending = m_nThreads - 1;
        ++m_pShared->m_nGeneration;
    }
    m_pShared->m_cvWork.notify_all();
    m_pShared->TakeBands(pfnBand, pContext, nBands, 0);
    std::unique_lock<std::mutex> lock(m_pShared->m_mutex);
    m_pShared->m_cvDone.wait(lock, [&] { return m_pShared->m_nPending == 0; });
}

int CBandPool::DefaultThreads()
{
    const unsigned nCores = std::thread::hardware_concurrency();
    return nCores == 0 ? 1 : static_cast<int>(std::min<unsigned>(nCores, kMaxThreads));
}

#endif

CBandPool& theFrameBands()
{
    static CBandPool pool;
    static const bool bStarted = (pool.SetThreads(CBandPool::DefaultThreads()), true);
    (void)bStarted;
    return pool;
}
