#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/controls_help.h"
#include "app/picture_view.h"
#include "figures/figure_table.h"
#include "vexlor_version.h"

namespace {

const char kUsageHead[] =
    "Usage: vexlor [OPTION]... [PICTURE.png]\n"
    "Shows wire-frame figures of four-dimensional space, turning on a black\n"
    "window; the mouse and the keys steer them. With no option the viewer covers\n"
    "the whole screen and starts on the 16-cell.\n"
    "\n"
    "Options:\n"
    "  --fullscreen       cover the whole screen (the default)\n"
    "  --window[=WxH]     a normal, resizable window of W x H pixels (default\n"
    "                     1280x720, each side 1 to 16384)\n"
    "  --figure=K         start on figure K: its key or its name, as listed below\n"
    "  --view=VIEW        start at VIEW, a view string (v1.<figure>.<data>) as\n"
    "                     Ctrl+C copies it: the figure, its orientation and\n"
    "                     turning, the eye, range and aperture, paused or not\n"
    "  PICTURE.png        start at the view a picture saved by Vexlor (F12,\n"
    "                     vexlor-snap) carries\n"
    "  --window-id=ID     draw into the existing X window ID (decimal or 0x hex),\n"
    "                     following its size, as a screen-saver module does\n"
    "  --root             draw into the window named by XSCREENSAVER_WINDOW, as the\n"
    "                     desktop's screen saver asks; full screen when it is unset\n"
    "  -h, --help         print this help and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Of --fullscreen, --window, --window-id and --root the last one given counts.\n"
    "A view names its figure: give --view, a picture or --figure, one of them.\n"
    "\n"
    "Figures (key, name):\n";

const char kUsageEnd[] =
    "\n"
    "As a screen saver, add to the screen saver's list of programs:\n"
    "  vexlor --root\n"
    "\n"
    "Exit status: 0 done, 1 the viewer could not start, 2 a bad argument.\n";

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// A whole unsigned decimal number of at most 9 digits, no sign or space.
bool ParseSide(const char* psz, size_t nLength, int* pValue)
{
    if (nLength == 0 || nLength > 9)
        return false;
    int nValue = 0;
    for (size_t i = 0; i < nLength; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(psz[i])))
            return false;
        nValue = nValue * 10 + (psz[i] - '0');
    }
    *pValue = nValue;
    return true;
}

bool ParseSize(const char* psz, int* pWidth, int* pHeight)
{
    const char* pszX = std::strpbrk(psz, "xX");
    if (pszX == nullptr)
        return false;
    int nWidth = 0;
    int nHeight = 0;
    if (!ParseSide(psz, static_cast<size_t>(pszX - psz), &nWidth) || !ParseSide(pszX + 1, std::strlen(pszX + 1), &nHeight))
        return false;
    if (nWidth < 1 || nHeight < 1 || nWidth > CViewerOptions::kMaxWindowSide ||
        nHeight > CViewerOptions::kMaxWindowSide)
        return false;
    *pWidth = nWidth;
    *pHeight = nHeight;
    return true;
}

// The slot of a figure named by its key ("5", "e") or its name ("600-cell",
// "Torus grid") or its short file name ("compound"); -1 for none.
int FigureSlotForName(const char* psz)
{
    for (const CFigureTableRow& row : kFigureTable) {
        const char szKey[2] = {row.m_cKey, '\0'};
        if (EqualNoCase(psz, szKey) || EqualNoCase(psz, row.m_pszName) || EqualNoCase(psz, row.m_pszFileName))
            return row.m_nSlot;
    }
    return -1;
}

// An X window id: decimal, or hex after 0x, not 0, within 32 bits.
bool ParseWindowId(const char* psz, uint64_t* pId)
{
    if (*psz == '\0' || *psz == '-' || *psz == '+' || std::isspace(static_cast<unsigned char>(*psz)))
        return false;
    const bool bHex = psz[0] == '0' && (psz[1] == 'x' || psz[1] == 'X');
    const char* pszDigits = bHex ? psz + 2 : psz;
    if (*pszDigits == '\0')
        return false;
    for (const char* p = pszDigits; *p != '\0'; ++p)
        if (bHex ? !std::isxdigit(static_cast<unsigned char>(*p)) : !std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    errno = 0;
    char* pEnd = nullptr;
    const unsigned long long nId = std::strtoull(pszDigits, &pEnd, bHex ? 16 : 10);
    if (errno != 0 || *pEnd != '\0' || nId == 0 || nId > 0xFFFFFFFFull)
        return false;
    *pId = nId;
    return true;
}

// Whether a file of that name is there, readable or not.
bool Exists(const char* pszPath)
{
    std::FILE* pFile = std::fopen(pszPath, "rb");
    if (pFile != nullptr)
        std::fclose(pFile);
    return pFile != nullptr || errno != ENOENT;
}

bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

std::string Quoted(const char* psz)
{
    return std::string("'") + psz + "'";
}

// The value of an option that takes one: after '=' in the same argument, or
// the next argument. Advances *pi past what it used.
bool TakeValue(int argc, const char* const* argv, int* pi, const char* pszName, const char* pszInline,
               const char** ppszValue, std::string* pError)
{
    if (pszInline != nullptr) {
        *ppszValue = pszInline;
        return true;
    }
    if (*pi + 1 >= argc)
        return Fail(pError, std::string("option '") + pszName + "' needs a value");
    *ppszValue = argv[++*pi];
    return true;
}

} // namespace

