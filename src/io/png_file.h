#pragma once

// Writes pictures as PNG files, for the picture tool and the icon.

#include <cstdint>
#include <string>

#include "gfx/pixel_count.h"

// Writes nWidth x nHeight pixels (row-major, top row first) to pszPath the
// safe way (safe_file.h): the path holds the old file or the whole new one,
// never a part. Pixels are 0x00RRGGBB, written as opaque RGB, or 0xAARRGGBB
// with bAlpha, written as RGBA. Returns false with *pError saying why (the
// path and the system's reason, or "out of memory") when the file cannot be
// written; nothing is thrown. When pszView is not null the picture carries
// it as the text chunk "Vexlor view", which reopens the view it shows.
// With pNewPath the picture is a new file that replaces nothing: it takes
// pszPath if that is free when the file is finished, else the first free of
// PATH-2.EXT, PATH-3.EXT and so on, and *pNewPath tells which.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError,
              const char* pszView = nullptr, std::string* pNewPath = nullptr);

// Whether an nWidth x nHeight picture can be written on this machine: each
// side at least 1, and its rows (3 or 4 bytes a pixel) countable in memory.
// False with *pError naming the path and the size when it cannot; both PNG
// writers ask this first.
inline bool PngSizeFits(const char* pszPath, int nWidth, int nHeight, bool bAlpha, std::string* pError)
{
    if (CountPixels(nWidth, nHeight, bAlpha ? 4 : 3) != 0)
        return true;
    *pError = std::string("cannot write ") + pszPath + ": a picture of " + std::to_string(nWidth) + "x" +
              std::to_string(nHeight) + " pixels is " +
              (nWidth < 1 || nHeight < 1 ? "empty" : "too large for this machine");
    return false;
}
