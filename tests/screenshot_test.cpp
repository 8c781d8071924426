// Saving the picture: where it goes, what it is named, that the file holds
// the frame's pixels, that no file is written over, and what the user hears
// when it cannot be written.

#include "app/screenshot.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/picture_saver.h"
#include "app/picture_thread.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "framework/wnd_backend.h"
#include "io/png_file.h"
#include "platform/headless/headless.h"
#include "render/camera.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, gone with it.
class CTempDir
{
public:
    // Each folder is named by the process id and a serial, so folders of one run differ and a
    // parallel run of the tests gets folders of its own. The remove_all first clears a folder an
    // earlier run with the same id left behind.
    CTempDir()
    {
        // For process 4711, the third folder made is "<temp>/vexlor-shot-4711-2": the serial is
        // read, then raised.
        m_path =
            fs::temp_directory_path() / ("vexlor-shot-" + std::to_string(getpid()) + "-" + std::to_string(theSerial++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CTempDir()
    {
        // The error_code form of remove_all reports a failure in error instead of throwing, and
        // this destructor has nowhere to throw to.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    // With no name it gives the folder itself, which the tests pass as a folder to save into.
    std::string Path(const std::string& strName = "") const
    {
        return strName.empty() ? m_path.string() : (m_path / strName).string();
    }

private:
    // Counts the folders this process has made, from 0.
    static int theSerial;
    fs::path m_path;
};
int CTempDir::theSerial = 0;

// The environment a test gives PicturesFolder.
std::map<std::string, std::string> theEnv;
// Stands in for getenv, reading theEnv only. It gives null for a name that is not set. The pointer
// is into theEnv's string and holds only until theEnv changes.
const char* FakeEnv(const char* pszName)
{
    auto it = theEnv.find(pszName);
    return it != theEnv.end() ? it->second.c_str() : nullptr;
}

// std::tm counts years from 1900 and months from 0, so Time(2031, 2, 3, ...) sets tm_year 131 and
// tm_mon 1. Fields not set stay zero.
std::tm Time(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    std::tm time{};
    time.tm_year = nYear - 1900;
    time.tm_mon = nMonth - 1;
    time.tm_mday = nDay;
    time.tm_hour = nHour;
    time.tm_min = nMinute;
    time.tm_sec = nSecond;
    return time;
}

// The pixels of a PNG file as 0x00RRGGBB; empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::string& strPath, int* pWidth, int* pHeight)
{
    // The simplified libpng API needs the struct zeroed and its version set before begin_read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return {};
    // The format is set after the header is read and asks libpng for three bytes a pixel. Alpha is
    // dropped, so a file is compared by its colors only.
    image.format = PNG_FORMAT_RGB;
    // For this format PNG_IMAGE_SIZE is width times height times 3 bytes.
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A stride of 0 means rows packed one after the other. There is no background color and no
    // colormap.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    *pWidth = static_cast<int>(image.width);
    *pHeight = static_cast<int>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return pixels;
}

// Full paths of every entry, of any kind, in no set order; it throws if the folder is missing.
std::vector<std::string> FilesIn(const std::string& strFolder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(strFolder))
        files.push_back(entry.path().string());
    return files;
}

// The home given is "/home/u". "$HOME" counts only as the whole first part of the value, so
// "$HOMEWORK" gives "". The last assignment wins. A relative path, an unclosed quote or a
// commented line gives "", as does an empty file.
TEST(Screenshot, UserDirsNamesThePicturesFolderUnderHomeOrAbsolutely)
{
    const struct
    {
        const char* pszFile;
        const char* pszExpected;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/u/B"},
        {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/pics\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/open\n", ""},
        {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PicturesDirFromUserDirs(c.pszFile, "/home/u"), c.pszExpected) << c.pszFile;
}

// Puts "$ROOT" and "$HOME" in a case's text.
std::string Expand(std::string strText, const std::string& strRoot)
{
    // Every "$HOME" becomes "<root>/home" and every "$ROOT" the root. Each search starts again
    // from the front, so a value holding its own name would never end; temporary paths hold no
    // "$". With root /tmp/r, "$HOME/env-pics" becomes "/tmp/r/home/env-pics".
    for (const auto& [strName, strValue] : {std::pair<std::string, std::string>{"$HOME", strRoot + "/home"},
                                            std::pair<std::string, std::string>{"$ROOT", strRoot}})
        for (size_t n = strText.find(strName); n != std::string::npos; n = strText.find(strName))
            strText.replace(n, strName.size(), strValue);
    return strText;
}

// Runs in a folder of the test's choosing and goes back where it was.
class CInFolder
{
public:
    // The current folder belongs to the whole process. The destructor puts it back even when an
    // ASSERT returns from the test early.
    explicit CInFolder(const std::string& strFolder) : m_before(fs::current_path()) { fs::current_path(strFolder); }
    ~CInFolder() { fs::current_path(m_before); }

private:
    fs::path m_before;
};

// The folder is XDG_PICTURES_DIR's, else user-dirs.dirs', when it names a
// folder; else ~/Pictures, made if missing; the current folder only when
// none of them can be had; always as an absolute path. $ROOT/home is the
// home folder, with the folders env-pics and file-pics; the test runs in
// $ROOT/work, which holds rel-pics.
TEST(Screenshot, PicturesFolderIsTheUsersAndTheCurrentOneOnlyAsTheLastResort)
{
    const struct
    {
        const char* pszEnv;      // XDG_PICTURES_DIR, or null for none
        const char* pszUserDirs; // user-dirs.dirs' XDG_PICTURES_DIR, or null for no file
        const char* pszHome;     // HOME, or null for none
        const char* pszPictures; // what ~/Pictures is: "dir", "file" or "" (nothing)
        bool bConfigElsewhere;   // XDG_CONFIG_HOME names a folder with no user-dirs.dirs
        const char* pszExpected;
    } cases[] = {
        {"$HOME/env-pics", "$HOME/file-pics", "$HOME", "dir", false, "$HOME/env-pics"},
        {"$HOME/env-pics/", nullptr, "$HOME", "", false, "$HOME/env-pics"},
        {"rel-pics", nullptr, "$HOME", "", false, "$ROOT/work/rel-pics"},
        {"$HOME/missing", "$HOME/file-pics", "$HOME", "dir", false, "$HOME/file-pics"},
        {"$HOME/.config/user-dirs.dirs", nullptr, "$HOME", "dir", false, "$HOME/Pictures"},
        {nullptr, "$HOME/file-pics", "$HOME", "", false, "$HOME/file-pics"},
        {nullptr, "$HOME/missing", "$HOME", "dir", false, "$HOME/Pictures"},
        {nullptr, "$HOME/file-pics", "$HOME", "", true, "$HOME/Pictures"},
        {nullptr, nullptr, "$HOME", "", false, "$HOME/Pictures"},
        {nullptr, nullptr, "$HOME", "file", false, "$ROOT/work"},
        {nullptr, nullptr, "$ROOT/no-such-home", "", false, "$ROOT/work"},
        {nullptr, nullptr, nullptr, "", false, "$ROOT/work"},
        {"$HOME/missing", nullptr, nullptr, "", false, "$ROOT/work"},
    };
    // Each case is traced with its inputs, since the cases share a single expectation line.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("XDG_PICTURES_DIR=") + (c.pszEnv ? c.pszEnv : "(unset)") + " user-dirs=" +
                     (c.pszUserDirs ? c.pszUserDirs : "(none)") + " HOME=" + (c.pszHome ? c.pszHome : "(unset)") +
                     " ~/Pictures=" + c.pszPictures + (c.bConfigElsewhere ? " XDG_CONFIG_HOME elsewhere" : ""));
        // A fresh root for each case, so a Pictures folder made by PicturesFolder in one case is
        // not there for the next.
        CTempDir root;
        const std::string strRoot = root.Path();
        // home/Pictures is left out here; each case makes it as a folder, as a file or not at all.
        for (const char* pszFolder : {"home/env-pics", "home/file-pics", "home/.config", "work/rel-pics", "config"})
            fs::create_directories(root.Path(pszFolder));
        if (c.pszUserDirs != nullptr)
            std::ofstream(root.Path("home/.config/user-dirs.dirs"))
                << "XDG_PICTURES_DIR=\"" << Expand(c.pszUserDirs, strRoot) << "\"\n";
        if (std::string(c.pszPictures) == "dir")
            fs::create_directories(root.Path("home/Pictures"));
        else if (std::string(c.pszPictures) == "file")
            std::ofstream(root.Path("home/Pictures")) << "not a folder";
        // Emptied so that a variable set for the previous case is not seen.
        theEnv = {};
        if (c.pszEnv != nullptr)
            theEnv["XDG_PICTURES_DIR"] = Expand(c.pszEnv, strRoot);
        if (c.pszHome != nullptr)
            theEnv["HOME"] = Expand(c.pszHome, strRoot);
        if (c.bConfigElsewhere)
            theEnv["XDG_CONFIG_HOME"] = root.Path("config");

        // A relative XDG_PICTURES_DIR is taken from the current folder, so "rel-pics" gives
        // "$ROOT/work/rel-pics".
        const CInFolder inWork(root.Path("work"));
        const std::string strFolder = PicturesFolder(FakeEnv);
        EXPECT_EQ(strFolder, Expand(c.pszExpected, strRoot));
        // The folder given must exist, the ~/Pictures made for a missing one too.
        EXPECT_TRUE(fs::is_directory(strFolder));
    }
    // Left empty, so no later test sees this test's last case.
    theEnv = {};
}

TEST(Screenshot, NameTellsTheDateAndTime)
{
    // Each field has two digits, zero-filled: February becomes "02".
    EXPECT_EQ(ScreenshotBaseName(Time(2031, 2, 3, 4, 5, 6)), "vexlor-2031-02-03-04-05-06");
    EXPECT_EQ(ScreenshotBaseName(Time(1999, 12, 31, 23, 59, 59)), "vexlor-1999-12-31-23-59-59");
}

TEST(Screenshot, TheFileHoldsTheFramesPixelsAndNoFileIsWrittenOver)
{
    CTempDir folder;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 5));
    // Each of the 35 pixels differs, and none has bits above the 24 of color, so a read through
    // RGB matches them exactly. Pixel 1 is 0x0a0b0c + 0x010203 = 0x0b0d0f.
    for (int i = 0; i < 7 * 5; ++i)
        bitmap.Pixels()[i] = static_cast<uint32_t>(i * 0x010203 + 0x0a0b0c) & 0xFFFFFF;
    const std::tm time = Time(2030, 1, 2, 3, 4, 5);

    std::string strPath, strError;
    // WritePng itself is passed as the writer; WriteScreenshot builds the name from the folder and
    // the time.
    ASSERT_TRUE(WriteScreenshot(bitmap, folder.Path(), time, WritePng, &strPath, &strError)) << strError;
    EXPECT_EQ(strPath, folder.Path("vexlor-2030-01-02-03-04-05.png"));
    int nWidth = 0, nHeight = 0;
    const std::vector<uint32_t> first = ReadPng(strPath, &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 7);
    EXPECT_EQ(nHeight, 5);
    EXPECT_EQ(first, std::vector<uint32_t>(bitmap.Pixels(), bitmap.Pixels() + 7 * 5));

    // The same second again: a new name, the first file as it was.
    bitmap.Pixels()[0] = 0xFFFFFF;
    std::string strSecond;
    ASSERT_TRUE(WriteScreenshot(bitmap, folder.Path(), time, WritePng, &strSecond, &strError)) << strError;
    // The number goes before the extension: "...-05.png" becomes "...-05-2.png".
    EXPECT_EQ(strSecond, folder.Path("vexlor-2030-01-02-03-04-05-2.png"));
    EXPECT_EQ(ReadPng(strPath, &nWidth, &nHeight), first);
    EXPECT_EQ(ReadPng(strSecond, &nWidth, &nHeight)[0], 0xFFFFFFu);
}

TEST(Screenshot, AFolderThatCannotBeWrittenGivesTheReason)
{
    CTempDir folder;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 4, 4));
    std::string strPath, strError;
    const std::string strMissing = folder.Path("no-such-folder");
    EXPECT_FALSE(WriteScreenshot(bitmap, strMissing, Time(2030, 1, 1, 0, 0, 0), WritePng, &strPath, &strError));
    EXPECT_NE(strError.find(strMissing), std::string::npos) << strError;
    EXPECT_NE(strError.find("No such file or directory"), std::string::npos) << strError;
    EXPECT_TRUE(strPath.empty());
    // A failed write leaves nothing in the parent folder either.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());

    // No writer at all is refused with a message of its own, before any folder is touched.
    EXPECT_FALSE(WriteScreenshot(bitmap, folder.Path(), Time(2030, 1, 1, 0, 0, 0), nullptr, &strPath, &strError));
    EXPECT_EQ(strError, "this program cannot save pictures");
}

