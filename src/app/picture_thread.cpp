#include "app/picture_thread.h"

#include <new>
#include <string>
#include <system_error>
#include <utility>

CPictureThread::~CPictureThread()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cvIdle.wait(lock, [this] { return m_nUnfinished == 0; });
        m_bEnding = true;
    }
    m_cvWork.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool CPictureThread::Start(CPictureJob&& job, std::string* pError)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nUnfinished >= kMaxUnfinished) {
        *pError = "cannot save the picture: " + std::to_string(m_nUnfinished) +
                  " pictures are still being written; try again in a moment";
        return false;
    }
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&CPictureThread::Run, this);
        } catch (const std::system_error& error) {
            // No thread to be had: the picture is saved here and now, as
            // the core would save it.
            lock.unlock();
            CPictureOutcome outcome = SavePicture(job);
            lock.lock();
            m_finished.push_back(std::move(outcome));
            return true;
        }
    }
    m_waiting.push_back(std::move(job));
    ++m_nUnfinished;
    lock.unlock();
    m_cvWork.notify_one();
    return true;
}

void CPictureThread::TakeFinished(std::vector<CPictureOutcome>* pOutcomes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CPictureOutcome& outcome : m_finished)
        pOutcomes->push_back(std::move(outcome));
    m_finished.clear();
}

void CPictureThread::WaitAll()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvIdle.wait(lock, [this] { return m_nUnfinished == 0; });
}

void CPictureThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return m_bEnding || !m_waiting.empty(); });
        if (m_waiting.empty())
            return; // ending, and nothing left to write
        CPictureJob job = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        CPictureOutcome outcome;
        try {
            outcome = SavePicture(job);
        } catch (const std::bad_alloc&) {
            // Even the message did not fit; the outcome says "not saved".
        }
        job = CPictureJob(); // the frame's copy goes as soon as it is written
        lock.lock();
        try {
            m_finished.push_back(std::move(outcome));
        } catch (const std::bad_alloc&) {
            // The file is written; only its report is lost for want of memory.
        }
        --m_nUnfinished;
        m_cvIdle.notify_all();
    }
}
