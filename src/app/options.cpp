/*
 * Turns the viewer's command line into a CViewerOptions, and writes its help and version text.
 * ParseViewerOptions reads the arguments through CCommandLine with the kViewerOptions table,
 * parsing each value as it comes into a local copy. It then settles what depends on the whole
 * line: which display option came last, the screen saver's window for --root, and whether the view
 * and the figure came from one source only. The caller's options are written only when every
 * argument passed; otherwise pError holds one message and false is returned. ViewerUsage builds
 * the help from the fixed text, the figure table and the control help.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/picture_view.h"
#include "app/tour.h"
#include "app/viewer/controls_help.h"
#include "base/quoted_text.h"
#include "figures/figure_table.h"
#include "vexlor_version.h"

namespace {

// The fixed head of the help. ViewerUsage appends the figure rows, the controls and kUsageEnd
// after it, which is why its last line introduces the list of figures.
const char kUsageHead[] = "Usage: vexlor [OPTION]... [PICTURE.png]\n"
                          "Shows wire-frame figures of four-dimensional space, turning on a black\n"
                          "window; the mouse and the keys steer them. With no option the viewer covers\n"
                          "the whole screen and starts on the 16-cell.\n"
                          "\n"
                          "Options:\n"
                          "  --fullscreen        cover the whole screen (the default)\n"
                          "  --window[=WxH]      a normal, resizable window of W x H pixels (default\n"
                          "                      1280x720, each side 1 to 8192)\n"
                          "  --figure=K          start on figure K: its key, its short name or its name,\n"
                          "                      as listed below, or one of the uniform family by name\n"
                          "                      (rectified 600-cell, 5,8-duoprism) or by diagram\n"
                          "                      (x3o3o5o, x x3o5o, x5o x8o)\n"
                          "  --list-figures      print every figure: the twelve, then the uniform family\n"
                          "  --turn=RX,RY[,RZW]  start turning at these speeds, in radians a frame, each\n"
                          "                      from -0.2 to 0.2 as the controls reach them: RX and RY\n"
                          "                      as the pointer sets them, RZW in the (z, w) plane as Up\n"
                          "                      and Down do (default: standing still in a window or\n"
                          "                      full screen; turning by itself as a screen saver)\n"
                          "  --tour=SECONDS      every SECONDS seconds of the clock, 1 to 86400, move on\n"
                          "                      to another figure and other speeds; 0 never (default:\n"
                          "                      30 with --root and --window-id, never otherwise)\n"
                          "  --tour-figures=LIST the figures a tour shows, in a random order: twelve,\n"
                          "                      polychora (the 47 of A4, B4, F4, H4), prisms, duoprisms,\n"
                          "                      antiprisms, stars (the ten regular star polychora),\n"
                          "                      A4, B4, F4, H4, all, or figures by name, joined by\n"
                          "                      commas (default: twelve,polychora,prisms)\n"
                          "  --seed=N            the tour's order and speeds from N (0 to 2147483647),\n"
                          "                      the same every run; without it they differ run to run\n"
                          "  --view=VIEW         start at VIEW, a view string (v1.<figure>.<data>) as\n"
                          "                      Ctrl+C copies it: the figure, its orientation and\n"
                          "                      turning, the eye, range and aperture, paused or not\n"
                          "  --slice[=H]         start slicing (X): draw the figure's section by the\n"
                          "                      hyperplane across the 4-D eye's axis at height H,\n"
                          "                      -1 < H < 1 (default 0, through the centre)\n"
                          "  --stereo=MODE       start with stereo pairs: cross (a cross-eyed pair, the\n"
                          "                      right eye's picture on the left), parallel (the left\n"
                          "                      eye's on the left), anaglyph (red-cyan glasses, red\n"
                          "                      for the left eye) or off (the default); S cycles them\n"
                          "  PICTURE.png         start at the view a picture saved by Vexlor (F12,\n"
                          "                      vexlor-snap) carries; an SVG or PDF saved by Vexlor\n"
                          "                      (Shift+F12, Ctrl+F12, svg:, pdf:) carries it too\n"
                          "  --window-id=ID      draw into the existing X window ID (decimal or 0x hex),\n"
                          "                      following its size, as a screen-saver module does\n"
                          "  --root              draw into the window named by XSCREENSAVER_WINDOW, as\n"
                          "                      the desktop's screen saver asks; full screen when it is\n"
                          "                      unset\n"
                          "  -h, --help          print this help and exit\n"
                          "  --version           print the version and exit\n"
                          "\n"
                          "A value may follow its option after '=' or as the next word (--figure 5);\n"
                          "--window takes the next word only when it is a size (--window 800x600). Of\n"
                          "--fullscreen, --window, --window-id and --root the last one given counts.\n"
                          "A view names its figure: give --view, a picture or --figure, one of them.\n"
                          "\n"
                          "Figures (key, short name, name; --figure takes any of the three):\n";

const char kUsageEnd[] = "\n"
                         "As a screen saver, add to the screen saver's list of programs:\n"
                         "  vexlor --root\n"
                         "There the figure turns by itself from the start and tours the figures.\n"
                         "\n"
                         "Exit status: 0 done, 1 the viewer could not start or could not write to\n"
                         "standard output, 2 a bad argument.\n"
                         "\n"
                         "Environment:\n"
                         "  XSCREENSAVER_WINDOW  the window --root draws into, set by the screen saver\n"
                         "  XDG_PICTURES_DIR     the folder F12 saves pictures in\n"
                         "\n"
                         "Files:\n"
                         "F12 saves the picture as a PNG file named for the date and time in\n"
                         "XDG_PICTURES_DIR, else in ~/Pictures (made if missing), and only when neither\n"
                         "can be used in the current folder; it prints the file's path. Shift+F12 saves\n"
                         "it as an SVG, Ctrl+F12 as a PDF, and M the figure's 3-D picture as an STL\n"
                         "model, 100 mm across, in the same folder under the same names.\n";

// The ids in kViewerOptions, on which ParseViewerOptions switches.
enum EViewerOption
{
    kOptHelp,
    kOptVersion,
    kOptFullScreen,
    kOptWindow,
    kOptFigure,
    kOptListFigures,
    kOptTurn,
    kOptTour,
    kOptTourFigures,
    kOptSeed,
    kOptWindowId,
    kOptRoot,
    kOptView,
    kOptSlice,
    kOptStereo,
};

// Each row gives the id, the long and short names and whether a value is taken. For --window and
// --slice, whose value is optional, it also gives the test the next word must pass to be read as
// that value.
const COption kViewerOptions[] = {
    {kOptHelp, "--help", "-h", EOptionValue::None, nullptr},
    {kOptVersion, "--version", nullptr, EOptionValue::None, nullptr},
    {kOptFullScreen, "--fullscreen", nullptr, EOptionValue::None, nullptr},
    {kOptWindow, "--window", nullptr, EOptionValue::Optional, LooksLikeSize},
    {kOptFigure, "--figure", nullptr, EOptionValue::Required, nullptr},
    {kOptListFigures, "--list-figures", nullptr, EOptionValue::None, nullptr},
    {kOptTurn, "--turn", nullptr, EOptionValue::Required, nullptr},
    {kOptTour, "--tour", nullptr, EOptionValue::Required, nullptr},
    {kOptTourFigures, "--tour-figures", nullptr, EOptionValue::Required, nullptr},
    {kOptSeed, "--seed", nullptr, EOptionValue::Required, nullptr},
    {kOptWindowId, "--window-id", nullptr, EOptionValue::Required, nullptr},
    {kOptRoot, "--root", nullptr, EOptionValue::None, nullptr},
    {kOptView, "--view", nullptr, EOptionValue::Required, nullptr},
    {kOptSlice, "--slice", nullptr, EOptionValue::Optional, LooksLikeNumber},
    {kOptStereo, "--stereo", nullptr, EOptionValue::Required, nullptr},
};

// Whether a file of that name is there, readable or not.
// Asked of the name, not by opening it: opening a FIFO would wait for a
// writer. What cannot be asked (a folder not to be entered) counts as
// there, so that the reader says what is wrong.
bool Exists(const char* pszPath)
{
    // status with an error_code does not throw. A missing file gives not_found, and any other
    // failure gives another type, so that failure counts as there.
    std::error_code error;
    return std::filesystem::status(pszPath, error).type() != std::filesystem::file_type::not_found;
}

// An X window id: decimal, or hex after 0x, not 0, within 32 bits.
bool ParseWindowId(const char* psz, uint64_t* pId)
{
    // strtoull would skip leading space and accept a sign, negating the value. Refusing them here
    // makes ' 5', '+5' and '-1' fail.
    if (*psz == '\0' || *psz == '-' || *psz == '+' || std::isspace(static_cast<unsigned char>(*psz)))
        return false;
    // Only an x or X after a leading 0 marks hex, so '010' is read as decimal ten.
    const bool bHex = psz[0] == '0' && (psz[1] == 'x' || psz[1] == 'X');
    const char* pszDigits = bHex ? psz + 2 : psz;
    // '0x' alone has no digits to read.
    if (*pszDigits == '\0')
        return false;
    // Every character must be a digit of the base, so text such as '12abc' or '0x1g' fails before
    // strtoull is called.
    for (const char* p = pszDigits; *p != '\0'; ++p)
        if (bHex ? !std::isxdigit(static_cast<unsigned char>(*p)) : !std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    errno = 0;
    char* pEnd = nullptr;
    const unsigned long long nId = std::strtoull(pszDigits, &pEnd, bHex ? 16 : 10);
    // errno reports an overflow of unsigned long long. Beyond that, the id must be non-zero and
    // fit in 32 bits: '0x1a00003' gives 27262979, while '0' and '4294967296' fail.
    if (errno != 0 || *pEnd != '\0' || nId == 0 || nId > 0xFFFFFFFFull)
        return false;
    *pId = nId;
    return true;
}

// "RX,RY" or "RX,RY,RZW", each within the controls' reach; RZW is 0 when
// left out.
bool ParseTurn(const char* psz, double* pX, double* pY, double* pZW)
{
    // Up to three rates, and the third stays 0 when only two are given.
    double adRates[3] = {0, 0, 0};
    int nRates = 0;
    const char* pszStart = psz;
    for (;;) {
        const char* pszComma = std::strchr(pszStart, ',');
        // The part up to the next comma, or the rest of the text after the last comma.
        const std::string strRate =
            pszComma != nullptr ? std::string(pszStart, static_cast<size_t>(pszComma - pszStart)) : pszStart;
        // A fourth part fails before anything is written past adRates, so '0.1,0.1,0.1,0.1' is
        // refused when nRates is 3.
        if (nRates == 3 || !ParseBoundedNumber(strRate.c_str(), -CViewerOptions::kMaxTurnRate,
                                               CViewerOptions::kMaxTurnRate, &adRates[nRates]))
            return false;
        ++nRates;
        if (pszComma == nullptr)
            break;
        pszStart = pszComma + 1;
    }
    // A single rate such as '0.01' is refused: RX and RY are both needed.
    if (nRates < 2)
        return false;
    *pX = adRates[0];
    *pY = adRates[1];
    *pZW = adRates[2];
    return true;
}

// Lets each check set the message and fail in a single return statement.
bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

} // namespace

bool ParseViewerOptions(int argc, const char* const* argv, const char* pszScreenSaverWindow, CViewerOptions* pOptions,
                        std::string* pError)
{
    // Filled here and copied to pOptions only at the end, so a failed parse leaves the caller's
    // options as they were.
    CViewerOptions options;
    // --root reads the screen saver's window only when it is the display
    // option that counts: a later one makes it of no matter.
    bool bRootLast = false;
    // Whether --figure was given. It is checked against bViewFrom after all arguments are read, so
    // their order does not matter.
    bool bFigure = false;
    bool bViewFrom = false;
    std::string strViewFrom; // which argument gave the view, for messages
    // The option count comes from the array's size, so a row added to kViewerOptions is seen here
    // without other changes.
    CCommandLine line(argc, argv, kViewerOptions, static_cast<int>(sizeof kViewerOptions / sizeof kViewerOptions[0]));
    CArgument arg;
    while (line.Next(&arg)) {
        if (arg.m_pOption == nullptr) {
            // A picture saved by Vexlor: the viewer starts at its view.
            const std::string strQuoted = QuotedText(arg.m_pszWord);
            // A second picture, or a picture after --view, is refused, since the view may come
            // from one source only.
            if (bViewFrom)
                return Fail(pError,
                            "the picture " + strQuoted + " and " + strViewFrom + " both give the view: give one");
            // Asked first so that a stray word or a misspelt name is reported as unexpected, not
            // as a picture that cannot be read.
            if (!Exists(arg.m_pszWord))
                return Fail(pError, "unexpected argument " + strQuoted +
                                        ": not an option, and no such picture (vexlor takes options and a picture "
                                        "saved by Vexlor)");
            // The message for a picture that cannot be read is left to ReadPictureView, which is
            // given pError.
            if (!ReadPictureView(arg.m_pszWord, &options.m_view, pError))
                return false;
            bViewFrom = true;
            // Names the source of the view for a later message about a conflict.
            strViewFrom = "the picture " + strQuoted;
            continue;
        }
        const char* pszValue = arg.m_pszValue;
        // Every display option updates bRootLast, so it ends true only when --root is the last of
        // the four: '--root --window' gives a window, and '--window --root' gives the screen
        // saver's window.
        const bool bDisplayOption = arg.m_pOption->m_nId == kOptFullScreen || arg.m_pOption->m_nId == kOptWindow ||
                                    arg.m_pOption->m_nId == kOptWindowId || arg.m_pOption->m_nId == kOptRoot;
        if (bDisplayOption)
            bRootLast = arg.m_pOption->m_nId == kOptRoot;
        switch (arg.m_pOption->m_nId) {
        case kOptHelp:
            options.m_bHelp = true;
            break;
        case kOptVersion:
            options.m_bVersion = true;
            break;
        case kOptFullScreen:
            options.m_eDisplay = EViewerDisplay::FullScreen;
            break;
        case kOptWindow:
            // --window with no size keeps the default size held in CViewerOptions.
            if (pszValue != nullptr && !ParsePictureSize(pszValue, &options.m_nWindowWidth, &options.m_nWindowHeight))
                return Fail(pError, BadSize(pszValue, arg.m_pszWord));
            options.m_eDisplay = EViewerDisplay::Window;
            break;
        case kOptFigure: {
            CFigureChoice figure;
            std::string strWhy;
            if (!ResolveFigureName(pszValue, &figure, &strWhy))
                return Fail(pError, BadValue("figure", pszValue, arg.m_pszWord, strWhy));
            // The last --figure counts: a key after a family figure too.
            options.m_bUniformFigure = figure.m_nSlot < 0;
            // The flag is set by each --figure, so a slot given after a family figure turns it
            // off, and the m_uniformFigure left from before is then not read.
            if (options.m_bUniformFigure)
                options.m_uniformFigure = figure.m_uniform;
            else
                options.m_nFigureSlot = figure.m_nSlot;
            bFigure = true;
            break;
        }
        case kOptListFigures:
            options.m_bListFigures = true;
            break;
        case kOptTurn:
            // ParseTurn writes the speeds only when every part is good.
            if (!ParseTurn(pszValue, &options.m_dTurnX, &options.m_dTurnY, &options.m_dTurnZW))
                return Fail(pError, BadValue("speeds", pszValue, arg.m_pszWord,
                                             "give RX,RY or RX,RY,RZW, each from -0.2 to 0.2 radians a frame, "
                                             "e.g. 0.01,-0.005"));
            options.m_bTurn = true;
            break;
        case kOptTour: {
            long nSeconds = 0;
            // 0 is accepted and means no tour; kMaxTourSeconds bounds the top, so the cast to int
            // below keeps the value.
            if (!ParseBoundedInt(pszValue, 0, CViewerOptions::kMaxTourSeconds, &nSeconds))
                return Fail(pError, BadValue("time", pszValue, arg.m_pszWord,
                                             "give whole seconds from 1 to 86400, or 0 for no tour"));
            options.m_nTourSeconds = static_cast<int>(nSeconds);
            break;
        }
        case kOptTourFigures: {
            std::string strWhy;
            if (!ParseTourFigures(pszValue, &options.m_anTourFigures, &strWhy))
                return Fail(pError, BadValue("figures", pszValue, arg.m_pszWord, strWhy));
            break;
        }
        case kOptSeed: {
            long nSeed = 0;
            // The seed is held as uint32_t, and this bound keeps it within 0 to 2147483647, the
            // range the help gives.
            if (!ParseBoundedInt(pszValue, 0, 2147483647L, &nSeed))
                return Fail(pError,
                            BadValue("seed", pszValue, arg.m_pszWord, "give a whole number from 0 to 2147483647"));
            options.m_bSeed = true;
            options.m_nSeed = static_cast<uint32_t>(nSeed);
            break;
        }
        case kOptWindowId:
            // The same rules that XSCREENSAVER_WINDOW must meet below.
            if (!ParseWindowId(pszValue, &options.m_nForeignWindow))
                return Fail(pError, BadValue("window id", pszValue, arg.m_pszWord,
                                             "give a non-zero X window id, decimal or 0x hex"));
            options.m_eDisplay = EViewerDisplay::ForeignWindow;
            break;
        // --root takes no value here; its effect is settled after the loop through bRootLast.
        case kOptRoot:
            break;
        case kOptSlice:
            // Reset to the centre each time, so '--slice=0.5 --slice' ends at height 0.
            options.m_fSlice = 0.0f;
            if (pszValue != nullptr && !ParseSliceHeight(pszValue, &options.m_fSlice))
                return Fail(pError, BadValue("height", pszValue, arg.m_pszWord,
                                             "give a number between -1 and 1, such as 0.25 (0: through the centre)"));
            options.m_bSlice = true;
            break;
        case kOptStereo:
            if (!ParseStereoMode(pszValue, &options.m_eStereo))
                return Fail(pError,
                            BadValue("stereo mode", pszValue, arg.m_pszWord, "give cross, parallel, anaglyph or off"));
            options.m_bStereo = true;
            break;
        case kOptView: {
            // A --view after a picture or after another --view is refused; a picture after a
            // --view is refused at the top of the loop.
            if (bViewFrom)
                return Fail(pError, "'--view' and " + strViewFrom + " both give the view: give one");
            std::string strWhy;
            if (!ParseViewString(pszValue, &options.m_view, &strWhy))
                return Fail(pError, "bad view for '--view': " + strWhy);
            bViewFrom = true;
            strViewFrom = "'--view'";
            break;
        }
        }
    }
    // Any error CCommandLine recorded while reading the words is reported here, before any setting
    // is returned.
    if (!line.Error().empty())
        return Fail(pError, line.Error());
    if (bRootLast) {
        // With the variable unset, --root falls back to full screen. A value that is set must pass
        // ParseWindowId, or the whole parse fails.
        if (pszScreenSaverWindow == nullptr) {
            options.m_eDisplay = EViewerDisplay::FullScreen;
        } else if (ParseWindowId(pszScreenSaverWindow, &options.m_nForeignWindow)) {
            options.m_eDisplay = EViewerDisplay::ForeignWindow;
        } else {
            return Fail(pError, "bad window id " + QuotedText(pszScreenSaverWindow) +
                                    " in XSCREENSAVER_WINDOW for '--root': expected an X window id");
        }
    }
    // Checked after the loop, so '--figure' before or after the view's source fails alike.
    if (bViewFrom && bFigure)
        return Fail(pError, "'--figure' and " + strViewFrom + " both choose the figure: give one");
    // m_bView tells the caller that a view was given, whichever source gave it.
    options.m_bView = bViewFrom;
    if (bViewFrom) {
        // A view of a figure of the family starts on it as --figure would.
        options.m_bUniformFigure = options.m_view.m_nFigure < 0;
        if (options.m_bUniformFigure)
            options.m_uniformFigure = options.m_view.m_uniform;
        else
            options.m_nFigureSlot = options.m_view.m_nFigure;
    }
    *pOptions = options;
    return true;
}

std::string ViewerUsage()
{
    // Built on each call from the fixed text and the tables, so the listed figures and controls
    // always follow kFigureTable and kControlHelp.
    std::string strUsage = kUsageHead;
    // The short names in a column of their own, as wide as the longest.
    size_t nColumn = 0;
    for (const CFigureTableRow& row : kFigureTable)
        nColumn = std::max(nColumn, std::strlen(row.m_pszFileName) + 2);
    for (const CFigureTableRow& row : kFigureTable) {
        const std::string strFileName = row.m_pszFileName;
        // Each row is two spaces, the key, two spaces, the padded short name and then the name.
        strUsage += "  ";
        strUsage += row.m_cKey;
        strUsage += "  " + strFileName + std::string(nColumn - strFileName.size(), ' ');
        strUsage += row.m_pszName;
        strUsage += '\n';
    }
    // The controls as the help over the picture lists them.
    strUsage += "\nControls:\n";
    for (int i = 0; i < kControlHelpRows; ++i) {
        const std::string strInput = kControlHelp[i].m_pszInput;
        // Inputs are padded to 21 characters, and one of 21 or more still gets a single space, so
        // the subtraction never goes below zero: a 6-letter input gets 15 spaces.
        strUsage += "  " + strInput + std::string(strInput.size() < 21 ? 21 - strInput.size() : 1, ' ');
        strUsage += kControlHelp[i].m_pszEffect;
        strUsage += '\n';
    }
    return strUsage + kUsageEnd;
}

std::string ViewerVersion()
{
    // Ends in a newline so that it can be printed as it is.
    return std::string("vexlor ") + VEXLOR_VERSION + "\n";
}
