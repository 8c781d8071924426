// The view a picture carries: written into the PNG by the writer, found
// again by the viewer's own small reader, refused with a reason where a
// file holds none; and F12's picture reopening at its own pixels.

#include "app/picture_saver.h"
#include "app/picture_view.h"

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "app/view_string.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "io/png_file.h"
#include "platform/headless/headless.h"
#include "render/camera.h"

namespace fs = std::filesystem;

namespace {

class CTempFolder
{
public:
    CTempFolder()
    {
        // The process id keeps concurrent runs apart and theN keeps folders within one run apart;
        // for example, pid 4242 gives vexlor-view-4242-1 and then vexlor-view-4242-2.
        m_path = fs::temp_directory_path() / ("vexlor-view-" + std::to_string(getpid()) + "-" + std::to_string(++theN));
        // Removing first clears anything an earlier process with the same id left behind, which
        // would otherwise spoil the F12 test's count of exactly one file.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CTempFolder()
    {
        // The error_code overload keeps remove_all from throwing out of a destructor when the
        // folder cannot be removed.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    // An empty name yields the folder itself with a trailing separator, which the F12 test uses
    // both as the pictures folder and for listing.
    std::string Path(const char* pszName) const { return (m_path / pszName).string(); }

private:
    static inline int theN = 0;
    fs::path m_path;
};

std::vector<char> ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    // istreambuf_iterator copies raw bytes, whitespace included; a file that cannot be opened
    // gives an empty vector.
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& strPath, const std::vector<char>& bytes)
{
    std::ofstream out(strPath, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const uint32_t kPixels[6] = {0x000000, 0xFFFFFF, 0x123456, 0x654321, 0x00FF00, 0x0000FF};

TEST(PictureView, TheWriterPutsItInAndTheReaderFindsIt)
{
    CTempFolder folder;
    const std::string strPath = folder.Path("a.png");
    // The text is arbitrary, and the reader must hand it back byte for byte.
    const std::string strView = "v1.tesseract.some-text_that-the-reader-gives-back";
    std::string strError;
    ASSERT_TRUE(WritePng(strPath.c_str(), kPixels, 3, 2, false, &strError, strView.c_str())) << strError;
    std::string strText;
    ASSERT_TRUE(ReadPictureViewText(strPath.c_str(), &strText, &strError)) << strError;
    EXPECT_EQ(strText, strView);

    // Other readers see a normal picture with the same pixels.
    png_image image{};
    // libpng's simplified API needs the version set and every other field zeroed before reading.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, strPath.c_str()));
    // Asking for RGB makes each pixel three bytes, the same 0xRRGGBB layout as kPixels.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
    // Each pixel is rebuilt as red<<16 | green<<8 | blue; bytes 0x12, 0x34, 0x56 give 0x123456,
    // which is kPixels[2].
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2], kPixels[i]);
}

TEST(PictureView, FilesWithoutAViewAreRefusedWithTheReason)
{
    CTempFolder folder;
    std::string strError;
    const std::string strPlain = folder.Path("plain.png");
    ASSERT_TRUE(WritePng(strPlain.c_str(), kPixels, 3, 2, false, &strError));
    const std::string strViewed = folder.Path("viewed.png");
    ASSERT_TRUE(WritePng(strViewed.c_str(), kPixels, 3, 2, false, &strError, "v1.5-cell.xyz"));
    const std::vector<char> viewed = ReadAll(strViewed);
    // Finding the stored text in the raw bytes lets one byte of it be changed, which the reader
    // must report as damage rather than as a missing view.
    const size_t nText = std::string(viewed.begin(), viewed.end()).find("xyz");
    ASSERT_NE(nText, std::string::npos);

    std::vector<char> damaged = viewed;
    damaged[nText] = 'X';
    WriteAll(folder.Path("damaged.png"), damaged);
    // The cut file keeps only the first 20 bytes of a real picture and is expected to count as
    // carrying no view, not as a non-picture.
    WriteAll(folder.Path("cut.png"), std::vector<char>(viewed.begin(), viewed.begin() + 20));
    WriteAll(folder.Path("text.png"), {'h', 'e', 'l', 'l', 'o', '\n'});
    WriteAll(folder.Path("empty.png"), {});
    fs::create_directories(folder.Path("folder.png"));

    struct CCase
    {
        const char* pszName;
        const char* pszReason;
    };
    // Reasons are matched as substrings, and each message must also contain the path.
    const CCase kCases[] = {
        {"plain.png", "carries no Vexlor view"},
        {"damaged.png", "damaged"},
        {"cut.png", "carries no Vexlor view"},
        {"text.png", "is not a picture saved by Vexlor"},
        {"empty.png", "is not a picture saved by Vexlor"},
        {"missing.png", "cannot open"},
        {"folder.png", "is a folder"},
    };
    for (const CCase& c : kCases) {
        const std::string strPath = folder.Path(c.pszName);
        // The sentinel shows that a failed read leaves the caller's text untouched.
        std::string strText = "unchanged";
        strError.clear();
        EXPECT_FALSE(ReadPictureViewText(strPath.c_str(), &strText, &strError)) << c.pszName;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << strError;
        EXPECT_NE(strError.find(strPath), std::string::npos) << "the message names the file: " << strError;
        EXPECT_EQ(strText, "unchanged");
    }
    // A view text that is not a view is named as such.
    CViewState view;
    // This file's view text is read without error as text, but ReadPictureView must refuse it as a
    // view.
    EXPECT_FALSE(ReadPictureView(strViewed.c_str(), &view, &strError));
    EXPECT_NE(strError.find("not one this Vexlor reads"), std::string::npos) << strError;
}

// F12 on the headless screen: its picture carries the view of the picture,
// and a fresh viewer opened at that view draws the same pixels.
TEST(PictureView, F12PictureReopensAtItsOwnPixels)
{
    constexpr int W = 200;
    constexpr int H = 150;
    CTempFolder folder;
    // The old value is kept so it can be restored, because pointing the pictures folder at the
    // temp folder would otherwise leak into later tests.
    const char* pszOld = std::getenv("XDG_PICTURES_DIR");
    const std::string strOld = pszOld != nullptr ? pszOld : "";
    setenv("XDG_PICTURES_DIR", folder.Path("").c_str(), 1);
    thePictureWriter = WritePng;

    std::vector<uint32_t> saved;
    {
        // theCamera is global, so it is reset before each viewer starts and again at the end,
        // keeping the two runs alike and later tests unaffected.
        theCamera = CCamera();
        CHeadlessScreen screen(W, H);
        CPictureSaverNow saver;
        const CUsePictureSaver useSaver(&saver);
        CViewerApp app;
        ASSERT_TRUE(app.InitInstance());
        // The key '4', a mouse move and the up key move the view away from its start, so matching
        // pixels later shows that the view was carried; the check below expects figure 3.
        screen.PostKeyDown('4');
        screen.PostMouseMove(0, 30, 20);
        screen.PostKeyDown(VK_UP);
        screen.RunUntilIdle();
        ASSERT_EQ(screen.RunFrames(9), 9);
        // The pixels are captured after the nine frames and before F12, so they are the frame
        // whose view the picture should hold.
        saved.assign(screen.Screen()->Pixels(), screen.Screen()->Pixels() + W * H);
        screen.PostKeyDown(VK_F12);
        screen.RunUntilIdle();
    }
    thePictureWriter = nullptr;
    if (pszOld != nullptr)
        setenv("XDG_PICTURES_DIR", strOld.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");

    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path("")))
        files.push_back(entry.path().string());
    // Exactly one file is expected, the F12 picture, because the folder started empty.
    ASSERT_EQ(files.size(), 1u);
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ReadPictureView(files[0].c_str(), &view, &strError)) << strError;
    EXPECT_EQ(view.m_nFigure, 3);

    theCamera = CCamera();
    CHeadlessScreen screen(W, H);
    CViewerApp app;
    // m_bView together with m_view opens the fresh viewer at the view that was read back.
    app.m_options.m_bView = true;
    app.m_options.m_view = view;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(screen.RunFrames(1), 1);
    // A single frame must match the saved pixels exactly, not just approximately.
    EXPECT_TRUE(std::vector<uint32_t>(screen.Screen()->Pixels(), screen.Screen()->Pixels() + W * H) == saved);
    theCamera = CCamera();
}

} // namespace