bool ParseViewerOptions(int argc, const char* const* argv, const char* pszScreenSaverWindow, CViewerOptions* pOptions,
                        std::string* pError)
{
    CViewerOptions options;
    bool bFigure = false;
    bool bViewFrom = false;
    std::string strViewFrom; // which argument gave the view, for messages
    for (int i = 0; i < argc; ++i) {
        const std::string strArg = argv[i];
        const size_t nEquals = strArg.find('=');
        const std::string strName = strArg.substr(0, nEquals);
        const char* pszInline = nEquals == std::string::npos ? nullptr : argv[i] + nEquals + 1;
        const auto NoValue = [&]() {
            return pszInline == nullptr || Fail(pError, "option '" + strName + "' takes no value");
        };

        if (strName == "-h" || strName == "--help") {
            if (!NoValue())
                return false;
            options.m_bHelp = true;
        } else if (strName == "--version") {
            if (!NoValue())
                return false;
            options.m_bVersion = true;
        } else if (strName == "--fullscreen") {
            if (!NoValue())
                return false;
            options.m_eDisplay = EViewerDisplay::FullScreen;
        } else if (strName == "--window") {
            if (pszInline != nullptr &&
                !ParseSize(pszInline, &options.m_nWindowWidth, &options.m_nWindowHeight))
                return Fail(pError, "bad window size " + Quoted(pszInline) +
                                        " for '--window': give WxH, each side 1 to 16384, e.g. 800x600");
            options.m_eDisplay = EViewerDisplay::Window;
        } else if (strName == "--figure") {
            const char* pszValue = nullptr;
            if (!TakeValue(argc, argv, &i, "--figure", pszInline, &pszValue, pError))
                return false;
            const int nSlot = FigureSlotForName(pszValue);
            if (nSlot < 0)
                return Fail(pError, "unknown figure " + Quoted(pszValue) +
                                        " for '--figure': give a key (1-9, 0, E, R) or a name such as 600-cell");
            options.m_nFigureSlot = nSlot;
            bFigure = true;
        } else if (strName == "--window-id") {
            const char* pszValue = nullptr;
            if (!TakeValue(argc, argv, &i, "--window-id", pszInline, &pszValue, pError))
                return false;
            if (!ParseWindowId(pszValue, &options.m_nForeignWindow))
                return Fail(pError, "bad window id " + Quoted(pszValue) +
                                        " for '--window-id': give a non-zero X window id, decimal or 0x hex");
            options.m_eDisplay = EViewerDisplay::ForeignWindow;
        } else if (strName == "--root") {
            if (!NoValue())
                return false;
            if (pszScreenSaverWindow == nullptr) {
                options.m_eDisplay = EViewerDisplay::FullScreen;
            } else if (ParseWindowId(pszScreenSaverWindow, &options.m_nForeignWindow)) {
                options.m_eDisplay = EViewerDisplay::ForeignWindow;
            } else {
                return Fail(pError, "bad window id " + Quoted(pszScreenSaverWindow) +
                                        " in XSCREENSAVER_WINDOW for '--root': expected an X window id");
            }
        } else if (strName == "--view") {
            const char* pszValue = nullptr;
            if (!TakeValue(argc, argv, &i, "--view", pszInline, &pszValue, pError))
                return false;
            std::string strWhy;
            if (bViewFrom)
                return Fail(pError, "'--view' and " + strViewFrom + " both give the view: give one");
            if (!ParseViewString(pszValue, &options.m_view, &strWhy))
                return Fail(pError, "bad view for '--view': " + strWhy);
            bViewFrom = true;
            strViewFrom = "'--view'";
        } else if (!strArg.empty() && strArg[0] == '-') {
            return Fail(pError, "unknown option " + Quoted(argv[i]));
        } else {
            // A picture saved by Vexlor: the viewer starts at its view.
            if (bViewFrom)
                return Fail(pError, "the picture " + Quoted(argv[i]) + " and " + strViewFrom +
                                        " both give the view: give one");
            if (!Exists(argv[i]))
                return Fail(pError, "unexpected argument " + Quoted(argv[i]) +
                                        ": not an option, and no such picture (vexlor takes options and a picture "
                                        "saved by Vexlor)");
            if (!ReadPictureView(argv[i], &options.m_view, pError))
                return false;
            bViewFrom = true;
            strViewFrom = "the picture " + Quoted(argv[i]);
        }
    }
    if (bViewFrom && bFigure)
        return Fail(pError, "'--figure' and " + strViewFrom + " both choose the figure: give one");
    options.m_bView = bViewFrom;
    if (bViewFrom)
        options.m_nFigureSlot = options.m_view.m_nFigure;
    *pOptions = options;
    return true;
}

std::string ViewerUsage()
{
    std::string strUsage = kUsageHead;
    for (const CFigureTableRow& row : kFigureTable) {
        strUsage += "  ";
        strUsage += row.m_cKey;
        strUsage += "  ";
        strUsage += row.m_pszName;
        strUsage += '\n';
    }
    // The controls as the help over the picture lists them.
    strUsage += "\nControls:\n";
    for (int i = 0; i < kControlHelpRows; ++i) {
        const std::string strInput = kControlHelp[i].m_pszInput;
        strUsage += "  " + strInput + std::string(strInput.size() < 21 ? 21 - strInput.size() : 1, ' ');
        strUsage += kControlHelp[i].m_pszEffect;
        strUsage += '\n';
    }
    return strUsage + kUsageEnd;
}

std::string ViewerVersion()
{
    return std::string("vexlor ") + VEXLOR_VERSION + "\n";
}
