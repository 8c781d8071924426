#pragma once

// Writes a looping, lossless animated WebP a frame at a time, for
// vexlor-snap's anim: step. Frames are kept encoded in memory and the file
// is written the safe way (safe_file.h) when the animation is finished.

#include <cstdint>
#include <memory>
#include <string>

class CWebpAnimation
{
public:
    CWebpAnimation();
    ~CWebpAnimation();
    CWebpAnimation(const CWebpAnimation&) = delete;
    CWebpAnimation& operator=(const CWebpAnimation&) = delete;

    // Starts an animation of nWidth x nHeight frames, each shown nDelayMs
    // milliseconds. False with *pError saying why (a build without WebP,
    // out of memory).
    bool Begin(int nWidth, int nHeight, int nDelayMs, std::string* pError);
    // Adds a frame of pixels 0x00RRGGBB, row-major, top row first, opaque.
    bool AddFrame(const uint32_t* pPixels, std::string* pError);
    // Writes the animation to pszPath; false with *pError saying why.
    bool Finish(const char* pszPath, std::string* pError);

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