// A writer that, as another viewer saving in the same second would, puts
// a picture of its own at the name while this one is being written.
bool WriteWhileAnotherTakesTheName(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                                   std::string* pError, const char* pszView, std::string* pNewPath)
{
    // The plain file lands at the name just before WritePng claims it, so WritePng must find the
    // name taken and move on to the next free one.
    std::ofstream(pszPath) << "another viewer's picture";
    return WritePng(pszPath, pPixels, nWidth, nHeight, bAlpha, pError, pszView, pNewPath);
}

TEST(Screenshot, APictureSavedMeanwhileUnderTheSameNameIsKept)
{
    CTempDir folder;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 2));
    for (int i = 0; i < 3 * 2; ++i)
        bitmap.Pixels()[i] = 0x102030u * static_cast<uint32_t>(i + 1) & 0xFFFFFF;
    const std::tm time = Time(2030, 6, 7, 8, 9, 10);
    std::string strPath, strError;
    ASSERT_TRUE(WriteScreenshot(bitmap, folder.Path(), time, WriteWhileAnotherTakesTheName, &strPath, &strError))
        << strError;
    // The name was free when the screenshot's name was chosen, and is taken only when the writer
    // runs; the picture still goes to "-2".
    EXPECT_EQ(strPath, folder.Path("vexlor-2030-06-07-08-09-10-2.png"));
    std::ifstream other(folder.Path("vexlor-2030-06-07-08-09-10.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), std::istreambuf_iterator<char>()),
              "another viewer's picture");
    int nWidth = 0, nHeight = 0;
    EXPECT_EQ(ReadPng(strPath, &nWidth, &nHeight), std::vector<uint32_t>(bitmap.Pixels(), bitmap.Pixels() + 6));
    // Only the other viewer's file and this picture: nothing hidden is left beside them.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 2u);
}

