/*
 * Holds the work to run before an abrupt end and runs it once.
 */
#include "framework/wnd_abrupt_end.h"

namespace {

PFN_BEFORE_ABRUPT_END theBeforeAbruptEnd = nullptr;

} // namespace

void SetBeforeAbruptEnd(PFN_BEFORE_ABRUPT_END pfnBefore)
{
    theBeforeAbruptEnd = pfnBefore;
}

void RunBeforeAbruptEnd()
{
    const PFN_BEFORE_ABRUPT_END pfnBefore = theBeforeAbruptEnd;
    // Cleared before the call, so a run from inside the work does nothing.
    theBeforeAbruptEnd = nullptr;
    if (pfnBefore != nullptr)
        pfnBefore();
}
