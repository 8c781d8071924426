// Pixel counts in 64 bits: the limits of a 32-bit machine (the browser's
// WebAssembly) and of this one, and the PNG writers refusing sizes they
// cannot hold before they read a pixel.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "gfx/gdi.h"
#include "gfx/pixel_count.h"
#include "io/png_file.h"

namespace {

constexpr uint64_t k32BitBytes = UINT32_MAX >> 1; // a 32-bit machine's largest block (ptrdiff_t)

struct CCountCase
{
    int64_t nWidth;
    int64_t nHeight;
    uint64_t nBytesPerPixel;
    uint64_t nMaxBytes;
    uint64_t nExpected;
};

const CCountCase kCountCases[] = {
    {1, 1, 4, k32BitBytes, 1},
    {0, 5, 4, k32BitBytes, 0},
    {5, 0, 4, k32BitBytes, 0},
    {-1, -1, 4, k32BitBytes, 0},
    {3840, 2160, 4, k32BitBytes, 8294400},
    {16384, 16384, 4, k32BitBytes, 268435456},      // 1 GiB: fits, just
    {23170, 23170, 4, k32BitBytes, 536848900},      // 2 GiB less 3.4 MB: the last square that fits
    {23171, 23171, 4, k32BitBytes, 0},              // 2 GiB and more
    {65536, 65536, 4, k32BitBytes, 0},              // counted in 32 bits: 0, an empty block
    {65536, 65536, 4, UINT64_MAX >> 1, 4294967296}, // a 64-bit machine counts it
    {65536, 65536, 3, k32BitBytes, 0},
    {INT_MAX, INT_MAX, 4, UINT64_MAX >> 1, 0}, // 2^64 bytes: more than any machine
    {INT_MAX, 1, 4, UINT64_MAX >> 1, INT_MAX},
    {INT64_MAX, 3, 1, UINT64_MAX, 0}, // the product itself would wrap
};

TEST(PixelCount, CountsInSixtyFourBitsAndRefusesWhatDoesNotFit)
{
    for (const CCountCase& c : kCountCases)
        EXPECT_EQ(CountPixels(c.nWidth, c.nHeight, c.nBytesPerPixel, c.nMaxBytes), c.nExpected)
            << c.nWidth << "x" << c.nHeight << " at " << c.nBytesPerPixel << " bytes a pixel, at most " << c.nMaxBytes
            << " bytes";
}

TEST(PixelCount, ThisMachinesLimitIsItsLargestBlock)
{
    EXPECT_EQ(kMaxBlockBytes, static_cast<uint64_t>(PTRDIFF_MAX));
    EXPECT_EQ(CountPixels(2, 3), 6u);
}

TEST(PixelCount, ABitmapTooLargeForMemoryRaisesOutOfMemory)
{
    CBitmap bitmap;
    EXPECT_THROW(bitmap.CreateCompatibleBitmap(nullptr, INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 2));
}

TEST(PixelCount, ThePngWriterRefusesSizesItCannotHoldWithoutReadingAPixel)
{
    const std::string strPath = ::testing::TempDir() + "vexlor-pixel-count-test.png";
    const uint32_t aPixel[1] = {0x00FFFFFF};
    struct CSizeCase
    {
        int nWidth;
        int nHeight;
        const char* pszWhy;
    };
    for (const CSizeCase& c : {CSizeCase{INT_MAX, INT_MAX, "too large for this machine"}, CSizeCase{0, 5, "empty"},
                               CSizeCase{7, -2, "empty"}}) {
        std::string strError;
        EXPECT_FALSE(WritePng(strPath.c_str(), aPixel, c.nWidth, c.nHeight, false, &strError));
        EXPECT_EQ(strError, "cannot write " + strPath + ": a picture of " + std::to_string(c.nWidth) + "x" +
                                std::to_string(c.nHeight) + " pixels is " + c.pszWhy);
        EXPECT_NE(access(strPath.c_str(), F_OK), 0) << "no file is left behind";
    }
    std::string strError;
    EXPECT_TRUE(WritePng(strPath.c_str(), aPixel, 1, 1, false, &strError)) << strError;
    unlink(strPath.c_str());
}

} // namespace
