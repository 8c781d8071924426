#pragma once

// Writes pictures as PNG files, for the picture tool and the icon.

#include <cstdint>
#include <string>

// Writes nWidth x nHeight pixels (row-major, top row first) to pszPath.
// Pixels are 0x00RRGGBB, written as opaque RGB, or 0xAARRGGBB with bAlpha,
// written as RGBA. Returns false with *pError saying why (the path and the
// system's reason) when the file cannot be written.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError);