// The viewer's F12 and Print on the headless screen.
class ViewerScreenshot : public ::testing::Test
{
protected:
    // The camera and thePictureWriter are shared by every test, so they are reset here and in the
    // destructor. XDG_PICTURES_DIR in the real environment is kept, to be put back as it was, or
    // unset if it was not set.
    ViewerScreenshot() : m_screen(160, 120)
    {
        theCamera = CCamera();
        thePictureWriter = WritePng;
        const char* pszOld = std::getenv("XDG_PICTURES_DIR");
        m_bHadOld = pszOld != nullptr;
        m_strOld = m_bHadOld ? pszOld : "";
    }
    ~ViewerScreenshot() override
    {
        theCamera = CCamera();
        thePictureWriter = nullptr;
        if (m_bHadOld)
            setenv("XDG_PICTURES_DIR", m_strOld.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }

    // The mouse move makes the view turn, so later frames differ from earlier ones; the test of an
    // unwritable folder relies on that.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        m_screen.PostMouseMove(0, 20, 100); // turning
        m_screen.RunUntilIdle();
        ASSERT_EQ(m_screen.RunFrames(3), 3);
    }

    std::vector<uint32_t> Frame() const
    {
        // A copy, so it stays as it was while later frames change the bitmap.
        return std::vector<uint32_t>(m_pWnd->m_bitmap.Pixels(), m_pWnd->m_bitmap.Pixels() + 160 * 120);
    }
    const CWndOverlay& Overlay() const { return m_screen.TopWindow()->m_overlay; }

