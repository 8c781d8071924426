#pragma once

// Our drawing layer: points, rectangles, colours, pens, bitmaps and device
// contexts, with the operations the viewer draws with. A bitmap is plain
// memory, so a memory device context draws with no display at all; the
// window's device context draws into the pixels the backend shows.
//
// Pixels are 32-bit 0x00RRGGBB, row-major, top row first. Colours arrive as
// COLORREF (red + green * 256 + blue * 65536) and are turned into pixels
// once, when a pen is made or a fill is asked for.
//
// One concept a header; this one gathers them for the files that draw.

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/dc.h"
#include "gfx/gdi_object.h"
#include "gfx/pen.h"
#include "gfx/point.h"
#include "gfx/rect.h"
