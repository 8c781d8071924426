#pragma once

// The drawing part of a frame split into horizontal bands, shared out to
// the threads of a band pool: each band blacks its rows of the frame's
// rectangle, draws every edge of the figure's draw list, in order, clipped
// to its rows, and copies its rows to the window. Every pixel ends as the
// same steps drawn on one thread leave it, since a pixel belongs to one
// band and gets that band's writes in the list's order.

class CBandPool;
class CBitmap;
class CFigure;
struct CRect;

// How many bands a frame of nWidth x nHeight pixels is drawn in on
// nThreads threads: bands of about a megabyte, at least one per thread,
// none without a row; and, for a figure of nEdges edges, no more than keep
// the walks of its draw list (one per band) within a budget.
int BandsFor(int nWidth, int nHeight, int nThreads, int nEdges = 0);

// Blacks rcClear of bitmap and, when pFigure is not null, draws its draw
// list as it stands; then, when pWindowPixels is not null, copies bitmap
// to them from (0, 0), as one block transfer would. nLastPenKey gets the
// key of the table pen the list ended with, as CFigure::DrawList leaves
// it; it is untouched when pFigure is null.
void DrawInBands(CBandPool& pool, CBitmap& bitmap, const CRect& rcClear, const CFigure* pFigure, int& nLastPenKey,
                 CBitmap* pWindowPixels);
