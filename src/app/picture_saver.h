#pragma once

// How the viewer's pictures are saved. The viewer hands each picture over
// as a job when it is asked for, and reports the outcomes, on its own
// thread, as they come back. The core runs on one thread, so its own saver
// (CPictureSaverNow) saves at once, while the viewer waits; the desktop
// program installs one that saves on a thread of its own, so that the
// frames go on meanwhile. A program that installs none saves nothing.

#include <string>
#include <vector>

#include "app/screenshot.h"

class CPictureSaver
{
public:
    CPictureSaver() = default;
    virtual ~CPictureSaver() = default;
    CPictureSaver(const CPictureSaver&) = delete;
    CPictureSaver& operator=(const CPictureSaver&) = delete;

    // Takes the job over; false with *pError when it cannot take one now.
    virtual bool Start(CPictureJob&& job, std::string* pError) = 0;
    // Moves the outcomes of the jobs finished since the last call to the
    // end of *pOutcomes, oldest first; never waits.
    virtual void TakeFinished(std::vector<CPictureOutcome>* pOutcomes) = 0;
    // Waits until every job taken over is finished.
    virtual void WaitAll() = 0;
};

// Saves each picture as it is handed over, on the caller's thread.
class CPictureSaverNow : public CPictureSaver
{
public:
    bool Start(CPictureJob&& job, std::string* pError) override;
    void TakeFinished(std::vector<CPictureOutcome>* pOutcomes) override;
    void WaitAll() override {}

private:
    std::vector<CPictureOutcome> m_finished;
};

// The saver the viewer uses: none, until a program puts one in (and takes
// it out again before it goes).
extern CPictureSaver* thePictureSaver;

// Tells an outcome on the terminal: the path on stdout, or the reason on
// stderr after "vexlor: ".
void PrintPictureOutcome(bool bSaved, const std::string& strText);

// Waits for every picture pSaver has taken over and prints the outcomes
// not yet told; for an end that leaves the window no time to tell them.
void FinishAndPrintPictures(CPictureSaver* pSaver);

// Puts a saver in for as long as it lives, then the one before it back.
class CUsePictureSaver
{
public:
    explicit CUsePictureSaver(CPictureSaver* pSaver) : m_pBefore(thePictureSaver) { thePictureSaver = pSaver; }
    ~CUsePictureSaver() { thePictureSaver = m_pBefore; }
    CUsePictureSaver(const CUsePictureSaver&) = delete;
    CUsePictureSaver& operator=(const CUsePictureSaver&) = delete;

private:
    CPictureSaver* m_pBefore;
};
