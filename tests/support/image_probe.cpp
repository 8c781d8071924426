// vexlor_image_probe: reads a picture (PNG, or an X window dump from xwd)
// and prints the few facts the script tests check, as shell assignments:
//
//   vexlor_image_probe stats FILE   width= height= lit= corners_lit= centre_lit= bright=
//   vexlor_image_probe diff A B     differ=  (pixels that differ; same size only)
//   vexlor_image_probe view FILE    the text of the PNG's "Vexlor view" chunk,
//                                   read by libpng (status 1 when it has none)
//   vexlor_image_probe anim FILE.webp          frames= loop= width= height=
//                                              duration= (ms, all frames)
//   vexlor_image_probe anim-frame FILE.webp MS OUT.png   writes the frame the
//                                   animation shows at MS milliseconds
//
// "lit" counts pixels that are not black; the corners are the four 8 x 8
// squares at the corners; the centre is the middle third in both directions;
// "bright" counts pixels whose three channels are all 0xC0 or more, such
// as the white of a line that has not faded into its surroundings.
// Exit status 0, or 1 with a message when a file cannot be read.

#include <png.h>
#include <webp/demux.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct CImage
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB

    uint32_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_nWidth + x]; }
};

bool ReadPng(const std::string& strPath, CImage* pImage, std::string* pError)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str())) {
        *pError = image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *pError = image.message;
        png_image_free(&image);
        return false;
    }
    pImage->m_nWidth = static_cast<int>(image.width);
    pImage->m_nHeight = static_cast<int>(image.height);
    for (uint32_t& n : pixels)
        n &= 0x00FFFFFF;
    pImage->m_pixels = std::move(pixels);
    return true;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The channel under nMask of a pixel, scaled to 0..255.
uint32_t Channel(uint32_t nPixel, uint32_t nMask)
{
    if (nMask == 0)
        return 0;
    int nShift = 0;
    while (!((nMask >> nShift) & 1))
        ++nShift;
    const uint32_t nMax = nMask >> nShift;
    return ((nPixel & nMask) >> nShift) * 255 / nMax;
}

// An X window dump of a true-colour screen (24 or 32 bits a pixel, the
// format xwd writes for Xvfb's default visual).
bool ReadXwd(const std::vector<unsigned char>& bytes, CImage* pImage, std::string* pError)
{
    if (bytes.size() < 100) {
        *pError = "too short for a window dump";
        return false;
    }
    uint32_t h[25];
    for (int i = 0; i < 25; ++i)
        h[i] = BigEndian32(&bytes[i * 4]);
    const uint32_t nHeaderSize = h[0], nVersion = h[1], nFormat = h[2], nWidth = h[4], nHeight = h[5];
    const uint32_t nByteOrder = h[7], nBitsPerPixel = h[11], nBytesPerLine = h[12];
    const uint32_t nRedMask = h[14], nGreenMask = h[15], nBlueMask = h[16], nColours = h[19];
    if (nVersion != 7 || nFormat != 2 || (nBitsPerPixel != 32 && nBitsPerPixel != 24)) {
        *pError = "not a true-colour window dump of 24 or 32 bits a pixel";
        return false;
    }
    const uint64_t nData = uint64_t{nHeaderSize} + uint64_t{nColours} * 12;
    const uint64_t nNeeded = nData + uint64_t{nBytesPerLine} * nHeight;
    if (nWidth == 0 || nHeight == 0 || nWidth > 65536 || nHeight > 65536 || nNeeded > bytes.size() ||
        nBytesPerLine < nWidth * (nBitsPerPixel / 8)) {
        *pError = "the window dump is cut short or malformed";
        return false;
    }
    pImage->m_nWidth = static_cast<int>(nWidth);
    pImage->m_nHeight = static_cast<int>(nHeight);
    pImage->m_pixels.resize(static_cast<size_t>(nWidth) * nHeight);
    const int nBytes = static_cast<int>(nBitsPerPixel / 8);
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = 0; x < nWidth; ++x) {
            const unsigned char* p = &bytes[nData + uint64_t{y} * nBytesPerLine + uint64_t{x} * nBytes];
            uint32_t nPixel = 0;
            for (int b = 0; b < nBytes; ++b) {
                const int nIndex = nByteOrder == 1 ? b : nBytes - 1 - b; // 1: most significant first
                nPixel = nPixel << 8 | p[nIndex];
            }
            pImage->m_pixels[static_cast<size_t>(y) * nWidth + x] =
                Channel(nPixel, nRedMask) << 16 | Channel(nPixel, nGreenMask) << 8 | Channel(nPixel, nBlueMask);
        }
    return true;
}

bool ReadImage(const std::string& strPath, CImage* pImage)
{
    std::ifstream file(strPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string strError;
    bool bRead = false;
    if (!file.is_open())
        strError = "cannot open it";
    else if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0)
        bRead = ReadPng(strPath, pImage, &strError);
    else
        bRead = ReadXwd(bytes, pImage, &strError);
    if (!bRead)
        std::fprintf(stderr, "vexlor_image_probe: %s: %s\n", strPath.c_str(), strError.c_str());
    return bRead;
}

long CountLit(const CImage& image, int x0, int y0, int x1, int y1)
{
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += image.At(x, y) != 0;
    return n;
}

long CountBright(const CImage& image)
{
    long n = 0;
    for (uint32_t nPixel : image.m_pixels)
        n += (nPixel >> 16 & 0xFF) >= 0xC0 && (nPixel >> 8 & 0xFF) >= 0xC0 && (nPixel & 0xFF) >= 0xC0;
    return n;
}

