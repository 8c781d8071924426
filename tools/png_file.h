#pragma once

// Writes pictures as PNG files, for the picture tool and the icon.

#include <cstdint>
#include <string>

// Writes nWidth x nHeight pixels (row-major, top row first) to pszPath the
// safe way (safe_file.h): the path holds the old file or the whole new one,
// never a part. Pixels are 0x00RRGGBB, written as opaque RGB, or 0xAARRGGBB
// with bAlpha, written as RGBA. Returns false with *pError saying why (the
// path and the system's reason, or "out of memory") when the file cannot be
// written; nothing is thrown. When pszView is not null the picture carries
// it as the text chunk "Vexlor view", which reopens the view it shows.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError,
              const char* pszView = nullptr);
