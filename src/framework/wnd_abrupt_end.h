#pragma once

// A backend that must end the program at once, with no return to the
// message loop (the connection to the display lost), first lets the
// program finish what must not be lost: the program names it here, the
// backend runs it just before it ends.

typedef void (*PFN_BEFORE_ABRUPT_END)();

// Names the work; null for none. The last one named counts.
void SetBeforeAbruptEnd(PFN_BEFORE_ABRUPT_END pfnBefore);
// Runs the work named, once: a second call does nothing.
void RunBeforeAbruptEnd();
