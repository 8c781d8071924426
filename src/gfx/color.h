#pragma once

// Colours and pixels. Pixels are 32-bit 0x00RRGGBB; colours arrive as
// COLORREF (red + green * 256 + blue * 65536) and are turned into pixels
// once, when a pen is made or a fill is asked for.

#include <cstdint>

typedef uint32_t COLORREF;
typedef uint32_t DWORD;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

// The pixel value of a colour: 0x00RRGGBB.
constexpr uint32_t PixelFromColor(COLORREF c)
{
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
