// The PDF writer, on cairo: one page the picture's size, a point a pixel,
// black, with the strokes drawn on it far to near, round-capped, in their
// pens' widths and colours.

#include <cairo-pdf.h>
#include <cairo.h>

#include <new>
#include <string>

#include "gfx/stroke_list.h"
#include "io/vector_files.h"

namespace {

// The stream callback for cairo appends each chunk to the std::string passed as closure; a failed
// allocation is reported as CAIRO_STATUS_NO_MEMORY rather than as an exception.
cairo_status_t AppendToString(void* pClosure, const unsigned char* pData, unsigned int nLength)
{
    try {
        static_cast<std::string*>(pClosure)->append(reinterpret_cast<const char*>(pData), nLength);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

void DrawStrokes(cairo_t* cr, const CStrokeList& strokes)
{
    // The whole page is painted black before any stroke, so every stroke lies over black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, strokes.m_nWidth, strokes.m_nHeight);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // -1 stands for no pen yet, so the first stroke always sets the width and the colour.
    int nPen = -1;
    for (const CStroke& stroke : strokes.m_aStrokes) {
        if (stroke.m_nPen != nPen) {
            // The strokes of one pen are one path, stroked when the pen
            // changes: the order in which colours cover each other stays.
            if (nPen >= 0)
                cairo_stroke(cr);
            nPen = stroke.m_nPen;
            const CStrokePen& pen = strokes.m_aPens[static_cast<size_t>(nPen)];
            // Widths 0 and 1 both become a one-pixel line.
            cairo_set_line_width(cr, pen.m_nWidth > 1 ? pen.m_nWidth : 1);
            // The 0x00RRGGBB pixel is split into three channels scaled to 0..1; for example
            // 0xFF8000 gives 1, 0.502, 0.
            cairo_set_source_rgb(cr, ((pen.m_nPixel >> 16) & 0xFF) / 255.0, ((pen.m_nPixel >> 8) & 0xFF) / 255.0,
                                 (pen.m_nPixel & 0xFF) / 255.0);
        }
        // Adding 0.5 puts each end at its pixel's centre, where the rasteriser has it.
        cairo_move_to(cr, stroke.m_nX0 + 0.5, stroke.m_nY0 + 0.5);
        cairo_line_to(cr, stroke.m_nX1 + 0.5, stroke.m_nY1 + 0.5);
    }
    // Strokes the last pen's path; an empty list strokes nothing.
    if (nPen >= 0)
        cairo_stroke(cr);
}

} // namespace

bool FormatPdf(const CStrokeList& strokes, const char* pszView, std::string* pBytes, std::string* pError)
{
    if (strokes.m_nWidth < 1 || strokes.m_nHeight < 1) {
        *pError = "there is no picture to save yet";
        return false;
    }
    // The stream callback appends, so any old contents are dropped first.
    pBytes->clear();
    cairo_surface_t* pSurface =
        cairo_pdf_surface_create_for_stream(AppendToString, pBytes, strokes.m_nWidth, strokes.m_nHeight);
    cairo_pdf_surface_set_metadata(pSurface, CAIRO_PDF_METADATA_TITLE, "Vexlor");
    cairo_pdf_surface_set_metadata(pSurface, CAIRO_PDF_METADATA_CREATOR, "Vexlor");
    if (pszView != nullptr)
        cairo_pdf_surface_set_metadata(pSurface, CAIRO_PDF_METADATA_SUBJECT, pszView);
    cairo_t* cr = cairo_create(pSurface);
    DrawStrokes(cr, strokes);
    // The drawing's status is read before the context is destroyed. Finishing the surface writes
    // the rest of the PDF through the callback, and its status is consulted only when drawing
    // succeeded, so the first error is the one reported.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pSurface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(pSurface);
    cairo_surface_destroy(pSurface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *pError = cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool WritePdfFile(const char* pszPath, const CStrokeList& strokes, const char* pszView, std::string* pError,
                  std::string* pNewPath)
{
    // Running out of memory anywhere below is reported as an error rather than thrown.
    try {
        std::string strBytes, strWhy;
        if (!FormatPdf(strokes, pszView, &strBytes, &strWhy)) {
            *pError = std::string("cannot write ") + pszPath + ": " + strWhy;
            return false;
        }
        return WriteWholeFile(pszPath, strBytes, pError, pNewPath);
    } catch (const std::bad_alloc&) {
        *pError = std::string("cannot write ") + pszPath + ": out of memory";
        return false;
    }
}
