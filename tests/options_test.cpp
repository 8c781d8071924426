// The viewer's command line: every option, its values, and the mistakes
// that stop it before any window is made.

#include "app/options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A test name from a case's arguments: its row, then the words with every
// character that is not a letter or a digit made '_'.
template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info)
{
    // Names keep to gtest's letters, digits and '_'. The row number keeps them unique where the
    // same words appear on several rows with different XSCREENSAVER_WINDOW values. Row 6,
    // '--window=800x600', becomes row6___window_800x600, and row 0, with no words, is just row0.
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    std::string strName = "row" + std::to_string(info.index);
    for (const char* pszArg : info.param.args) {
        strName += '_';
        for (const char* p = pszArg; *p != '\0'; ++p)
            strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return strName;
}

// Each row gives the words after the program name, the XSCREENSAVER_WINDOW value the parser sees
// (nullptr when it is unset), and every field the parse must leave.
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

// Short names keep each row of the table on one line.
constexpr auto kFull = EViewerDisplay::FullScreen;
constexpr auto kWin = EViewerDisplay::Window;
constexpr auto kForeign = EViewerDisplay::ForeignWindow;

// The first row is the default: full screen, 1280x720, slot 0 and no foreign window. Each key maps
// to the slot one below it, '0' goes to 9, and 'e' and 'R' go to 10 and 11 whatever their case. A
// size stays when a later option changes the display, and so does a window id: '--window-id=7'
// then '--window=300x200' shows a 300x200 window yet keeps 7. --root with no variable falls back
// to full screen, keeping any earlier id.
const CGoodCase kGoodCases[] = {
    {{}, nullptr, false, false, kFull, 1280, 720, 0, 0},
    {{"--help"}, nullptr, true, false, kFull, 1280, 720, 0, 0},
    {{"-h"}, nullptr, true, false, kFull, 1280, 720, 0, 0},
    {{"--version"}, nullptr, false, true, kFull, 1280, 720, 0, 0},
    {{"--fullscreen"}, nullptr, false, false, kFull, 1280, 720, 0, 0},
    {{"--window"}, nullptr, false, false, kWin, 1280, 720, 0, 0},
    {{"--window=800x600"}, nullptr, false, false, kWin, 800, 600, 0, 0},
    {{"--window=1X8192"}, nullptr, false, false, kWin, 1, 8192, 0, 0},
    // A value after a space, as after '='.
    {{"--window", "800x600"}, nullptr, false, false, kWin, 800, 600, 0, 0},
    {{"--window", "800X600", "--figure", "compound"}, nullptr, false, false, kWin, 800, 600, 2, 0},
    {{"--figure", "5", "--window"}, nullptr, false, false, kWin, 1280, 720, 4, 0},
    // --window alone keeps the default size when the next word is an option.
    {{"--window", "--figure=3"}, nullptr, false, false, kWin, 1280, 720, 2, 0},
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
    // The last display option counts, whatever they are: --root reads its
    // window only when it is the last.
    {{"--root", "--window=320x200"}, nullptr, false, false, kWin, 320, 200, 0, 0},
    {{"--root", "--window=320x200"}, "0x1e00007", false, false, kWin, 320, 200, 0, 0},
    {{"--root", "--window=320x200"}, "nonsense", false, false, kWin, 320, 200, 0, 0},
    {{"--root", "--fullscreen"}, "nonsense", false, false, kFull, 1280, 720, 0, 0},
    {{"--root", "--window-id", "9"}, "nonsense", false, false, kForeign, 1280, 720, 0, 9},
    {{"--window=320x200", "--root"}, "0x1e00007", false, false, kForeign, 320, 200, 0, 0x1e00007},
    {{"--window-id=9", "--root"}, "0x1e00007", false, false, kForeign, 1280, 720, 0, 0x1e00007},
    {{"--window-id=9", "--root"}, nullptr, false, false, kFull, 1280, 720, 0, 9},
    {{"--fullscreen", "--window-id=9"}, nullptr, false, false, kForeign, 1280, 720, 0, 9},
};

// How a case reads in the test listing: its arguments.
template <typename TCase>
void PrintArgs(const TCase& c, std::ostream* pOut)
{
    // Both PrintTo overloads share this, so a failing row shows its words and variable rather than
    // raw bytes; any case type with args and pszScreenSaverWindow fits it.
    for (const char* pszArg : c.args)
        *pOut << " '" << pszArg << "'";
    // The variable is printed only when it is set; nullptr means it is unset.
    if (c.pszScreenSaverWindow != nullptr)
        *pOut << " with XSCREENSAVER_WINDOW=" << c.pszScreenSaverWindow;
}

// gtest finds PrintTo by argument-dependent lookup, so it must sit in the same namespace as the
// case type.
void PrintTo(const CGoodCase& c, std::ostream* pOut)
{
    PrintArgs(c, pOut);
}

class GoodOptions : public ::testing::TestWithParam<CGoodCase>
{};

// Every field is compared on every row, so each row pins the defaults as well as what its words
// change.
TEST_P(GoodOptions, AreRead)
{
    const CGoodCase& c = GetParam();
    CViewerOptions options;
    std::string strError;
    ASSERT_TRUE(
        ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), c.pszScreenSaverWindow, &options, &strError))
        << strError;
    EXPECT_EQ(options.m_bHelp, c.bHelp);
    EXPECT_EQ(options.m_bVersion, c.bVersion);
    EXPECT_EQ(options.m_eDisplay, c.eDisplay);
    EXPECT_EQ(options.m_nWindowWidth, c.nWidth);
    EXPECT_EQ(options.m_nWindowHeight, c.nHeight);
    EXPECT_EQ(options.m_nFigureSlot, c.nSlot);
    EXPECT_EQ(options.m_nForeignWindow, c.nForeign);
}

