#pragma once

// The desktop viewer's picture saver: encoding and writing a picture takes
// longer than a frame, so it is done on a thread of its own while the
// window's thread goes on drawing. The core never sees the thread: it
// hands jobs over and takes the outcomes back through CPictureSaver.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "app/picture_saver.h"

class CPictureThread : public CPictureSaver
{
public:
    CPictureThread() = default;
    // Finishes every job taken over, then ends the thread.
    ~CPictureThread() override;

    bool Start(CPictureJob&& job, std::string* pError) override;
    void TakeFinished(std::vector<CPictureOutcome>* pOutcomes) override;
    void WaitAll() override;

    // Each job holds a copy of a whole frame: with these many unfinished, a
    // new one is refused rather than let presses faster than the disk fill
    // the memory.
    static constexpr size_t kMaxUnfinished = 4;

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_cvWork;  // a job came, or the end
    std::condition_variable m_cvIdle;  // a job was finished
    std::deque<CPictureJob> m_waiting; // oldest first
    std::deque<CPictureOutcome> m_finished;
    size_t m_nUnfinished = 0; // waiting, and the one being written
    bool m_bEnding = false;
    std::thread m_thread; // started with the first job
};
