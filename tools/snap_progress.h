#pragma once

// Tells the user how far a long vexlor-snap run has come: one line on
// stderr, rewritten in place, with the frames drawn of all the script asks
// for and the pictures written. It appears only once a run has gone on for
// a couple of seconds, and only when stderr is a terminal, so short runs,
// scripts and logs see nothing.

#include <chrono>
#include <string>

class CSnapProgress
{
public:
    // bShow: whether the line may appear at all (stderr is a terminal and
    // the user did not ask for quiet).
    CSnapProgress(long nTotalFrames, int nTotalPictures, bool bShow);
    ~CSnapProgress();
    CSnapProgress(const CSnapProgress&) = delete;
    CSnapProgress& operator=(const CSnapProgress&) = delete;

    void FramesDrawn(long nFrames);
    // A picture is about to be written (it may take a while) / was written.
    void Writing(const std::string& strPath);
    void Written();
    // Takes the line away, so that what follows on stderr starts clean.
    void Clear();

private:
    using CClock = std::chrono::steady_clock;

    void Show(const std::string& strWriting);

    long m_nTotalFrames;
    int m_nTotalPictures;
    bool m_bShow;
    long m_nFrames = 0;
    int m_nPictures = 0;
    bool m_bShown = false; // the line is on the terminal now
    CClock::time_point m_tStart;
    CClock::time_point m_tShown;
};