    // The core's saver, which writes at once; the desktop's thread is tried
    // below.
    CPictureSaverNow m_saverNow;
    // Declared after m_saverNow, so it is made after the saver it points to and destroyed before
    // it.
    CUsePictureSaver m_useNow{&m_saverNow};
    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
    bool m_bHadOld = false;
    std::string m_strOld;
};

TEST_F(ViewerScreenshot, F12AndPrintSaveTheFrameOnTheScreen)
{
    CTempDir folder;
    setenv("XDG_PICTURES_DIR", folder.Path().c_str(), 1);
    // The same steps hold for both keys, and each one must add a file.
    for (UINT nKey : {VK_F12, VK_SNAPSHOT}) {
        const std::vector<std::string> before = FilesIn(folder.Path());
        const std::vector<uint32_t> frame = Frame();
        m_screen.PostKeyDown(nKey);
        m_screen.RunUntilIdle();
        std::vector<std::string> after = FilesIn(folder.Path());
        ASSERT_EQ(after.size(), before.size() + 1) << nKey;
        std::string strNew;
        // The new file is the one path in after that was not in before.
        for (const std::string& strFile : after)
            if (std::find(before.begin(), before.end(), strFile) == before.end())
                strNew = strFile;
        int nWidth = 0, nHeight = 0;
        EXPECT_EQ(ReadPng(strNew, &nWidth, &nHeight), frame) << nKey;
        // The screen's pixels still equal the frame, so the note is kept in the overlay and not
        // drawn into those pixels.
        EXPECT_EQ(std::vector<uint32_t>(m_screen.Screen()->Pixels(), m_screen.Screen()->Pixels() + 160 * 120), frame)
            << "the note is not in the window's pixels";
        EXPECT_EQ(Overlay().strNote, "Saved " + strNew);
        EXPECT_FALSE(Overlay().bNoteError);
        EXPECT_TRUE(Overlay().NoteShown(m_screen.Now()));
        // A frame between presses, so each key is handled on a frame of its own.
        ASSERT_EQ(m_screen.RunFrames(1), 1);
    }
}

