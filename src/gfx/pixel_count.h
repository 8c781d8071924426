#pragma once

// How many pixels a picture of a given size has, counted in 64 bits. On a
// machine whose size_t has 32 bits (WebAssembly) width x height of two ints
// wraps: 65536 x 65536 gives 0, and a picture made with that count would be
// empty while its sides say it is huge. Every place that makes a picture's
// storage counts it here and refuses what does not fit.

#include <cstddef>
#include <cstdint>
#include <limits>

// The most bytes one block of memory can have on this machine.
constexpr uint64_t kMaxBlockBytes = static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()) <
                                            static_cast<uint64_t>(std::numeric_limits<size_t>::max())
                                        ? static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max())
                                        : static_cast<uint64_t>(std::numeric_limits<size_t>::max());

// The pixels of an nWidth x nHeight picture of nBytesPerPixel bytes each;
// 0 when a side is below 1 or the picture's bytes exceed nMaxBytes.
constexpr uint64_t CountPixels(int64_t nWidth, int64_t nHeight, uint64_t nBytesPerPixel = 4,
                               uint64_t nMaxBytes = kMaxBlockBytes)
{
    if (nWidth < 1 || nHeight < 1 || nBytesPerPixel < 1)
        return 0;
    const uint64_t w = static_cast<uint64_t>(nWidth);
    const uint64_t h = static_cast<uint64_t>(nHeight);
    // w and h are below 2^63; the products are checked by division, so that
    // none of them can wrap either.
    if (w > nMaxBytes / nBytesPerPixel / h)
        return 0;
    return w * h;
}
