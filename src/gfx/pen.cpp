/*
 * Makes a solid pen once, and unmakes it so that it can be made again.
 */
#include "gfx/pen.h"

bool CPen::CreatePen(int nStyle, int nWidth, COLORREF color)
{
    if (m_bCreated || nStyle != PS_SOLID || nWidth < 0)
        return false;
    m_nWidth = nWidth;
    m_nPixel = PixelFromColor(color);
    m_bCreated = true;
    return true;
}

bool CPen::DeleteObject()
{
    if (!m_bCreated)
        return false;
    // Width and pixel go back to a fresh pen's zeros.
    m_bCreated = false;
    m_nWidth = 0;
    m_nPixel = 0;
    return true;
}
