#pragma once

// One frame of the viewer: the off-screen bitmap cleared to black, the
// catalogue's current figure drawn into it (which turns the camera's
// orientation by one step) and the bitmap copied to the pixels of the
// window's device context. The frame is composed off screen and the window
// shows its pixels only once the frame is done, so no partly drawn frame is
// ever seen. The viewer's timer runs it; the benchmarks, the tools and the
// tests run the same function.
//
// Its cost follows the figure rather than the screen: the clear blacks only
// what the last frame drew, the copy moves only the rows' spans that differ
// between the two frames, and the window is told only the bounds of those
// (the bitmaps keep each row's drawn span). The clear, the lines and the
// copy are done band by band on the frame's threads (render/band_pool.h),
// each band drawing only the segments binned to it (render/edge_bins.h)
// and copied while its rows are still in the cache; the pixels are those
// of the plain full frame on one thread.

class CBitmap;
class CDC;
class CFigure;
class CFigureList;
struct CRect;

// pWindowDC may be null (no window pixels to copy to); pFigures may be null
// for a frame with nothing drawn, the clear and the copy alone. rcClient is
// the client area, from (0, 0), and the size of bitmap.
void DrawFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigureList* pFigures);

// The same frame for one figure held outside the catalogue (a figure of
// the uniform family); pFigure may be null for a frame with nothing drawn.
void DrawFigureFrame(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigure* pFigure);
