// The viewer's command line for views: --view=VIEW and a picture's view,
// and the mistakes that stop it before any window is made.

#include "app/options.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/picture_view.h"
#include "io/png_file.h"

namespace fs = std::filesystem;

namespace {

// Tests how the viewer's command line takes a view, given as text after --view or read from a PNG
// picture, and how it refuses bad input. The fixture makes a temporary folder and writes two 1×1
// pictures into it: one carrying the formatted SomeView string and one carrying no view. The good
// cases expect the parsed view to equal SomeView and the figure slot to be 7, which is SomeView's
// m_nFigure. The bad cases expect a one-line reason and an untouched figure slot.
CViewState SomeView()
{
    CViewState view;
    view.m_nFigure = 7;
    view.m_mOrientation.SetPlaneRotation(0, 1, 0.25);
    view.m_dRateX = 0.01;
    view.m_fEyeW = 1.0f;
    view.m_fEyeDist = 2.0f;
    view.m_fRange = 6.0f;
    view.m_fAperture = 0.9f;
    return view;
}

// No program name goes first, so args[0] is the first option, which is why failure messages print
// it.
bool Parse(std::vector<const char*> args, CViewerOptions* pOptions, std::string* pError)
{
    return ParseViewerOptions(static_cast<int>(args.size()), args.data(), nullptr, pOptions, pError);
}

class ViewOptions : public ::testing::Test
{
protected:
    ViewOptions()
    {
        // The process id in the folder name keeps test processes running at once from sharing
        // files.
        m_folder = fs::temp_directory_path() / ("vexlor-view-options-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        m_strView = FormatViewString(SomeView());
        m_strPicture = (m_folder / "picture.png").string();
        m_strPlain = (m_folder / "plain.png").string();
        const uint32_t aPixels[1] = {0};
        std::string strError;
        // Only picture.png gets the view string as its extra argument; plain.png is written
        // without it, so it is the file that "carries no Vexlor view".
        EXPECT_TRUE(WritePng(m_strPicture.c_str(), aPixels, 1, 1, false, &strError, m_strView.c_str()));
        EXPECT_TRUE(WritePng(m_strPlain.c_str(), aPixels, 1, 1, false, &strError));
    }
    ~ViewOptions() override
    {
        // The error_code overload of remove_all reports failure through error instead of throwing
        // from a destructor.
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    fs::path m_folder;
    std::string m_strView;
    std::string m_strPicture;
    std::string m_strPlain;
};

TEST_F(ViewOptions, ViewAndPictureGiveTheViewAndItsFigure)
{
    const std::string strViewArg = "--view=" + m_strView;
    // The forms cover --view=VIEW, --view VIEW followed by another option, a bare picture path,
    // and a picture placed after --window.
    const std::vector<std::vector<const char*>> kGood = {
        {strViewArg.c_str()},
        {"--view", m_strView.c_str(), "--window=300x200"},
        {m_strPicture.c_str()},
        {"--window", m_strPicture.c_str()},
    };
    for (const auto& args : kGood) {
        CViewerOptions options;
        std::string strError;
        ASSERT_TRUE(Parse(args, &options, &strError)) << args[0] << ": " << strError;
        EXPECT_TRUE(options.m_bView) << args[0];
        EXPECT_TRUE(SameView(options.m_view, SomeView())) << args[0];
        EXPECT_EQ(options.m_nFigureSlot, 7) << args[0];
    }
    CViewerOptions options;
    std::string strError;
    // A figure chosen without any view leaves m_bView false.
    ASSERT_TRUE(Parse({"--figure=3"}, &options, &strError)) << strError;
    EXPECT_FALSE(options.m_bView);
}

TEST_F(ViewOptions, MistakesAreNamedInOneLine)
{
    const std::string strViewArg = "--view=" + m_strView;
    const std::string strMissing = (m_folder / "missing.png").string();
    // A FIFO with no writer is refused at once, not waited on.
    const std::string strFifo = (m_folder / "fifo.png").string();
    // The pipe case needs a real FIFO, so a failed mkfifo stops the test.
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strFolder = (m_folder / "folder.png").string();
    fs::create_directories(strFolder);
    struct CBad
    {
        std::vector<const char*> args;
        const char* pszReason;
    };
    // Each reason is matched as a substring of the error, so the message may carry more text
    // around it.
    const CBad kBad[] = {
        {{"--view=v1.600-cell.AAAA"}, "bad view for '--view': its data is 4 characters long"},
        {{"--view=hello"}, "bad view for '--view': not a view"},
        {{"--view="}, "bad view for '--view': the view is empty"},
        {{"--view"}, "needs a value"},
        {{strViewArg.c_str(), "--figure=2"}, "both choose the figure"},
        {{"--figure=2", m_strPicture.c_str()}, "both choose the figure"},
        {{strViewArg.c_str(), m_strPicture.c_str()}, "both give the view"},
        {{m_strPicture.c_str(), strViewArg.c_str()}, "both give the view"},
        {{m_strPlain.c_str()}, "carries no Vexlor view"},
        {{strMissing.c_str()}, "no such picture"},
        {{strFifo.c_str()}, "it is a pipe, not a file"},
        {{"/dev/zero"}, "it is a device, not a file"},
        {{strFolder.c_str()}, "it is a folder, not a file"},
    };
    for (const CBad& bad : kBad) {
        CViewerOptions options;
        // Slot 11 is a marker: if a refused command line wrote the slot, the last check in the
        // loop catches it.
        options.m_nFigureSlot = 11;
        std::string strError;
        EXPECT_FALSE(Parse(bad.args, &options, &strError)) << bad.args[0];
        EXPECT_NE(strError.find(bad.pszReason), std::string::npos) << bad.args[0] << ": " << strError;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << strError;
        EXPECT_EQ(options.m_nFigureSlot, 11) << "options changed on a mistake";
    }
}

} // namespace