int Stats(const std::string& strPath)
{
    CImage image;
    if (!ReadImage(strPath, &image))
        return 1;
    const int w = image.m_nWidth, h = image.m_nHeight;
    const int c = std::min(8, std::min(w, h) / 2);
    const long nCorners = CountLit(image, 0, 0, c, c) + CountLit(image, w - c, 0, w, c) +
                          CountLit(image, 0, h - c, c, h) + CountLit(image, w - c, h - c, w, h);
    std::printf("width=%d height=%d lit=%ld corners_lit=%ld centre_lit=%ld bright=%ld\n", w, h,
                CountLit(image, 0, 0, w, h), nCorners, CountLit(image, w / 3, h / 3, w - w / 3, h - h / 3),
                CountBright(image));
    return 0;
}

int Diff(const std::string& strA, const std::string& strB)
{
    CImage a, b;
    if (!ReadImage(strA, &a) || !ReadImage(strB, &b))
        return 1;
    if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) {
        std::fprintf(stderr, "vexlor_image_probe: %s and %s differ in size\n", strA.c_str(), strB.c_str());
        return 1;
    }
    long n = 0;
    for (size_t i = 0; i < a.m_pixels.size(); ++i)
        n += a.m_pixels[i] != b.m_pixels[i];
    std::printf("differ=%ld\n", n);
    return 0;
}

int View(const std::string& strPath)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        std::fprintf(stderr, "vexlor_image_probe: %s: cannot open it\n", strPath.c_str());
        return 1;
    }
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    int nStatus = 1;
    if (setjmp(png_jmpbuf(pPng)) == 0) {
        png_init_io(pPng, pFile);
        png_read_info(pPng, pInfo);
        png_textp pText = nullptr;
        const int nTexts = png_get_text(pPng, pInfo, &pText, nullptr);
        for (int i = 0; i < nTexts; ++i)
            if (std::strcmp(pText[i].key, "Vexlor view") == 0) {
                std::printf("%s\n", pText[i].text);
                nStatus = 0;
            }
        if (nStatus != 0)
            std::fprintf(stderr, "vexlor_image_probe: %s: no Vexlor view\n", strPath.c_str());
    } else {
        std::fprintf(stderr, "vexlor_image_probe: %s: not a PNG picture\n", strPath.c_str());
    }
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    std::fclose(pFile);
    return nStatus;
}

// Walks the frames of an animated WebP as libwebp's demuxing decoder
// composes them: pfnFrame(pixels RGBA, start ms, end ms) for each.
template <class TFrame>
bool WalkAnimation(const std::string& strPath, WebPAnimInfo* pInfo, TFrame&& frame)
{
    std::ifstream file(strPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* pDecoder = WebPAnimDecoderNew(&data, &options);
    if (pDecoder == nullptr || !WebPAnimDecoderGetInfo(pDecoder, pInfo)) {
        std::fprintf(stderr, "vexlor_image_probe: %s: not an animated WebP\n", strPath.c_str());
        WebPAnimDecoderDelete(pDecoder);
        return false;
    }
    int nStart = 0;
    while (WebPAnimDecoderHasMoreFrames(pDecoder)) {
        uint8_t* pRgba = nullptr;
        int nEnd = 0;
        if (!WebPAnimDecoderGetNext(pDecoder, &pRgba, &nEnd)) {
            std::fprintf(stderr, "vexlor_image_probe: %s: a frame cannot be decoded\n", strPath.c_str());
            WebPAnimDecoderDelete(pDecoder);
            return false;
        }
        frame(pRgba, nStart, nEnd);
        nStart = nEnd;
    }
    WebPAnimDecoderDelete(pDecoder);
    return true;
}

int Anim(const std::string& strPath)
{
    WebPAnimInfo info;
    int nFrames = 0;
    int nDuration = 0;
    if (!WalkAnimation(strPath, &info, [&](const uint8_t*, int, int nEnd) {
            ++nFrames;
            nDuration = nEnd;
        }))
        return 1;
    std::printf("frames=%d loop=%u width=%u height=%u duration=%d\n", nFrames, info.loop_count, info.canvas_width,
                info.canvas_height, nDuration);
    return 0;
}

int AnimFrame(const std::string& strPath, int nMs, const std::string& strOut)
{
    WebPAnimInfo info;
    std::vector<uint8_t> shown;
    if (!WalkAnimation(strPath, &info, [&](const uint8_t* pRgba, int nStart, int nEnd) {
            if (nStart <= nMs && nMs < nEnd)
                shown.assign(pRgba, pRgba + size_t{info.canvas_width} * info.canvas_height * 4);
        }))
        return 1;
    if (shown.empty()) {
        std::fprintf(stderr, "vexlor_image_probe: %s shows no frame at %d ms\n", strPath.c_str(), nMs);
        return 1;
    }
    // The viewer's pictures are opaque: a frame that is not would be wrong.
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < shown.size(); i += 4) {
        if (shown[i + 3] != 255) {
            std::fprintf(stderr, "vexlor_image_probe: %s: the frame at %d ms is not opaque\n", strPath.c_str(), nMs);
            return 1;
        }
        rgb.insert(rgb.end(), shown.begin() + static_cast<long>(i), shown.begin() + static_cast<long>(i) + 3);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = info.canvas_width;
    image.height = info.canvas_height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, strOut.c_str(), 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "vexlor_image_probe: %s: %s\n", strOut.c_str(), image.message);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "stats") == 0)
        return Stats(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "diff") == 0)
        return Diff(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "view") == 0)
        return View(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "anim") == 0)
        return Anim(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "anim-frame") == 0)
        return AnimFrame(argv[2], std::atoi(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: vexlor_image_probe stats FILE | diff FILE FILE | view FILE | anim FILE.webp |\n"
                         "                          anim-frame FILE.webp MS OUT.png\n");
    return 2;
}
