// Saving the picture: where it goes, what it is named, that the file holds
// the frame's pixels, that no file is written over, and what the user hears
// when it cannot be written.

#include "app/screenshot.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/viewer_app.h"
#include "app/viewer_wnd.h"
#include "platform/headless.h"
#include "platform/wnd_backend.h"
#include "png_file.h"
#include "render/camera.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, gone with it.
class CTempDir
{
public:
    CTempDir()
    {
        m_path = fs::temp_directory_path() /
                 ("vexlor-shot-" + std::to_string(getpid()) + "-" + std::to_string(theSerial++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CTempDir()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    std::string Path(const std::string& strName = "") const { return strName.empty() ? m_path.string() : (m_path / strName).string(); }

private:
    static int theSerial;
    fs::path m_path;
};
int CTempDir::theSerial = 0;

// The environment a test gives PicturesFolder.
std::map<std::string, std::string> theEnv;
const char* FakeEnv(const char* pszName)
{
    auto it = theEnv.find(pszName);
    return it != theEnv.end() ? it->second.c_str() : nullptr;
}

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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    *pWidth = static_cast<int>(image.width);
    *pHeight = static_cast<int>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return pixels;
}

std::vector<std::string> FilesIn(const std::string& strFolder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(strFolder))
        files.push_back(entry.path().string());
    return files;
}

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

TEST(Screenshot, PicturesFolderTakesTheFirstThatIsAFolder)
{
    CTempDir home;
    fs::create_directories(home.Path("env-pics"));
    fs::create_directories(home.Path("file-pics"));
    fs::create_directories(home.Path(".config"));
    std::ofstream(home.Path(".config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"$HOME/file-pics\"\n";

    theEnv = {{"HOME", home.Path()}, {"XDG_PICTURES_DIR", home.Path("env-pics")}};
    EXPECT_EQ(PicturesFolder(FakeEnv), home.Path("env-pics"));
    theEnv["XDG_PICTURES_DIR"] = home.Path("missing");
    EXPECT_EQ(PicturesFolder(FakeEnv), home.Path("file-pics"));
    theEnv["XDG_CONFIG_HOME"] = home.Path("elsewhere");
    EXPECT_EQ(PicturesFolder(FakeEnv), ".") << "user-dirs.dirs is read from XDG_CONFIG_HOME when it is set";
    fs::create_directories(home.Path("Pictures"));
    EXPECT_EQ(PicturesFolder(FakeEnv), home.Path("Pictures"));
    theEnv.erase("XDG_CONFIG_HOME");
    fs::remove(home.Path("file-pics"));
    EXPECT_EQ(PicturesFolder(FakeEnv), home.Path("Pictures"));
    fs::remove(home.Path("Pictures"));
    EXPECT_EQ(PicturesFolder(FakeEnv), ".");
    theEnv = {};
    EXPECT_EQ(PicturesFolder(FakeEnv), ".");
}

TEST(Screenshot, NameTellsTheDateAndTime)
{
    EXPECT_EQ(ScreenshotBaseName(Time(2031, 2, 3, 4, 5, 6)), "vexlor-2031-02-03-04-05-06");
    EXPECT_EQ(ScreenshotBaseName(Time(1999, 12, 31, 23, 59, 59)), "vexlor-1999-12-31-23-59-59");
}

TEST(Screenshot, TheFileHoldsTheFramesPixelsAndNoFileIsWrittenOver)
{
    CTempDir folder;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 5));
    for (int i = 0; i < 7 * 5; ++i)
        bitmap.Pixels()[i] = static_cast<uint32_t>(i * 0x010203 + 0x0a0b0c) & 0xFFFFFF;
    const std::tm time = Time(2030, 1, 2, 3, 4, 5);

    std::string strPath, strError;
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
    EXPECT_TRUE(FilesIn(folder.Path()).empty());

    EXPECT_FALSE(WriteScreenshot(bitmap, folder.Path(), Time(2030, 1, 1, 0, 0, 0), nullptr, &strPath, &strError));
    EXPECT_EQ(strError, "this program cannot save pictures");
}

// The viewer's F12 and Print on the headless screen.
class ViewerScreenshot : public ::testing::Test
{
protected:
    ViewerScreenshot() : m_screen(160, 120)
    {
        theCamera = CCamera();
        thePictureWriter = WritePng;
        theScreenshotSaver = SaveScreenshotInPictures;
        const char* pszOld = std::getenv("XDG_PICTURES_DIR");
        m_bHadOld = pszOld != nullptr;
        m_strOld = m_bHadOld ? pszOld : "";
    }
    ~ViewerScreenshot() override
    {
        theCamera = CCamera();
        thePictureWriter = nullptr;
        theScreenshotSaver = nullptr;
        if (m_bHadOld)
            setenv("XDG_PICTURES_DIR", m_strOld.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }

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
        return std::vector<uint32_t>(m_pWnd->m_bitmap.Pixels(), m_pWnd->m_bitmap.Pixels() + 160 * 120);
    }
    const CWndOverlay& Overlay() const { return m_screen.TopWindow()->m_overlay; }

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
    for (UINT nKey : {VK_F12, VK_SNAPSHOT}) {
        const std::vector<std::string> before = FilesIn(folder.Path());
        const std::vector<uint32_t> frame = Frame();
        m_screen.PostKeyDown(nKey);
        m_screen.RunUntilIdle();
        std::vector<std::string> after = FilesIn(folder.Path());
        ASSERT_EQ(after.size(), before.size() + 1) << nKey;
        std::string strNew;
        for (const std::string& strFile : after)
            if (std::find(before.begin(), before.end(), strFile) == before.end())
                strNew = strFile;
        int nWidth = 0, nHeight = 0;
        EXPECT_EQ(ReadPng(strNew, &nWidth, &nHeight), frame) << nKey;
        EXPECT_EQ(std::vector<uint32_t>(m_screen.Screen()->Pixels(), m_screen.Screen()->Pixels() + 160 * 120), frame)
            << "the note is not in the window's pixels";
        EXPECT_EQ(Overlay().strNote, "Saved " + strNew);
        EXPECT_FALSE(Overlay().bNoteError);
        EXPECT_TRUE(Overlay().NoteShown(m_screen.Now()));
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
    EXPECT_NE(Overlay().strNote.find("cannot write /proc/vexlor-"), std::string::npos) << Overlay().strNote;
    EXPECT_EQ(Frame(), frame);
    EXPECT_FALSE(m_screen.HasQuit());
    ASSERT_EQ(m_screen.RunFrames(2), 2);
    EXPECT_NE(Frame(), frame) << "the viewer stopped turning";
}

} // namespace
