/*
 * Encodes a looping, lossless animated WebP one frame at a time. Begin creates a CState holding a
 * libwebp animation encoder, the lossless settings and one reusable ARGB picture. AddFrame copies
 * each frame into that picture, makes it opaque and adds it at frame index × delay milliseconds.
 * Finish adds the closing timestamp, assembles the whole file in memory and writes it through
 * CSafeFile. Begin must succeed first, since AddFrame and Finish use the state it made.
 */
#include "io/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>

#include "io/safe_file.h"

// Kept behind m_pState, so the header names no libwebp type; the destructor frees the picture
// buffer and deletes the encoder, whichever step Begin stopped at.
struct CWebpAnimation::CState
{
    WebPAnimEncoder* pEncoder = nullptr;
    WebPConfig config;
    WebPPicture picture;
    int nDelayMs = 5;
    int nFrames = 0;

    // WebPPictureInit must run before the destructor's WebPPictureFree, even when Begin fails
    // before WebPPictureAlloc.
    CState() { WebPPictureInit(&picture); }
    ~CState()
    {
        WebPPictureFree(&picture);
        if (pEncoder != nullptr)
            WebPAnimEncoderDelete(pEncoder);
    }
};

namespace {

bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

} // namespace

CWebpAnimation::CWebpAnimation() = default;
CWebpAnimation::~CWebpAnimation() = default;

bool CWebpAnimation::Begin(int nWidth, int nHeight, int nDelayMs, std::string* pError)
{
    // A second Begin replaces the old state, and with it the old encoder and its frames.
    m_pState.reset(new (std::nothrow) CState);
    if (!m_pState)
        return Fail(pError, "out of memory");
    CState& state = *m_pState;
    state.nDelayMs = nDelayMs;

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        return Fail(pError, "the WebP library does not match the one this program was built with");
    options.anim_params.loop_count = 0; // for ever
    options.anim_params.bgcolor = 0xFF000000;
    options.allow_mixed = 0; // every frame lossless
    state.pEncoder = WebPAnimEncoderNew(nWidth, nHeight, &options);
    if (state.pEncoder == nullptr)
        return Fail(pError, "cannot start a WebP animation of " + std::to_string(nWidth) + "x" +
                                std::to_string(nHeight) + " (out of memory?)");

    // Lossless at a low effort: at 1024x768 it takes about half the time of
    // effort 3 for files some 18 % larger, and long animations stay quick.
    if (!WebPConfigInit(&state.config) || !WebPConfigLosslessPreset(&state.config, 1))
        return Fail(pError, "the WebP library refused the lossless settings");
    // exact asks the encoder to keep the pixel values as given.
    state.config.exact = 1;

    // use_argb makes WebPPictureAlloc allocate the 32-bit argb plane that AddFrame fills.
    state.picture.use_argb = 1;
    state.picture.width = nWidth;
    state.picture.height = nHeight;
    if (!WebPPictureAlloc(&state.picture))
        return Fail(pError, "out of memory");
    return true;
}

bool CWebpAnimation::AddFrame(const uint32_t* pPixels, std::string* pError)
{
    CState& state = *m_pState;
    WebPPicture& picture = state.picture;
    for (int y = 0; y < picture.height; ++y) {
        // Input rows lie width pixels apart, while the picture's rows lie argb_stride apart.
        const uint32_t* pRow = pPixels + static_cast<size_t>(y) * picture.width;
        uint32_t* pOut = picture.argb + static_cast<size_t>(y) * picture.argb_stride;
        // ORing with 0xFF000000 sets the alpha byte, whatever top byte the caller left.
        for (int x = 0; x < picture.width; ++x)
            pOut[x] = 0xFF000000u | pRow[x];
    }
    // The command line refuses an animation longer than the clock counts;
    // the bound stands here too, so that no caller gets a wrapped time.
    const long long nTimestampMs = static_cast<long long>(state.nFrames) * state.nDelayMs;
    if (nTimestampMs > INT_MAX)
        return Fail(pError, "the animation is longer than an animated WebP can time");
    const int nTimestamp = static_cast<int>(nTimestampMs);
    // Frame k (counting from 0) is stamped k × nDelayMs; with a 40 ms delay the third frame starts
    // at 80 ms. nFrames counts only the frames the encoder accepted.
    if (!WebPAnimEncoderAdd(state.pEncoder, &picture, nTimestamp, &state.config))
        return Fail(pError, std::string("cannot encode the animation's frame ") + std::to_string(state.nFrames + 1) +
                                ": " + WebPAnimEncoderGetError(state.pEncoder));
    ++state.nFrames;
    return true;
}

bool CWebpAnimation::Finish(const char* pszPath, std::string* pError)
{
    CState& state = *m_pState;
    const std::string strPath = pszPath;
    // The last frame's end, so that it is shown as long as the others.
    const long long nEndMs = static_cast<long long>(state.nFrames) * state.nDelayMs;
    if (nEndMs > INT_MAX)
        return Fail(pError, "cannot write " + strPath + ": the animation is longer than an animated WebP can time");
    // A null frame only marks the end time: three frames of 40 ms end at 120 ms, so the last one
    // is shown for 40 ms too.
    if (!WebPAnimEncoderAdd(state.pEncoder, nullptr, static_cast<int>(nEndMs), nullptr))
        return Fail(pError, "cannot write " + strPath + ": " + WebPAnimEncoderGetError(state.pEncoder));
    WebPData data;
    WebPDataInit(&data);
    // The assembled bytes belong to data and are released by WebPDataClear once the write is done.
    if (!WebPAnimEncoderAssemble(state.pEncoder, &data))
        return Fail(pError, "cannot write " + strPath + ": " + WebPAnimEncoderGetError(state.pEncoder));
    bool bWritten = false;
    {
        CSafeFile file;
        if (file.Open(pszPath, pError)) {
            // A short write is noted rather than returned at once, so that Commit reports it and
            // the path keeps its old file.
            if (std::fwrite(data.bytes, 1, data.size, file.Stream()) != data.size)
                file.NoteWriteError(errno != 0 ? errno : EIO);
            bWritten = file.Commit(pError);
        }
    }
    WebPDataClear(&data);
    return bWritten;
}
