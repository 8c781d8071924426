#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// libpng reports its errors by longjmp; the message is kept for the caller.
struct CPngErrorSink
{
    char szMessage[256] = "";
};

void OnPngError(png_structp pPng, png_const_charp pszMessage)
{
    auto* pSink = static_cast<CPngErrorSink*>(png_get_error_ptr(pPng));
    std::snprintf(pSink->szMessage, sizeof pSink->szMessage, "%s", pszMessage);
    png_longjmp(pPng, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{}

// Encodes the rows into an open file; false with pSink filled on failure.
bool Encode(std::FILE* pFile, const std::vector<png_bytep>& rows, int nWidth, int nHeight, bool bAlpha,
            CPngErrorSink* pSink)
{
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, pSink, OnPngError, OnPngWarning);
    if (pPng == nullptr) {
        std::snprintf(pSink->szMessage, sizeof pSink->szMessage, "out of memory");
        return false;
    }
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr || setjmp(png_jmpbuf(pPng))) {
        if (pSink->szMessage[0] == '\0')
            std::snprintf(pSink->szMessage, sizeof pSink->szMessage, "out of memory");
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
        return false;
    }
    png_init_io(pPng, pFile);
    // Wire frames on black compress far better at the highest level, and
    // the pictures are small enough for its cost not to matter.
    png_set_compression_level(pPng, 9);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    png_write_image(pPng, const_cast<png_bytepp>(rows.data()));
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

} // namespace

bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError)
{
    // The pixels are turned into bytes in PNG's order, R G B (A), first.
    const int nChannels = bAlpha ? 4 : 3;
    std::vector<png_byte> bytes(static_cast<size_t>(nWidth) * nHeight * nChannels);
    std::vector<png_bytep> rows(static_cast<size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y) {
        png_bytep pRow = &bytes[static_cast<size_t>(y) * nWidth * nChannels];
        rows[y] = pRow;
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t nPixel = pPixels[static_cast<size_t>(y) * nWidth + x];
            png_bytep p = pRow + x * nChannels;
            p[0] = static_cast<png_byte>(nPixel >> 16);
            p[1] = static_cast<png_byte>(nPixel >> 8);
            p[2] = static_cast<png_byte>(nPixel);
            if (bAlpha)
                p[3] = static_cast<png_byte>(nPixel >> 24);
        }
    }

    std::FILE* pFile = std::fopen(pszPath, "wb");
    if (pFile == nullptr) {
        *pError = std::string("cannot write ") + pszPath + ": " + std::strerror(errno);
        return false;
    }
    CPngErrorSink sink;
    const bool bEncoded = Encode(pFile, rows, nWidth, nHeight, bAlpha, &sink);
    // A full disk often shows only when the last block is flushed.
    const bool bFlushed = std::fflush(pFile) == 0 && !std::ferror(pFile);
    const int nFlushErrno = errno;
    const bool bClosed = std::fclose(pFile) == 0;
    if (!bEncoded || !bFlushed || !bClosed) {
        const char* pszWhy = !bEncoded ? sink.szMessage : std::strerror(bFlushed ? errno : nFlushErrno);
        *pError = std::string("cannot write ") + pszPath + ": " + pszWhy;
        std::remove(pszPath);
        return false;
    }
    return true;
}
