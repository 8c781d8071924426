#pragma once

// Writes pictures as PNG files, for the picture tool and the icon.

#include <cstdint>
#include <string>

// Writes nWidth x nHeight pixels (row-major, top row first) to pszPath the
// safe way (safe_file.h): the path holds the old file or the whole new one,
// never a part. Pixels are 0x00RRGGBB, written as opaque RGB, or 0xAARRGGBB
// with bAlpha, written as RGBA. Returns false with *pError saying why (the
// path and the system's reason, or "out of memory") when the file cannot be
// written; nothing is thrown.
// With pNewPath the picture is a new file that replaces nothing: it takes
// pszPath if that is free when the file is finished, else the first free of
// PATH-2.EXT, PATH-3.EXT and so on, and *pNewPath tells which.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError,
              std::string* pNewPath = nullptr);
