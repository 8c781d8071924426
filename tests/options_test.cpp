// The viewer's command line: every option, its values, and the mistakes
// that stop it before any window is made.

#include "app/options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "vexlor_version.h"

namespace {

// A test name from a case's arguments: its row, then the words with every
// character that is not a letter or a digit made '_'.
template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    std::string strName = "row" + std::to_string(info.index);
    for (const char* pszArg : info.param.args) {
        strName += '_';
        for (const char* p = pszArg; *p != '\0'; ++p)
            strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return strName;
}

struct CGoodCase
{
    std::vector<const char*> args;
    const char* pszScreenSaverWindow;
    bool bHelp;
    bool bVersion;
    EViewerDisplay eDisplay;
    int nWidth;
    int nHeight;
    int nSlot;
    uint64_t nForeign;
};

constexpr auto kFull = EViewerDisplay::FullScreen;
constexpr auto kWin = EViewerDisplay::Window;
constexpr auto kForeign = EViewerDisplay::ForeignWindow;

const CGoodCase kGoodCases[] = {
    {{}, nullptr, false, false, kFull, 1280, 720, 0, 0},
    {{"--help"}, nullptr, true, false, kFull, 1280, 720, 0, 0},
    {{"-h"}, nullptr, true, false, kFull, 1280, 720, 0, 0},
    {{"--version"}, nullptr, false, true, kFull, 1280, 720, 0, 0},
    {{"--fullscreen"}, nullptr, false, false, kFull, 1280, 720, 0, 0},
    {{"--window"}, nullptr, false, false, kWin, 1280, 720, 0, 0},
    {{"--window=800x600"}, nullptr, false, false, kWin, 800, 600, 0, 0},
    {{"--window=1X16384"}, nullptr, false, false, kWin, 1, 16384, 0, 0},
    {{"--window=640x480", "--fullscreen"}, nullptr, false, false, kFull, 640, 480, 0, 0},
    {{"--figure=5"}, nullptr, false, false, kFull, 1280, 720, 4, 0},
    {{"--figure", "0"}, nullptr, false, false, kFull, 1280, 720, 9, 0},
    {{"--figure=e"}, nullptr, false, false, kFull, 1280, 720, 10, 0},
    {{"--figure=R"}, nullptr, false, false, kFull, 1280, 720, 11, 0},
    {{"--figure=600-cell"}, nullptr, false, false, kFull, 1280, 720, 4, 0},
    {{"--figure=Tesseract and 16-cell compound"}, nullptr, false, false, kFull, 1280, 720, 2, 0},
    {{"--figure=torus grid"}, nullptr, false, false, kFull, 1280, 720, 9, 0},
    {{"--figure=icosa-layers"}, nullptr, false, false, kFull, 1280, 720, 11, 0},
    {{"--window-id=4194311"}, nullptr, false, false, kForeign, 1280, 720, 0, 4194311},
    {{"--window-id", "0x40000B"}, nullptr, false, false, kForeign, 1280, 720, 0, 0x40000B},
    {{"--window-id=0xFFFFFFFF"}, nullptr, false, false, kForeign, 1280, 720, 0, 0xFFFFFFFF},
    {{"--root"}, "0x1e00007", false, false, kForeign, 1280, 720, 0, 0x1e00007},
    {{"--root"}, nullptr, false, false, kFull, 1280, 720, 0, 0},
    // The screen saver's variable counts only with --root.
    {{"--window"}, "0x1e00007", false, false, kWin, 1280, 720, 0, 0},
    {{"--window-id=7", "--window=300x200", "--figure=2"}, nullptr, false, false, kWin, 300, 200, 1, 7},
};

// How a case reads in the test listing: its arguments.
template <typename TCase>
void PrintArgs(const TCase& c, std::ostream* pOut)
{
    for (const char* pszArg : c.args)
        *pOut << " '" << pszArg << "'";
    if (c.pszScreenSaverWindow != nullptr)
        *pOut << " with XSCREENSAVER_WINDOW=" << c.pszScreenSaverWindow;
}

void PrintTo(const CGoodCase& c, std::ostream* pOut)
{
    PrintArgs(c, pOut);
}

class GoodOptions : public ::testing::TestWithParam<CGoodCase>
{};

TEST_P(GoodOptions, AreRead)
{
    const CGoodCase& c = GetParam();
    CViewerOptions options;
    std::string strError;
    ASSERT_TRUE(ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), c.pszScreenSaverWindow, &options,
                                   &strError))
        << strError;
    EXPECT_EQ(options.m_bHelp, c.bHelp);
    EXPECT_EQ(options.m_bVersion, c.bVersion);
    EXPECT_EQ(options.m_eDisplay, c.eDisplay);
    EXPECT_EQ(options.m_nWindowWidth, c.nWidth);
    EXPECT_EQ(options.m_nWindowHeight, c.nHeight);
    EXPECT_EQ(options.m_nFigureSlot, c.nSlot);
    EXPECT_EQ(options.m_nForeignWindow, c.nForeign);
}

