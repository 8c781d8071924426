#include "snap_progress.h"

#include <cstdio>

namespace {

// Quick runs stay silent; a line that changes faster than this is noise.
constexpr auto kQuietFor = std::chrono::seconds(2);
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

} // namespace

CSnapProgress::CSnapProgress(long nTotalFrames, int nTotalPictures, bool bShow)
    : m_nTotalFrames(nTotalFrames), m_nTotalPictures(nTotalPictures), m_bShow(bShow), m_tStart(CClock::now()),
      m_tShown(m_tStart)
{}

CSnapProgress::~CSnapProgress()
{
    Clear();
}

void CSnapProgress::FramesDrawn(long nFrames)
{
    m_nFrames += nFrames;
    if (!m_bShow)
        return;
    const CClock::time_point tNow = CClock::now();
    if (tNow - m_tStart >= kQuietFor && tNow - m_tShown >= kRedrawEvery)
        Show("");
}

void CSnapProgress::Writing(const std::string& strPath)
{
    if (m_bShow && CClock::now() - m_tStart >= kQuietFor)
        Show(strPath);
}

void CSnapProgress::Written()
{
    ++m_nPictures;
}

void CSnapProgress::Show(const std::string& strWriting)
{
    // \r goes back to the start of the line, \033[K clears what is left
    // of the longer line before.
    std::fprintf(stderr, "\rvexlor-snap: frame %ld of %ld, %d of %d pictures written%s%s\033[K", m_nFrames,
                 m_nTotalFrames, m_nPictures, m_nTotalPictures, strWriting.empty() ? "" : ", writing ",
                 strWriting.c_str());
    std::fflush(stderr);
    m_bShown = true;
    m_tShown = CClock::now();
}

void CSnapProgress::Clear()
{
    if (!m_bShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_bShown = false;
}