// CaseName turns each row's words into its test name, and PrintTo gives its listing.
INSTANTIATE_TEST_SUITE_P(Table, GoodOptions, ::testing::ValuesIn(kGoodCases), CaseName<CGoodCase>);

struct CBadCase
{
    std::vector<const char*> args;
    const char* pszScreenSaverWindow;
    std::string strError; // the one line, whole
};

// These are the tails of the figure, turn and tour messages, shared by the rows that refuse those
// values; the 'cube' row adds a suggestion after the hint.
const char kBadFigureHint[] =
    "give a key (1-9, 0, E, R), a short name such as compound, a name such as 600-cell or snub 24-cell, or a "
    "diagram such as x3o3o5o (--list-figures lists them)";
const std::string kBadTurnHint = "give RX,RY or RX,RY,RZW, each from -0.2 to 0.2 radians a frame, e.g. 0.01,-0.005";
const std::string kBadTourHint = "give whole seconds from 1 to 86400, or 0 for no tour";

// A word that is not an option is read as a picture saved by Vexlor.
std::string NoPicture(const char* pszWord)
{
    // A leftover word that is neither an option nor a value taken by one is tried as a picture, so
    // its refusal names both readings.
    return std::string("unexpected argument '") + pszWord +
           "': not an option, and no such picture (vexlor takes options and a picture saved by Vexlor)";
}