TEST_F(ViewerScreenshot, AnUnwritableFolderIsShownAsAnErrorAndTheViewerGoesOn)
{
    // Not even the superuser makes files in /proc.
    if (!fs::is_directory("/proc"))
        GTEST_SKIP() << "no /proc";
    setenv("XDG_PICTURES_DIR", "/proc", 1);
    const std::vector<uint32_t> frame = Frame();
    m_screen.PostKeyDown(VK_F12);
    m_screen.RunUntilIdle();
    EXPECT_TRUE(Overlay().bNoteError);
    // The message names the file the viewer tried to make, under /proc.
    EXPECT_NE(Overlay().strNote.find("cannot write /proc/vexlor-"), std::string::npos) << Overlay().strNote;
    EXPECT_EQ(Frame(), frame);
    EXPECT_FALSE(m_screen.HasQuit());
    ASSERT_EQ(m_screen.RunFrames(2), 2);
    // Two more frames change the picture, which shows the viewer kept drawing after the failure.
    EXPECT_NE(Frame(), frame) << "the viewer stopped turning";
}

TEST_F(ViewerScreenshot, AProgramWithNoSaverSaysSoAndWritesNothing)
{
    // The page installs no saver: it saves through the browser.
    const CUsePictureSaver useNone(nullptr);
    CTempDir folder;
    setenv("XDG_PICTURES_DIR", folder.Path().c_str(), 1);
    m_screen.PostKeyDown(VK_F12);
    m_screen.RunUntilIdle();
    EXPECT_TRUE(Overlay().bNoteError);
    EXPECT_EQ(Overlay().strNote, "cannot save the picture: this program saves none");
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    ASSERT_EQ(m_screen.RunFrames(1), 1);
}

// A writer held at a gate until the test opens it, as a slow disk would
// hold it; it gives up waiting after a while so that a viewer that waits for
// it on the window's thread fails the test instead of hanging it.
class CWriterGate
{
public:
    // With the gate open, wait_for checks theOpen first and does not wait. When shut, it waits at
    // most 20 seconds, then writes anyway, so a viewer waiting on the window's thread ends the
    // test with failures, not a hang.
    static bool Write(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                      std::string* pError, const char* pszView, std::string* pNewPath)
    {
        {
            std::unique_lock<std::mutex> lock(theMutex);
            theOpened.wait_for(lock, std::chrono::seconds(20), [] { return theOpen; });
        }
        return WritePng(pszPath, pPixels, nWidth, nHeight, bAlpha, pError, pszView, pNewPath);
    }
    static void Close()
    {
        std::lock_guard<std::mutex> lock(theMutex);
        // Set under the lock, so a writer that is checking theOpen sees either the old value or
        // the new one.
        theOpen = false;
    }
    static void Open()
    {
        {
            std::lock_guard<std::mutex> lock(theMutex);
            theOpen = true;
        }
        // Notified after the lock is let go, so the writers that wake can take the mutex at once.
        theOpened.notify_all();
    }

private:
    static std::mutex theMutex;
    static std::condition_variable theOpened;
    static bool theOpen;
};
std::mutex CWriterGate::theMutex;
std::condition_variable CWriterGate::theOpened;
// Open to begin with, so a test that never uses the gate is not held by it.
bool CWriterGate::theOpen = true;

// A writer that takes its time, as a large picture on a slow disk does.
bool WriteSlowly(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                 std::string* pError, const char* pszView, std::string* pNewPath)
{
    // 300 milliseconds: enough that the viewer quits before the write is done, unless it waits for
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return WritePng(pszPath, pPixels, nWidth, nHeight, bAlpha, pError, pszView, pNewPath);
}