INSTANTIATE_TEST_SUITE_P(Table, GoodOptions, ::testing::ValuesIn(kGoodCases), CaseName<CGoodCase>);

struct CBadCase
{
    std::vector<const char*> args;
    const char* pszScreenSaverWindow;
    const char* pszError; // the one line, whole
};

const CBadCase kBadCases[] = {
    {{"--frobnicate"}, nullptr, "unknown option '--frobnicate'"},
    {{"-x"}, nullptr, "unknown option '-x'"},
    {{"--Help"}, nullptr, "unknown option '--Help'"},
    {{"extra"}, nullptr,
     "unexpected argument 'extra': not an option, and no such picture (vexlor takes options and a picture saved by "
     "Vexlor)"},
    {{"--window", "800x600"}, nullptr,
     "unexpected argument '800x600': not an option, and no such picture (vexlor takes options and a picture saved "
     "by Vexlor)"},
    {{"--help=yes"}, nullptr, "option '--help' takes no value"},
    {{"--version=2"}, nullptr, "option '--version' takes no value"},
    {{"--fullscreen=1"}, nullptr, "option '--fullscreen' takes no value"},
    {{"--root=1"}, nullptr, "option '--root' takes no value"},
    {{"--window="}, nullptr, "bad window size '' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=800"}, nullptr, "bad window size '800' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=0x600"}, nullptr,
     "bad window size '0x600' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=800x16385"}, nullptr,
     "bad window size '800x16385' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=-8x6"}, nullptr,
     "bad window size '-8x6' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=8x6x"}, nullptr,
     "bad window size '8x6x' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--window=99999999999x1"}, nullptr,
     "bad window size '99999999999x1' for '--window': give WxH, each side 1 to 16384, e.g. 800x600"},
    {{"--figure"}, nullptr, "option '--figure' needs a value"},
    {{"--figure=13"}, nullptr,
     "unknown figure '13' for '--figure': give a key (1-9, 0, E, R) or a name such as 600-cell"},
    {{"--figure=cube"}, nullptr,
     "unknown figure 'cube' for '--figure': give a key (1-9, 0, E, R) or a name such as 600-cell"},
    {{"--figure="}, nullptr,
     "unknown figure '' for '--figure': give a key (1-9, 0, E, R) or a name such as 600-cell"},
    {{"--window-id"}, nullptr, "option '--window-id' needs a value"},
    {{"--window-id=0"}, nullptr,
     "bad window id '0' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=0x"}, nullptr,
     "bad window id '0x' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=12ab"}, nullptr,
     "bad window id '12ab' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=-5"}, nullptr,
     "bad window id '-5' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=0x100000000"}, nullptr,
     "bad window id '0x100000000' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--root"}, "nonsense", "bad window id 'nonsense' in XSCREENSAVER_WINDOW for '--root': expected an X window id"},
    // A mistake anywhere stops the run, even after --help.
    {{"--help", "--bogus"}, nullptr, "unknown option '--bogus'"},
};

void PrintTo(const CBadCase& c, std::ostream* pOut)
{
    PrintArgs(c, pOut);
}

class BadOptions : public ::testing::TestWithParam<CBadCase>
{};

TEST_P(BadOptions, AreRefusedWithOneLineNamingThem)
{
    const CBadCase& c = GetParam();
    CViewerOptions options;
    options.m_nFigureSlot = 7; // must stay: nothing is set on a refusal
    std::string strError;
    EXPECT_FALSE(ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), c.pszScreenSaverWindow, &options,
                                    &strError));
    EXPECT_EQ(strError, c.pszError);
    EXPECT_EQ(options.m_nFigureSlot, 7);
}

INSTANTIATE_TEST_SUITE_P(Table, BadOptions, ::testing::ValuesIn(kBadCases), CaseName<CBadCase>);

TEST(ViewerHelp, NamesEveryOptionTheFiguresAndTheControls)
{
    const std::string strUsage = ViewerUsage();
    for (const char* psz : {"--fullscreen", "--window[=WxH]", "--figure=K", "--window-id=ID", "--root", "-h, --help",
                            "--version", "XSCREENSAVER_WINDOW", "600-cell", "layered icosahedra", "Escape", "F11",
                            "Insert", "Space", "Exit status"})
        EXPECT_NE(strUsage.find(psz), std::string::npos) << psz;
}

TEST(ViewerVersion, IsTheProjectsVersionOnOneLine)
{
    EXPECT_EQ(ViewerVersion(), std::string("vexlor ") + VEXLOR_VERSION + "\n");
    EXPECT_STRNE(VEXLOR_VERSION, "");
}

} // namespace