// Names near a real one, with a wrong case, a single dash or a typo, get that option as a
// suggestion, while '--frobnicate' and '-x' get none; only the name before '=' is quoted. A value
// is taken from the next word only when none follows '=', so '--window=800x600 900x700' leaves
// 900x700 as a stray word. Overflowing sizes, a zero id, ids past 32 bits, exponents, nan, spaces
// and a fourth speed are all refused rather than clipped. '--window --root' with a bad variable
// fails, since --root comes last.
const CBadCase kBadCases[] = {
    {{"--frobnicate"}, nullptr, "unknown option '--frobnicate'"},
    {{"-x"}, nullptr, "unknown option '-x'"},
    {{"--Help"}, nullptr, "unknown option '--Help'; did you mean '--help'?"},
    {{"--windw=800x600"}, nullptr, "unknown option '--windw'; did you mean '--window'?"},
    {{"--figrue", "5"}, nullptr, "unknown option '--figrue'; did you mean '--figure'?"},
    {{"-root"}, nullptr, "unknown option '-root'; did you mean '--root'?"},
    {{"--tur=0,0"}, nullptr, "unknown option '--tur'; did you mean '--turn'?"},
    {{"--versoin"}, nullptr, "unknown option '--versoin'; did you mean '--version'?"},
    {{"extra"}, nullptr, NoPicture("extra")},
    {{"--window", "800x600", "extra"}, nullptr, NoPicture("extra")},
    {{"--window=800x600", "900x700"}, nullptr, NoPicture("900x700")},
    {{"--help=yes"}, nullptr, "option '--help' takes no value"},
    {{"--version=2"}, nullptr, "option '--version' takes no value"},
    {{"--fullscreen=1"}, nullptr, "option '--fullscreen' takes no value"},
    {{"--root=1"}, nullptr, "option '--root' takes no value"},
    {{"--window="}, nullptr, "bad size '' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=800"}, nullptr, "bad size '800' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=0x600"}, nullptr, "bad size '0x600' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window", "0x600"}, nullptr, "bad size '0x600' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=800x8193"}, nullptr, "bad size '800x8193' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window", "16384x16384"},
     nullptr,
     "bad size '16384x16384' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=-8x6"}, nullptr, "bad size '-8x6' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=8x6x"}, nullptr, "bad size '8x6x' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--window=99999999999x1"},
     nullptr,
     "bad size '99999999999x1' for '--window': give WxH, each side 1 to 8192, e.g. 800x600"},
    {{"--figure"}, nullptr, "option '--figure' needs a value"},
    {{"--figure=13"}, nullptr, std::string("bad figure '13' for '--figure': ") + kBadFigureHint},
    {{"--figure", "cube"},
     nullptr,
     std::string("bad figure 'cube' for '--figure': ") + kBadFigureHint + "; did you mean 'tesseract'?"},
    {{"--figure="}, nullptr, std::string("bad figure '' for '--figure': ") + kBadFigureHint},
    {{"--window-id"}, nullptr, "option '--window-id' needs a value"},
    {{"--window-id=0"}, nullptr, "bad window id '0' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=0x"},
     nullptr,
     "bad window id '0x' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=12ab"},
     nullptr,
     "bad window id '12ab' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=-5"},
     nullptr,
     "bad window id '-5' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--window-id=0x100000000"},
     nullptr,
     "bad window id '0x100000000' for '--window-id': give a non-zero X window id, decimal or 0x hex"},
    {{"--root"}, "nonsense", "bad window id 'nonsense' in XSCREENSAVER_WINDOW for '--root': expected an X window id"},
    {{"--window", "--root"},
     "nonsense",
     "bad window id 'nonsense' in XSCREENSAVER_WINDOW for '--root': expected an X window id"},
    {{"--turn"}, nullptr, "option '--turn' needs a value"},
    {{"--turn=0.1"}, nullptr, "bad speeds '0.1' for '--turn': " + kBadTurnHint},
    {{"--turn=0.1,"}, nullptr, "bad speeds '0.1,' for '--turn': " + kBadTurnHint},
    {{"--turn=,0.1"}, nullptr, "bad speeds ',0.1' for '--turn': " + kBadTurnHint},
    {{"--turn=0.1,0.1,0.1,0.1"}, nullptr, "bad speeds '0.1,0.1,0.1,0.1' for '--turn': " + kBadTurnHint},
    {{"--turn=0.21,0"}, nullptr, "bad speeds '0.21,0' for '--turn': " + kBadTurnHint},
    {{"--turn", "0,-0.3"}, nullptr, "bad speeds '0,-0.3' for '--turn': " + kBadTurnHint},
    {{"--turn=0,0,0.2001"}, nullptr, "bad speeds '0,0,0.2001' for '--turn': " + kBadTurnHint},
    {{"--turn=0, 0"}, nullptr, "bad speeds '0, 0' for '--turn': " + kBadTurnHint},
    {{"--turn=nan,0"}, nullptr, "bad speeds 'nan,0' for '--turn': " + kBadTurnHint},
    {{"--turn=1e-3,0"}, nullptr, "bad speeds '1e-3,0' for '--turn': " + kBadTurnHint},
    {{"--tour"}, nullptr, "option '--tour' needs a value"},
    {{"--tour=-1"}, nullptr, "bad time '-1' for '--tour': " + kBadTourHint},
    {{"--tour=86401"}, nullptr, "bad time '86401' for '--tour': " + kBadTourHint},
    {{"--tour", "1.5"}, nullptr, "bad time '1.5' for '--tour': " + kBadTourHint},
    {{"--tour=30s"}, nullptr, "bad time '30s' for '--tour': " + kBadTourHint},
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
    // The whole message is compared and the expected strings hold no newline, so any change of
    // wording, or a trailing newline, breaks the row.
    EXPECT_EQ(strError, c.strError);
    EXPECT_EQ(options.m_nFigureSlot, 7);
}

INSTANTIATE_TEST_SUITE_P(Table, BadOptions, ::testing::ValuesIn(kBadCases), CaseName<CBadCase>);