// The desktop viewer's F12: the picture is written on a thread of its own.
class ViewerPictureThread : public ViewerScreenshot
{
protected:
    void SetUp() override
    {
        ViewerScreenshot::SetUp();
        // Set after the base SetUp, so this folder is the one the key presses save into.
        setenv("XDG_PICTURES_DIR", m_folder.Path().c_str(), 1);
    }

    CTempDir m_folder;
    CPictureThread m_thread;
    // Made after the base class's members, m_useNow among them, and pointing to the thread
    // declared just before it.
    CUsePictureSaver m_useThread{&m_thread};
};

TEST_F(ViewerPictureThread, ThePictureIsTheFrameOfTheKeyPressWhileTheFramesGoOn)
{
    thePictureWriter = CWriterGate::Write;
    CWriterGate::Close();
    const std::vector<uint32_t> frame = Frame();
    testing::internal::CaptureStdout();
    m_screen.PostKeyDown(VK_F12);
    m_screen.RunUntilIdle();
    ASSERT_EQ(m_screen.RunFrames(5), 5);
    const std::vector<uint32_t> later = Frame();
    // Read before the gate opens: at this point no file may exist and no "Saved" note may be
    // shown.
    const bool bNothingYet = FilesIn(m_folder.Path()).empty() && Overlay().strNote.find("Saved") == std::string::npos;
    // The key is answered at once, before the picture is written.
    EXPECT_EQ(Overlay().strNote, "Saving the picture\xe2\x80\xa6");
    CWriterGate::Open();
    // WaitAll ends when the writing is done; the frame after it lets the window show the outcome.
    m_thread.WaitAll();
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    const std::string strOut = testing::internal::GetCapturedStdout();

    EXPECT_NE(later, frame) << "the frames stopped while the picture was written";
    EXPECT_TRUE(bNothingYet) << "the picture was written on the window's thread";
    const std::vector<std::string> files = FilesIn(m_folder.Path());
    ASSERT_EQ(files.size(), 1u);
    int nWidth = 0, nHeight = 0;
    EXPECT_EQ(ReadPng(files[0], &nWidth, &nHeight), frame) << "the picture is not the frame of the key press";
    // The path is printed once, with a newline.
    EXPECT_EQ(strOut, files[0] + "\n");
    EXPECT_EQ(Overlay().strNote, "Saved " + files[0]);
    EXPECT_FALSE(Overlay().bNoteError);
}

TEST_F(ViewerPictureThread, QuittingRightAfterF12StillWritesThePicture)
{
    thePictureWriter = WriteSlowly;
    const std::vector<uint32_t> frame = Frame();
    testing::internal::CaptureStdout();
    m_screen.PostKeyDown(VK_F12);
    // Escape is posted right after F12, so the viewer quits while the slow writer is still at
    // work.
    m_screen.PostKeyDown(VK_ESCAPE);
    m_screen.RunUntilIdle();
    const std::string strOut = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(m_screen.HasQuit());

    const std::vector<std::string> files = FilesIn(m_folder.Path());
    // The quit waits for the writer: the file is there and whole once the screen has quit.
    ASSERT_EQ(files.size(), 1u) << "the picture was lost at the end";
    int nWidth = 0, nHeight = 0;
    EXPECT_EQ(ReadPng(files[0], &nWidth, &nHeight), frame);
    EXPECT_EQ(strOut, files[0] + "\n") << "the path was not printed before the end";
}

TEST_F(ViewerPictureThread, PressesFasterThanTheDiskAreRefusedPastTheLimitAndSaid)
{
    thePictureWriter = CWriterGate::Write;
    CWriterGate::Close();
    testing::internal::CaptureStderr();
    // Two presses more than the limit, while the gate holds every write.
    for (size_t i = 0; i < CPictureThread::kMaxUnfinished + 2; ++i)
        m_screen.PostKeyDown(VK_F12);
    m_screen.RunUntilIdle();
    // Read before the gate opens, as the notes that follow replace the refusal.
    const bool bRefusedShown =
        Overlay().bNoteError && Overlay().strNote.find("still being written") != std::string::npos;
    CWriterGate::Open();
    m_thread.WaitAll();
    ASSERT_EQ(m_screen.RunFrames(1), 1);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bRefusedShown);
    // Only the presses within the limit were written; the two past it made no file.
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), CPictureThread::kMaxUnfinished);
    EXPECT_NE(strErr.find("vexlor: cannot save the picture: 4 pictures are still being written"), std::string::npos)
        << strErr;
}

} // namespace
