#pragma once

// Reading a command line, the same way in vexlor and vexlor-snap: which
// words are options, how an option takes its value ("--size=WxH" or
// "--size WxH"), how sizes, bounded whole numbers, numbers and figure names
// are read, and the shapes of the one-line messages that refuse them. Each
// program keeps only its own table of options and what they mean.

#include <string>

#include "figures/uniform/uniform_family.h"

// The largest side of a window or a picture either program takes: 8192
// holds an 8K screen (7680x4320), and a window larger than its screen is
// made the screen's size anyway. The picture tool keeps the whole screen in
// memory, 4 bytes a pixel: 8192x8192 is 256 MiB, where 16384x16384 would be
// 1 GiB before the first frame.
constexpr int kMaxPictureSide = 8192;

enum class EOptionValue
{
    None,     // --help
    Required, // --figure=K or --figure K
    Optional, // --window, --window=WxH, or --window WxH when the next word is one
};

struct COption
{
    int m_nId;              // the program's own name for the option
    const char* m_pszLong;  // "--window"
    const char* m_pszShort; // "-h", or null
    EOptionValue m_eValue;
    // For an optional value: whether the next word is meant as the value
    // (for --window, one that looks like a size); otherwise the option has
    // none and the word is read on its own.
    bool (*m_pfnLooksLikeValue)(const char* pszWord);
};

// One argument as read; its texts stay valid until the next call of Next.
struct CArgument
{
    const COption* m_pOption; // null for a word that is not an option
    const char* m_pszWord;    // the word as given, the option's name part for "--name=value"
    const char* m_pszValue;   // the option's value, null when it has none
};

// Walks the arguments after the program name, one option or other word at
// a time.
class CCommandLine
{
public:
    CCommandLine(int argc, const char* const* argv, const COption* pOptions, int nOptions);

    // The next argument. False at the end and on a mistake; Error() then
    // says, in one line, which word is at fault and why (empty at the end).
    bool Next(CArgument* pArgument);
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(const std::string& strWhy);
    const COption* Find(const std::string& strName) const;
    std::string UnknownOption(const std::string& strName) const;

    int m_nArgs;
    const char* const* m_pArgs;
    const COption* m_pOptions;
    int m_nOptions;
    int m_nNext = 0;
    std::string m_strName; // the name part of the current "--name=value"
    std::string m_strError;
};

// "WxH" (or "WXH"): two whole decimal numbers, each 1 to kMaxPictureSide.
bool ParsePictureSize(const char* psz, int* pWidth, int* pHeight);
// Digits, an x and digits: meant as a size, right or not.
bool LooksLikeSize(const char* psz);
// A whole decimal number from nMin to nMax: digits, a '-' first only where
// nMin is negative; no spaces, no '+', no overflow.
bool ParseBoundedInt(const char* psz, long nMin, long nMax, long* pValue);
// A decimal number from dMin to dMax such as -0.05, 1, .5 or 2.: an optional
// sign, digits and at most one point; no exponent, no spaces.
bool ParseBoundedNumber(const char* psz, double dMin, double dMax, double* pValue);
// The figure a word names: its key ("5", "e"), its name ("600-cell",
// "Torus grid") or its short name ("compound"), ignoring case. -1 for none.
int FigureSlotForName(const char* psz);

// A figure as either program names it: one of the twelve, or one of the
// uniform family.
struct CFigureChoice
{
    int m_nSlot = -1;         // the twelve's slot, -1 for a figure of the family
    CUniformChoice m_uniform; // the family's figure when m_nSlot is -1
};

// The one way both programs read a figure: one of the twelve as
// FigureSlotForName reads it, another name of a figure (common_names.h:
// "hypercube", "gidpixhi", "5-8 duoprism"), else one of the uniform family
// by name or diagram ("snub 24-cell", "x3o3o5o", "x5o x8o"). False with
// *pWhy, one line to follow "bad figure 'WORD' for 'OPTION': ", saying what
// is wrong with a faulty diagram, or how figures are named for a word that
// names none, with the name it most likely meant ("; did you mean
// 'tesseract'?") when one is close.
bool ResolveFigureName(const char* psz, CFigureChoice* pChoice, std::string* pWhy);
// The same without looking for a name that was meant: the finder's own.
bool ResolveFigureNameQuietly(const char* psz, CFigureChoice* pChoice, std::string* pWhy);

// What --list-figures prints in both programs: the twelve a line each as
// KEY, FILE-NAME and NAME parted by tabs, then the uniform family by group
// as -, FILE-NAME, NAME, DIAGRAM and GROUP.
std::string FigureListing();

// The message shapes both programs use.
// "bad WHAT 'VALUE' for 'OPTION': HINT"
std::string BadValue(const char* pszWhat, const char* pszValue, const char* pszOption, const std::string& strHint);
// A bad size for an option taking one.
std::string BadSize(const char* pszValue, const char* pszOption);
// The line a refused command line prints on stderr:
// "PROGRAM: WHY (try 'PROGRAM --help')\n".
std::string RefusalLine(const char* pszProgram, const std::string& strWhy);