TEST(ViewerHelp, NamesEveryOptionTheFiguresAndTheControls)
{
    const std::string strUsage = ViewerUsage();
    // Only the first line is pinned, as a prefix; every other fragment may stand anywhere in the
    // text.
    EXPECT_EQ(strUsage.rfind("Usage: vexlor [OPTION]... [PICTURE.png]\n", 0), 0u);
    for (const char* psz : {"--fullscreen",
                            "--window[=WxH]",
                            "1 to 8192",
                            "--figure=K",
                            "--turn=RX,RY[,RZW]",
                            "-0.2 to 0.2",
                            "--tour=SECONDS",
                            "1 to 86400",
                            "--window-id=ID",
                            "--root",
                            "-h, --help",
                            "--version",
                            "--window 800x600",
                            "the last one given counts",
                            "XSCREENSAVER_WINDOW",
                            "XDG_PICTURES_DIR",
                            "~/Pictures",
                            "Escape",
                            "F11",
                            "Insert",
                            "Space",
                            "Exit status"})
        EXPECT_NE(strUsage.find(psz), std::string::npos) << psz;
}

// Each figure on a line of its own: key, the short name --figure takes, name.
TEST(ViewerHelp, ListsTheFiguresWithTheirShortNames)
{
    const std::string strUsage = ViewerUsage();
    // Each line is matched together with its newlines, so the two-space indent and the column
    // padding must stay as shown: the key, then the short name padded to a column, then the full
    // name.
    for (const char* pszLine :
         {"\n  1  16-cell          16-cell\n", "\n  3  compound         tesseract and 16-cell compound\n",
          "\n  5  600-cell         600-cell\n", "\n  0  torus-grid       torus grid\n",
          "\n  E  icosa-meridians  icosahedral meridians\n", "\n  R  icosa-layers     layered icosahedra\n"})
        EXPECT_NE(strUsage.find(pszLine), std::string::npos) << pszLine;
}

// The project's version, 1.1.0 in CMakeLists.txt's project(): a new version
// changes this line with it.
TEST(ViewerVersion, IsTheProjectsVersionOnOneLine)
{
    EXPECT_EQ(ViewerVersion(), "vexlor 1.1.0\n");
}

// A row with no --tour expects m_nTourSeconds of -1, and a row with no --turn expects m_bTurn
// false and all speeds 0.
struct CTurnTourCase
{
    std::vector<const char*> args;
    bool bTurn;
    double dX;
    double dY;
    double dZW;
    int nTour;
};

// '--turn=0,0' sets m_bTurn even though both speeds are zero. A leading '.' or '+' is read, a
// missing third speed is 0, and a later --turn replaces an earlier one. --tour=0 is told apart
// from no tour, which is -1.
const CTurnTourCase kTurnTourCases[] = {
    {{}, false, 0, 0, 0, -1},
    {{"--turn=0.01,-0.005"}, true, 0.01, -0.005, 0, -1},
    {{"--turn", "0.2,-0.2,-0.2"}, true, 0.2, -0.2, -0.2, -1},
    {{"--turn=0,0"}, true, 0, 0, 0, -1},
    {{"--turn=.1,+.05,-.004", "--window"}, true, 0.1, 0.05, -0.004, -1},
    {{"--turn=0.1,0.1", "--turn=0.02,0.03"}, true, 0.02, 0.03, 0, -1},
    {{"--tour=0"}, false, 0, 0, 0, 0},
    {{"--tour", "30"}, false, 0, 0, 0, 30},
    {{"--tour=1", "--root"}, false, 0, 0, 0, 1},
    {{"--tour=86400"}, false, 0, 0, 0, 86400},
    {{"--root", "--turn", "-0.01,0.01", "--tour", "45"}, true, -0.01, 0.01, 0, 45},
};

// The rows run as one loop rather than as parameterized tests, and strArgs labels each failure.
// The speeds are compared exactly, so the parser must give the same double as the literal, e.g.
// -0.005.
TEST(ViewerTurnAndTour, AreRead)
{
    for (const CTurnTourCase& c : kTurnTourCases) {
        std::string strArgs;
        for (const char* psz : c.args)
            strArgs += std::string(" '") + psz + "'";
        CViewerOptions options;
        std::string strError;
        ASSERT_TRUE(ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), nullptr, &options, &strError))
            << strArgs << ": " << strError;
        EXPECT_EQ(options.m_bTurn, c.bTurn) << strArgs;
        EXPECT_EQ(options.m_dTurnX, c.dX) << strArgs;
        EXPECT_EQ(options.m_dTurnY, c.dY) << strArgs;
        EXPECT_EQ(options.m_dTurnZW, c.dZW) << strArgs;
        EXPECT_EQ(options.m_nTourSeconds, c.nTour) << strArgs;
    }
}

} // namespace
