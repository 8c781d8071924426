#pragma once

// Checks of the invariants the code relies on, kept in every build: a slot
// or key in range, a pen key inside the table, a band inside its bitmap,
// one catalogue at a time, a window closed by the backend that made it.
// A broken invariant is a fault of the program, not of its input; going on
// would draw with a pen that does not exist or write outside a bitmap, so
// the program stops at once and says where and what. Each check costs a
// comparison or two: they stand at entry points that run once per call or
// per frame, never inside a loop over pixels or vertices. Checks that cost
// a frame's time are for debug builds and use assert.
//
// This room needs nothing and every room may include it.

#include <cstdio>
#include <cstdlib>

// Says on stderr which check failed, where and why, and aborts (a core
// dump and a debugger's stop, and death tests can see it).
[[noreturn]] inline void VerifyFailed(const char* pszFile, int nLine, const char* pszCondition, const char* pszMessage)
{
    std::fprintf(stderr, "internal error at %s:%d: %s (failed: %s)\n", pszFile, nLine, pszMessage, pszCondition);
    std::fflush(stderr);
    std::abort();
}

// VEXLOR_VERIFY(cond, "what must hold"): stops the program when cond is
// false, in every build.
#define VEXLOR_VERIFY(cond, message) ((cond) ? static_cast<void>(0) : VerifyFailed(__FILE__, __LINE__, #cond, message))
