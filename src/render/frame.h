#pragma once

// One frame of the viewer: a memory device context around the off-screen
// bitmap, cleared to black, the catalogue's current figure drawn into it
// (which turns the camera's orientation by one step), the bitmap copied to
// the window's device context in one block, the memory device context
// deleted. The frame is composed off screen so that no partly drawn frame
// is ever seen. The viewer's timer runs it; the benchmarks, the tools and
// the tests run the same function.

class CBitmap;
class CDC;
class CFigureList;
struct CRect;

// pWindowDC may be null (no window pixels to copy to); pFigures may be null
// for a frame with nothing drawn, the clear and the copy alone. rcClient is
// the client area, from (0, 0), and the size of bitmap.
void DrawFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigureList* pFigures);
