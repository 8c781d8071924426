#pragma once

// The drawing part of a frame split into horizontal bands, shared out to
// the threads of a band pool: the figure's draw list is first binned by
// band (render/edge_bins.h) on the calling thread; then each band blacks
// its rows of the frame's rectangle, draws the edges binned to it, in the
// list's order, clipped to its rows, and copies its rows to the window.
// Every pixel ends as the same steps drawn on one thread leave it, since a
// pixel belongs to one band and gets that band's writes in the list's
// order, and an edge left out of a band writes no pixel of it.

class CBandPool;
class CBitmap;
class CDC;
class CFigure;
struct CRect;
struct CStrokeList;

// How many bands a frame of nWidth x nHeight pixels is drawn in on
// nThreads threads: bands of about a megabyte, at least one per thread,
// none without a row.
int BandsFor(int nWidth, int nHeight, int nThreads);

// Sets the frame's room aside for figures of up to nEdges edges: drawing
// any of them then allocates nothing once a frame of the same size has
// been drawn.
void SetFrameRoomAside(int nEdges);

// Blacks rcClear of bitmap and, when pFigure is not null, draws its draw
// list as it stands; then, when pWindowPixels is not null, copies bitmap
// to them from (0, 0), as one block transfer would. nLastPenKey gets the
// key of the table pen the list ended with, as CFigure::DrawList leaves
// it; it is untouched when pFigure is null.
void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey,
                 CBitmap* pWindowPixels);

// What a band may do besides, after its lines and before its copy, with a
// device context on bitmap limited to the band's rows (a stereo frame puts
// the eyes' pictures together there, while the rows are in the cache).
typedef void (*PFN_BAND_EXTRA)(void* pContext, CDC& bandDC);

// DrawInBands with pfnExtra run in every band; pfnExtra null is DrawInBands.
void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey,
                 CBitmap* pWindowPixels, PFN_BAND_EXTRA pfnExtra, void* pExtraContext);

// The segments the last frame drew, as strokes in draw order with their
// pens (gfx/stroke_list.h): what the vector pictures of the picture on the
// screen are written from. Empty when the last frame drew no figure.
void TakeFrameStrokes(CStrokeList* pStrokes);
