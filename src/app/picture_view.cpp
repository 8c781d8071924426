#include "app/picture_view.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/outside_file.h"
#include "base/quoted_text.h"

const char kViewKeyword[] = "Vexlor view";

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A view string is far shorter; a text chunk longer than this is someone
// else's and is passed over without being read.
constexpr uint32_t kMaxTextChunk = 64 * 1024;
// The chunks walked before the view is given up for: a picture holds a
// handful (a large one split into many data chunks, some thousands); a file
// of millions of empty ones is no picture to walk through.
constexpr int kMaxChunks = 100000;

struct CFileCloser
{
    void operator()(std::FILE* p) const { std::fclose(p); }
};

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t nCrc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < n; ++i) {
        nCrc ^= p[i];
        for (int k = 0; k < 8; ++k)
            nCrc = (nCrc >> 1) ^ (0xEDB88320u & (0u - (nCrc & 1u)));
    }
    return nCrc;
}

bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

} // namespace

bool ReadPictureViewText(const char* pszPath, std::string* pText, std::string* pError)
{
    // Named from outside: printable, whatever bytes the name holds.
    const std::string strPath = PrintableText(pszPath);
    // A picture's size has no bound but the chunks it is walked through
    // have: its chunks of pixels are passed over, not read.
    std::string strOpenError;
    std::unique_ptr<std::FILE, CFileCloser> pFile(OpenOutsideFile(pszPath, UINT64_MAX, &strOpenError));
    if (!pFile)
        return Fail(pError, strOpenError);
    uint8_t aSignature[8];
    if (std::fread(aSignature, 1, 8, pFile.get()) != 8 || std::memcmp(aSignature, kPngSignature, 8) != 0)
        return Fail(pError, strPath + " is not a PNG picture");
    const std::string strNoView =
        strPath + " carries no Vexlor view (pictures saved with F12 or by vexlor-snap carry one)";
    for (int nChunk = 0;; ++nChunk) {
        if (nChunk == kMaxChunks)
            return Fail(pError, strPath + " holds more chunks than a picture does before its view (" +
                                    std::to_string(kMaxChunks) + "); it carries no view this Vexlor reads");
        uint8_t aHeader[8];
        if (std::fread(aHeader, 1, 8, pFile.get()) != 8)
            return Fail(pError, strNoView);
        const uint32_t nLength = BigEndian32(aHeader);
        if (nLength > 0x7FFFFFFFu)
            return Fail(pError, strPath + " is a damaged PNG picture (a chunk's length is out of range)");
        if (std::memcmp(aHeader + 4, "IEND", 4) == 0)
            return Fail(pError, strNoView);
        if (std::memcmp(aHeader + 4, "tEXt", 4) == 0 && nLength <= kMaxTextChunk) {
            // The type and the data, then the CRC over both.
            std::vector<uint8_t> chunk(4 + size_t{nLength} + 4);
            std::memcpy(chunk.data(), aHeader + 4, 4);
            if (std::fread(chunk.data() + 4, 1, nLength + 4, pFile.get()) != nLength + 4)
                return Fail(pError, strPath + " ends in the middle of a chunk");
            const uint8_t* pData = chunk.data() + 4;
            const size_t nKeyword = sizeof kViewKeyword; // with its terminating zero
            if (nLength >= nKeyword && std::memcmp(pData, kViewKeyword, nKeyword) == 0) {
                const uint32_t nCrc = Crc32(chunk.data(), 4 + nLength) ^ 0xFFFFFFFFu;
                if (nCrc != BigEndian32(pData + nLength))
                    return Fail(pError, strPath + ": its Vexlor view is damaged (the chunk's CRC does not match)");
                pText->assign(reinterpret_cast<const char*>(pData + nKeyword), nLength - nKeyword);
                return true;
            }
            continue;
        }
        if (std::fseek(pFile.get(), static_cast<long>(nLength) + 4, SEEK_CUR) != 0)
            return Fail(pError, "cannot read " + strPath + ": " + std::strerror(errno));
    }
}

bool ReadPictureView(const char* pszPath, CViewState* pView, std::string* pError)
{
    std::string strText;
    if (!ReadPictureViewText(pszPath, &strText, pError))
        return false;
    std::string strWhy;
    if (!ParseViewString(strText, pView, &strWhy))
        return Fail(pError, PrintableText(pszPath) + ": its Vexlor view is not one this Vexlor reads: " + strWhy);
    return true;
}
