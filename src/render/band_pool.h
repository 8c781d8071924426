#pragma once

// A few threads, started once, that draw the horizontal bands of a frame
// together: every band runs the same job with its own number, each thread
// (the caller's among them) taking the next band not yet taken until none
// is left, and Run returns when every band is done. Where the build has no
// threads (a web page without shared memory) or the machine has one core,
// the calling thread draws every band: the frame is the same either way,
// only its speed differs.

#include <memory>

class CBandPool
{
public:
    // Draws band nBand of nBands on the pool's thread nThread (0 the
    // caller's, below Threads()), which no other band runs on at the same
    // time: a place for what each thread gathers. Must not throw.
    typedef void (*PFNBAND)(void* pContext, int nBand, int nBands, int nThread);

    static constexpr int kMaxThreads = 8;

    CBandPool();
    ~CBandPool();
    CBandPool(const CBandPool&) = delete;
    CBandPool& operator=(const CBandPool&) = delete;

    // How many threads draw, the caller's included: at least one.
    int Threads() const { return m_nThreads; }
    // Stops the helper threads and starts nThreads - 1 new ones, nThreads
    // taken within 1 and kMaxThreads. Fewer start when threads cannot be
    // had (a build without them, or the system refusing one); Threads()
    // says how many run. Not for use while Run runs.
    void SetThreads(int nThreads);

    // Runs pfnBand for the bands 0 to nBands - 1 (at least one), spread
    // over the threads; returns when all are done. Allocates nothing and
    // starts no thread.
    void Run(PFNBAND pfnBand, void* pContext, int nBands);

    // The number of threads a frame uses by default: one per core, within
    // kMaxThreads; one in a build without threads.
    static int DefaultThreads();

private:
    struct CShared;
    void StopHelpers();

    std::unique_ptr<CShared> m_pShared;
    int m_nThreads;
};

// The pool the frame function draws with, started with DefaultThreads()
// threads the first time it is asked for.
CBandPool& theFrameBands();
