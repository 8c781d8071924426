#pragma once

#include <cstdint>

// The application icon, drawn by code: a white disc 26 pixels across on a
// transparent 32 x 32 square, and a white disc with a black rim filling a
// 16 x 16 square, transparent in the corners. Pixels are 0xAARRGGBB.
class CViewerIcon
{
public:
    uint32_t m_aLarge[32 * 32];
    uint32_t m_aSmall[16 * 16];

    CViewerIcon();
};
