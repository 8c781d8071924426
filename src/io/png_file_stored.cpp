// WritePng for builds with no libpng (the WebAssembly tools): the picture
// goes into the file uncompressed, as zlib "stored" blocks, which every PNG
// reader takes. Only the size differs from what libpng writes; the pixels
// read back are the same, so pictures of the two builds compare exactly.

#include "io/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "io/safe_file.h"

namespace {

uint32_t theCrcTable[256];

void MakeCrcTable()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        theCrcTable[n] = c;
    }
}

uint32_t UpdateCrc(uint32_t nCrc, const unsigned char* p, size_t nBytes)
{
    if (theCrcTable[1] == 0)
        MakeCrcTable();
    for (size_t i = 0; i < nBytes; ++i)
        nCrc = theCrcTable[(nCrc ^ p[i]) & 0xFF] ^ (nCrc >> 8);
    return nCrc;
}

void PutBigEndian32(std::vector<unsigned char>* pOut, uint32_t n)
{
    pOut->push_back(static_cast<unsigned char>(n >> 24));
    pOut->push_back(static_cast<unsigned char>(n >> 16));
    pOut->push_back(static_cast<unsigned char>(n >> 8));
    pOut->push_back(static_cast<unsigned char>(n));
}

// Writes the PNG chunk of the given type around data; false on a write error.
bool WriteChunk(std::FILE* pFile, const char* pszType, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> chunk;
    chunk.reserve(data.size() + 12);
    PutBigEndian32(&chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), pszType, pszType + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    PutBigEndian32(&chunk, UpdateCrc(0xFFFFFFFFu, chunk.data() + 4, chunk.size() - 4) ^ 0xFFFFFFFFu);
    return std::fwrite(chunk.data(), 1, chunk.size(), pFile) == chunk.size();
}

// Feeds the filtered rows of the picture into stored deflate blocks, each
// written as an IDAT chunk of its own as soon as it is full, so the whole
// image is never held twice.
class CStoredImageData
{
public:
    explicit CStoredImageData(std::FILE* pFile) : m_pFile(pFile) { m_block.reserve(kBlockMax); }

    bool Add(const unsigned char* p, size_t nBytes)
    {
        for (size_t i = 0; i < nBytes; ++i) {
            m_nAdlerA = (m_nAdlerA + p[i]) % 65521;
            m_nAdlerB = (m_nAdlerB + m_nAdlerA) % 65521;
            m_block.push_back(p[i]);
            if (m_block.size() == kBlockMax && !Flush(false))
                return false;
        }
        return true;
    }

    // Ends the stream: the last block and the Adler-32 of all the data.
    bool Finish() { return Flush(true); }

private:
    static constexpr size_t kBlockMax = 65535; // a stored block's limit

    bool Flush(bool bFinal)
    {
        std::vector<unsigned char> chunk;
        chunk.reserve(m_block.size() + 11);
        if (!m_bStarted) {
            // zlib header: deflate with a 32 KiB window, no dictionary; the
            // pair is a multiple of 31 as the format asks.
            chunk.push_back(0x78);
            chunk.push_back(0x01);
            m_bStarted = true;
        }
        const size_t nLen = m_block.size();
        chunk.push_back(bFinal ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        chunk.push_back(static_cast<unsigned char>(nLen));
        chunk.push_back(static_cast<unsigned char>(nLen >> 8));
        chunk.push_back(static_cast<unsigned char>(~nLen));
        chunk.push_back(static_cast<unsigned char>(~nLen >> 8));
        chunk.insert(chunk.end(), m_block.begin(), m_block.end());
        if (bFinal)
            PutBigEndian32(&chunk, m_nAdlerB << 16 | m_nAdlerA);
        m_block.clear();
        return WriteChunk(m_pFile, "IDAT", chunk);
    }

    std::FILE* m_pFile;
    std::vector<unsigned char> m_block;
    uint32_t m_nAdlerA = 1;
    uint32_t m_nAdlerB = 0;
    bool m_bStarted = false;
};

bool Encode(std::FILE* pFile, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, const char* pszView)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fwrite(kSignature, 1, sizeof kSignature, pFile) != sizeof kSignature)
        return false;

    std::vector<unsigned char> header;
    PutBigEndian32(&header, static_cast<uint32_t>(nWidth));
    PutBigEndian32(&header, static_cast<uint32_t>(nHeight));
    header.push_back(8);              // bits per channel
    header.push_back(bAlpha ? 6 : 2); // RGBA or RGB
    header.push_back(0);              // deflate
    header.push_back(0);              // adaptive filtering
    header.push_back(0);              // not interlaced
    if (!WriteChunk(pFile, "IHDR", header))
        return false;
    if (pszView != nullptr) {
        // Keyword, a zero byte, the text: tEXt, ahead of the pixels.
        static const char kKeyword[] = "Vexlor view";
        std::vector<unsigned char> text(kKeyword, kKeyword + sizeof kKeyword);
        text.insert(text.end(), pszView, pszView + std::strlen(pszView));
        if (!WriteChunk(pFile, "tEXt", text))
            return false;
    }

    // Each row: filter type 0 (none), then R G B (A) per pixel.
    const int nChannels = bAlpha ? 4 : 3;
    std::vector<unsigned char> row(1 + static_cast<size_t>(nWidth) * nChannels);
    CStoredImageData data(pFile);
    for (int y = 0; y < nHeight; ++y) {
        unsigned char* p = row.data();
        *p++ = 0;
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t nPixel = pPixels[static_cast<size_t>(y) * nWidth + x];
            *p++ = static_cast<unsigned char>(nPixel >> 16);
            *p++ = static_cast<unsigned char>(nPixel >> 8);
            *p++ = static_cast<unsigned char>(nPixel);
            if (bAlpha)
                *p++ = static_cast<unsigned char>(nPixel >> 24);
        }
        if (!data.Add(row.data(), row.size()))
            return false;
    }
    return data.Finish() && WriteChunk(pFile, "IEND", {});
}

} // namespace

bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha, std::string* pError,
              const char* pszView, std::string* pNewPath)
{
    if (!PngSizeFits(pszPath, nWidth, nHeight, bAlpha, pError))
        return false;
    try {
        CSafeFile file;
        if (!(pNewPath != nullptr ? file.OpenNew(pszPath, pError) : file.Open(pszPath, pError)))
            return false;
        if (!Encode(file.Stream(), pPixels, nWidth, nHeight, bAlpha, pszView))
            file.NoteWriteError(errno); // the commit then fails with it, removing the new file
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
