#pragma once

// A solid pen: its width and its pixel.

#include <cstdint>

#include "gfx/color.h"
#include "gfx/gdi_object.h"

constexpr int PS_SOLID = 0;

class CPen : public CGdiObject
{
public:
    CPen() : CGdiObject(OBJ_PEN) {}

    // A solid pen. Width 0 or 1 draws one-pixel lines that leave out their
    // last pixel; a wider pen fills every pixel whose centre lies within
    // width / 2 of the segment between the two pixel centres (round ends).
    // Returns false, making nothing, for a style other than PS_SOLID, a
    // negative width or a pen that is made already.
    bool CreatePen(int nStyle, int nWidth, COLORREF color);
    // A deleted pen can be made again. A DC that still holds it draws no
    // lines with it until another pen is selected.
    bool DeleteObject();

    bool IsCreated() const { return m_bCreated; }
    int Width() const { return m_nWidth; }
    uint32_t Pixel() const { return m_nPixel; }

private:
    bool m_bCreated = false;
    int m_nWidth = 0;
    uint32_t m_nPixel = 0;
};
