// The desktop viewer's picture thread on its own: outcomes come back in
// order and only once written, WaitAll and the end wait for every job, and
// past the limit a job is refused with the reason. Built into the
// ThreadSanitizer pass too.

#include "app/picture_thread.h"

#include "framework/wnd_abrupt_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A writer that writes nothing: it notes what it was given, after waiting
// while its gate is shut (at most a while, so that a test that waits for it
// on its own thread fails instead of hanging).
class CNotingWriter
{
public:
    static bool Write(const char* pszPath, const uint32_t* pPixels, int /*nWidth*/, int /*nHeight*/, bool /*bAlpha*/,
                      std::string* /*pError*/, const char* /*pszView*/, std::string* pNewPath)
    {
        std::unique_lock<std::mutex> lock(theMutex);
        theOpened.wait_for(lock, std::chrono::seconds(20), [] { return theOpen; });
        theWritten.push_back(std::string(pszPath) + " " + std::to_string(pPixels[0]));
        *pNewPath = pszPath;
        return true;
    }
    static void Shut()
    {
        std::lock_guard<std::mutex> lock(theMutex);
        theOpen = false;
    }
    static void Open()
    {
        {
            std::lock_guard<std::mutex> lock(theMutex);
            theOpen = true;
        }
        theOpened.notify_all();
    }
    static std::vector<std::string> Written()
    {
        std::lock_guard<std::mutex> lock(theMutex);
        return theWritten;
    }
    static void Forget()
    {
        std::lock_guard<std::mutex> lock(theMutex);
        theWritten.clear();
        theOpen = true;
    }

private:
    static std::mutex theMutex;
    static std::condition_variable theOpened;
    static bool theOpen;
    static std::vector<std::string> theWritten;
};
std::mutex CNotingWriter::theMutex;
std::condition_variable CNotingWriter::theOpened;
bool CNotingWriter::theOpen = true;
std::vector<std::string> CNotingWriter::theWritten;

// A 2x1 picture whose first pixel is nFirst, for the folder strFolder.
CPictureJob Job(const std::string& strFolder, uint32_t nFirst)
{
    CPictureJob job;
    job.m_aPixels = {nFirst, 0};
    job.m_nWidth = 2;
    job.m_nHeight = 1;
    job.m_strFolder = strFolder;
    job.m_time.tm_year = 130;
    job.m_time.tm_mday = 1;
    job.m_pfnWrite = CNotingWriter::Write;
    return job;
}

class PictureThread : public ::testing::Test
{
protected:
    PictureThread() { CNotingWriter::Forget(); }
    ~PictureThread() override { CNotingWriter::Open(); }
};

TEST_F(PictureThread, OutcomesComeBackInOrderOnlyOnceWritten)
{
    CPictureThread thread;
    std::vector<CPictureOutcome> outcomes;
    CNotingWriter::Shut();
    std::string strError;
    for (uint32_t n : {1u, 2u, 3u})
        ASSERT_TRUE(thread.Start(Job("/f" + std::to_string(n), n), &strError)) << strError;
    thread.TakeFinished(&outcomes);
    EXPECT_TRUE(outcomes.empty()) << "an outcome came back before its picture was written";
    CNotingWriter::Open();
    thread.WaitAll();
    thread.TakeFinished(&outcomes);
    ASSERT_EQ(outcomes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(outcomes[i].m_bSaved);
        EXPECT_EQ(outcomes[i].m_strPath, "/f" + std::to_string(i + 1) + "/vexlor-2030-01-01-00-00-00.png");
    }
    EXPECT_EQ(CNotingWriter::Written(),
              (std::vector<std::string>{"/f1/vexlor-2030-01-01-00-00-00.png 1", "/f2/vexlor-2030-01-01-00-00-00.png 2",
                                        "/f3/vexlor-2030-01-01-00-00-00.png 3"}));
    outcomes.clear();
    thread.TakeFinished(&outcomes);
    EXPECT_TRUE(outcomes.empty()) << "an outcome came back twice";
}

TEST_F(PictureThread, PastTheLimitAJobIsRefusedWithTheReason)
{
    CPictureThread thread;
    CNotingWriter::Shut();
    std::string strError;
    for (size_t i = 0; i < CPictureThread::kMaxUnfinished; ++i)
        ASSERT_TRUE(thread.Start(Job("/f", static_cast<uint32_t>(i)), &strError)) << strError;
    EXPECT_FALSE(thread.Start(Job("/f", 99), &strError));
    EXPECT_EQ(strError, "cannot save the picture: 4 pictures are still being written; try again in a moment");
    CNotingWriter::Open();
    thread.WaitAll();
    EXPECT_EQ(CNotingWriter::Written().size(), CPictureThread::kMaxUnfinished);
    strError.clear();
    EXPECT_TRUE(thread.Start(Job("/f", 5), &strError)) << "the limit stayed after the pictures were written";
}

TEST_F(PictureThread, TheEndWaitsForEveryJobTakenOver)
{
    std::thread opener;
    {
        CPictureThread thread;
        CNotingWriter::Shut();
        std::string strError;
        for (uint32_t n : {7u, 8u})
            ASSERT_TRUE(thread.Start(Job("/end", n), &strError)) << strError;
        // Opened from another thread while the end waits.
        opener = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            CNotingWriter::Open();
        });
    }
    opener.join();
    EXPECT_EQ(CNotingWriter::Written().size(), 2u);
}

CPictureThread* theEndingThread = nullptr;

// The display lost while pictures are being written: the backend's abrupt
// end first finishes them and prints their paths, once.
TEST_F(PictureThread, AnAbruptEndFinishesAndPrintsThePicturesFirst)
{
    CPictureThread thread;
    theEndingThread = &thread;
    SetBeforeAbruptEnd([] { FinishAndPrintPictures(theEndingThread); });
    CNotingWriter::Shut();
    std::string strError;
    for (uint32_t n : {1u, 2u})
        ASSERT_TRUE(thread.Start(Job("/lost" + std::to_string(n), n), &strError)) << strError;
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        CNotingWriter::Open();
    });
    testing::internal::CaptureStdout();
    RunBeforeAbruptEnd();
    RunBeforeAbruptEnd();
    const std::string strOut = testing::internal::GetCapturedStdout();
    opener.join();
    EXPECT_EQ(CNotingWriter::Written().size(), 2u);
    EXPECT_EQ(strOut, "/lost1/vexlor-2030-01-01-00-00-00.png\n/lost2/vexlor-2030-01-01-00-00-00.png\n");
    theEndingThread = nullptr;
}

} // namespace
