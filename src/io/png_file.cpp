#include "io/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "io/safe_file.h"

namespace {

// The keyword the viewer's reader looks for (app/picture_view.h).
const char kPngViewKeyword[] = "Vexlor view";

// What went wrong while encoding: libpng reports its errors by longjmp,
// so the reason is kept here for the caller.
struct CPngErrorSink
{
    CSafeFile* pFile = nullptr;
    bool bOutOfMemory = false;
    int nWriteErrno = 0; // the system's reason for a failed write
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

// libpng's and zlib's memory comes from the program's own allocator, so
// that running out of it there is seen and told as what it is.
png_voidp OnPngAlloc(png_structp pPng, png_alloc_size_t nBytes)
{
    void* p = ::operator new(nBytes, std::nothrow);
    if (p == nullptr)
        static_cast<CPngErrorSink*>(png_get_mem_ptr(pPng))->bOutOfMemory = true;
    return p;
}

void OnPngFree(png_structp, png_voidp p)
{
    ::operator delete(p);
}

// Writes through the file's stream; a short write keeps the system's
// reason, which the encoder's own message would hide.
void OnPngWrite(png_structp pPng, png_bytep pData, png_size_t nBytes)
{
    auto* pSink = static_cast<CPngErrorSink*>(png_get_io_ptr(pPng));
    if (std::fwrite(pData, 1, nBytes, pSink->pFile->Stream()) != nBytes) {
        pSink->nWriteErrno = errno != 0 ? errno : EIO;
        pSink->pFile->NoteWriteError(pSink->nWriteErrno);
        png_error(pPng, "write failed");
    }
}

void OnPngFlush(png_structp)
{}

// Turns one row of pixels into bytes in PNG's order, R G B (A).
void PackRow(const uint32_t* pPixels, int nWidth, bool bAlpha, png_bytep pRow)
{
    const int nChannels = bAlpha ? 4 : 3;
    for (int x = 0; x < nWidth; ++x) {
        const uint32_t nPixel = pPixels[x];
        png_bytep p = pRow + x * nChannels;
        p[0] = static_cast<png_byte>(nPixel >> 16);
        p[1] = static_cast<png_byte>(nPixel >> 8);
        p[2] = static_cast<png_byte>(nPixel);
        if (bAlpha)
            p[3] = static_cast<png_byte>(nPixel >> 24);
    }
}

// Encodes the pixels into the open file, a row at a time; false with
// pSink filled on failure.
bool Encode(const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, const char* pszView, png_bytep pRow,
            CPngErrorSink* pSink)
{
    png_structp pPng =
        png_create_write_struct_2(PNG_LIBPNG_VER_STRING, pSink, OnPngError, OnPngWarning, pSink, OnPngAlloc, OnPngFree);
    if (pPng == nullptr) {
        pSink->bOutOfMemory = true;
        return false;
    }
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr || setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
        return false;
    }
    png_set_write_fn(pPng, pSink, OnPngWrite, OnPngFlush);
    // Wire frames on black compress far better at the highest level, and
    // the pictures are small enough for its cost not to matter.
    png_set_compression_level(pPng, 9);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (pszView != nullptr) {
        // Plain tEXt, ahead of the pixels: a reader finds it without
        // inflating anything.
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>(kPngViewKeyword);
        text.text = const_cast<png_charp>(pszView);
        text.text_length = std::strlen(pszView);
        png_set_text(pPng, pInfo, &text, 1);
    }
    png_write_info(pPng, pInfo);
    for (int y = 0; y < nHeight; ++y) {
        PackRow(pPixels + static_cast<size_t>(y) * nWidth, nWidth, bAlpha, pRow);
        png_write_row(pPng, pRow);
    }
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

// The reason a failed encoding gives: the system's for a failed write,
// "out of memory" when an allocation failed, else the encoder's own.
std::string EncodingFailure(const CPngErrorSink& sink, const char* pszPath)
{
    const char* pszWhy = sink.nWriteErrno != 0 ? std::strerror(sink.nWriteErrno)
                         : sink.bOutOfMemory   ? "out of memory"
                                               : sink.szMessage;
    return std::string("cannot write ") + pszPath + ": " + pszWhy;
}

} // namespace

bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError,
              const char* pszView, std::string* pNewPath)
{
    if (!PngSizeFits(pszPath, nWidth, nHeight, bAlpha, pError))
        return false;
    try {
        std::vector<png_byte> row(static_cast<size_t>(nWidth) * (bAlpha ? 4 : 3));
        CSafeFile file;
        if (!(pNewPath != nullptr ? file.OpenNew(pszPath, pError) : file.Open(pszPath, pError)))
            return false;
        CPngErrorSink sink;
        sink.pFile = &file;
        if (!Encode(pPixels, nWidth, nHeight, bAlpha, pszView, row.data(), &sink)) {
            *pError = EncodingFailure(sink, pszPath);
            return false; // the file's end removes what was written
        }
        if (!file.Commit(pError))
            return false;
        if (pNewPath != nullptr)
            file.TakeCommittedPath(pNewPath);
        return true;
    } catch (const std::bad_alloc&) {
        *pError = std::string("cannot write ") + pszPath + ": out of memory";
        return false;
    }
}
