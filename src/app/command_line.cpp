#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/figure_finder.h"
#include "base/quoted_text.h"
#include "figures/figure_table.h"
#include "figures/uniform/common_names.h"

namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return false;
    return *a == *b;
}

// The edits (a letter put in, left out, changed, or two neighbours swapped)
// that turn one word into the other, ignoring case.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t nChange = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + nChange});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

bool StartsWithNoCase(const std::string& strWhole, const std::string& strStart)
{
    return strStart.size() <= strWhole.size() &&
           EqualNoCase(strWhole.substr(0, strStart.size()).c_str(), strStart.c_str());
}

} // namespace

CCommandLine::CCommandLine(int argc, const char* const* argv, const COption* pOptions, int nOptions)
    : m_nArgs(argc), m_pArgs(argv), m_pOptions(pOptions), m_nOptions(nOptions)
{}

bool CCommandLine::Fail(const std::string& strWhy)
{
    m_strError = strWhy;
    m_nNext = m_nArgs; // nothing after a mistake is read
    return false;
}

const COption* CCommandLine::Find(const std::string& strName) const
{
    for (int i = 0; i < m_nOptions; ++i) {
        const COption& option = m_pOptions[i];
        if (strName == option.m_pszLong || (option.m_pszShort != nullptr && strName == option.m_pszShort))
            return &option;
    }
    return nullptr;
}

// Names the word, and the option it most likely meant when one is close:
// a letter or two wrong, left out, added or swapped, the wrong case, one
// dash for two, or the start of exactly one option's name.
std::string CCommandLine::UnknownOption(const std::string& strName) const
{
    std::string strWhy = "unknown option " + QuotedText(strName);
    // "-window" is read as "--window"; a short option is too short to guess.
    const std::string strBare = strName.substr(0, strName.find('='));
    const size_t nDashes = strBare.compare(0, 2, "--") == 0 ? 2 : 1;
    const std::string strLong = nDashes == 2 || strBare.size() > 2 ? strBare.substr(nDashes) : std::string();
    if (strLong.empty())
        return strWhy;
    const char* pszBest = nullptr;
    size_t nBest = 0;
    int nStartsOf = 0;
    const char* pszStartOf = nullptr;
    for (int i = 0; i < m_nOptions; ++i) {
        const std::string strCandidate = m_pOptions[i].m_pszLong + 2;
        const size_t nDistance = EditDistance(strLong, strCandidate);
        // At most two edits, and one for every three letters of the name.
        if (nDistance <= 2 && nDistance * 3 <= strCandidate.size() && (pszBest == nullptr || nDistance < nBest)) {
            pszBest = m_pOptions[i].m_pszLong;
            nBest = nDistance;
        }
        if (strLong.size() >= 2 && StartsWithNoCase(strCandidate, strLong)) {
            ++nStartsOf;
            pszStartOf = m_pOptions[i].m_pszLong;
        }
    }
    if (pszBest == nullptr && nStartsOf == 1)
        pszBest = pszStartOf;
    return pszBest == nullptr ? strWhy : strWhy + "; did you mean " + QuotedText(pszBest) + "?";
}

bool CCommandLine::Next(CArgument* pArgument)
{
    if (m_nNext >= m_nArgs)
        return false;
    const char* pszWord = m_pArgs[m_nNext++];
    *pArgument = CArgument{nullptr, pszWord, nullptr};
    // A lone "-" is a word like any other (a file name, say), not an option.
    if (pszWord[0] != '-' || pszWord[1] == '\0')
        return true;

    // Only a long option takes its value after '='.
    const char* pszEquals = pszWord[1] == '-' ? std::strchr(pszWord, '=') : nullptr;
    m_strName = pszEquals != nullptr ? std::string(pszWord, static_cast<size_t>(pszEquals - pszWord)) : pszWord;
    const COption* pOption = Find(m_strName);
    if (pOption == nullptr)
        return Fail(UnknownOption(m_strName));
    pArgument->m_pOption = pOption;
    pArgument->m_pszWord = m_strName.c_str();
    pArgument->m_pszValue = pszEquals != nullptr ? pszEquals + 1 : nullptr;

    switch (pOption->m_eValue) {
    case EOptionValue::None:
        if (pszEquals != nullptr)
            return Fail("option " + QuotedText(m_strName) + " takes no value");
        break;
    case EOptionValue::Required:
        if (pszEquals == nullptr) {
            if (m_nNext >= m_nArgs)
                return Fail("option " + QuotedText(m_strName) + " needs a value");
            pArgument->m_pszValue = m_pArgs[m_nNext++];
        }
        break;
    case EOptionValue::Optional:
        if (pszEquals == nullptr && m_nNext < m_nArgs && pOption->m_pfnLooksLikeValue != nullptr &&
            pOption->m_pfnLooksLikeValue(m_pArgs[m_nNext]))
            pArgument->m_pszValue = m_pArgs[m_nNext++];
        break;
    }
    return true;
}

bool LooksLikeSize(const char* psz)
{
    const char* pszX = std::strpbrk(psz, "xX");
    if (pszX == nullptr || pszX == psz || pszX[1] == '\0')
        return false;
    for (const char* p = psz; *p != '\0'; ++p)
        if (p != pszX && !IsDigit(*p))
            return false;
    return true;
}

bool ParsePictureSize(const char* psz, int* pWidth, int* pHeight)
{
    if (!LooksLikeSize(psz))
        return false;
    const char* pszX = std::strpbrk(psz, "xX");
    const std::string strWidth(psz, static_cast<size_t>(pszX - psz));
    long nWidth = 0;
    long nHeight = 0;
    if (!ParseBoundedInt(strWidth.c_str(), 1, kMaxPictureSide, &nWidth) ||
        !ParseBoundedInt(pszX + 1, 1, kMaxPictureSide, &nHeight))
        return false;
    *pWidth = static_cast<int>(nWidth);
    *pHeight = static_cast<int>(nHeight);
    return true;
}

bool ParseBoundedInt(const char* psz, long nMin, long nMax, long* pValue)
{
    const char* pszDigits = nMin < 0 && *psz == '-' ? psz + 1 : psz;
    if (*pszDigits == '\0')
        return false;
    for (const char* p = pszDigits; *p != '\0'; ++p)
        if (!IsDigit(*p))
            return false;
    errno = 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(psz, &pEnd, 10);
    if (errno != 0 || *pEnd != '\0' || nValue < nMin || nValue > nMax)
        return false;
    *pValue = static_cast<long>(nValue);
    return true;
}

bool ParseSliceHeight(const char* psz, float* pf)
{
    double d = 0;
    if (!ParseBoundedNumber(psz, -1.0, 1.0, &d))
        return false;
    const float f = static_cast<float>(d);
    if (!(f > -1.0f && f < 1.0f))
        return false;
    *pf = f;
    return true;
}

bool LooksLikeNumber(const char* psz)
{
    return *psz == '-' || *psz == '+' || *psz == '.' || IsDigit(*psz);
}

bool ParseBoundedNumber(const char* psz, double dMin, double dMax, double* pValue)
{
    const char* p = *psz == '-' || *psz == '+' ? psz + 1 : psz;
    int nDigits = 0;
    int nPoints = 0;
    for (; *p != '\0'; ++p) {
        if (IsDigit(*p))
            ++nDigits;
        else if (*p == '.' && nPoints == 0)
            ++nPoints;
        else
            return false;
    }
    if (nDigits == 0)
        return false;
    char* pEnd = nullptr;
    const double dValue = std::strtod(psz, &pEnd);
    if (*pEnd != '\0' || !std::isfinite(dValue) || dValue < dMin || dValue > dMax)
        return false;
    *pValue = dValue;
    return true;
}

int FigureSlotForName(const char* psz)
{
    for (const CFigureTableRow& row : kFigureTable) {
        const char szKey[2] = {row.m_cKey, '\0'};
        if (EqualNoCase(psz, szKey) || EqualNoCase(psz, row.m_pszName) || EqualNoCase(psz, row.m_pszFileName))
            return row.m_nSlot;
    }
    return -1;
}

namespace {

// Tells what is wrong with a text that names no figure; bSuggest adds the
// name it most likely meant. bOtherNames reads the other names of
// common_names.h, which lead to a name read without them.
bool ResolveFigure(const char* psz, CFigureChoice* pChoice, std::string* pWhy, bool bSuggest, bool bOtherNames)
{
    CFigureChoice choice;
    choice.m_nSlot = FigureSlotForName(psz);
    if (choice.m_nSlot >= 0) {
        *pChoice = choice;
        return true;
    }
    // Another name or spelling of a figure reads as the name it leads to.
    const std::string strCommon = bOtherNames ? CommonFigureName(NormalizedFigureText(psz)) : std::string();
    if (!strCommon.empty())
        return ResolveFigure(strCommon.c_str(), pChoice, pWhy, false, false);
    std::string strWhy;
    if (!FindUniformFigure(psz, &choice.m_uniform, &strWhy)) {
        // A word that is no figure at all is told how figures are
        // named; a faulty diagram what is wrong with it.
        const bool bNamesNone = strWhy.rfind("unknown figure", 0) == 0 || strWhy.rfind("no figure", 0) == 0;
        if (!bNamesNone) {
            *pWhy = strWhy;
            return false;
        }
        *pWhy = "give a key (1-9, 0, E, R), a short name such as compound, a name such as "
                "600-cell or snub 24-cell, or a diagram such as x3o3o5o (--list-figures lists them)";
        const std::string strMeant = bSuggest ? SuggestFigureName(psz) : std::string();
        if (!strMeant.empty())
            *pWhy += "; did you mean '" + strMeant + "'?";
        return false;
    }
    *pChoice = choice;
    return true;
}

} // namespace

bool ResolveFigureName(const char* psz, CFigureChoice* pChoice, std::string* pWhy)
{
    return ResolveFigure(psz, pChoice, pWhy, true, true);
}

bool ResolveFigureNameQuietly(const char* psz, CFigureChoice* pChoice, std::string* pWhy)
{
    return ResolveFigure(psz, pChoice, pWhy, false, true);
}

std::string FigureListing()
{
    std::string strList;
    for (const CFigureTableRow& row : kFigureTable)
        strList += std::string(1, row.m_cKey) + "\t" + row.m_pszFileName + "\t" + row.m_pszName + "\n";
    for (int i = 0; i < UniformFamilyCount(); ++i) {
        const CUniformChoice member = UniformFamilyMember(i);
        strList += "-\t" + member.m_strFileName + "\t" + member.m_strName + "\t" + member.m_strDiagram + "\t" +
                   member.m_strGroup + "\n";
    }
    return strList;
}

std::string BadValue(const char* pszWhat, const char* pszValue, const char* pszOption, const std::string& strHint)
{
    return std::string("bad ") + pszWhat + " " + QuotedText(pszValue) + " for " + QuotedText(pszOption) + ": " +
           strHint;
}

std::string BadSize(const char* pszValue, const char* pszOption)
{
    return BadValue("size", pszValue, pszOption,
                    "give WxH, each side 1 to " + std::to_string(kMaxPictureSide) + ", e.g. 800x600");
}

std::string RefusalLine(const char* pszProgram, const std::string& strWhy)
{
    // Whatever a message quotes has been escaped already; the line as a
    // whole is made printable too, so that no message can steer the
    // terminal or split the line.
    return std::string(pszProgram) + ": " + PrintableText(strWhy) + " (try '" + pszProgram + " --help')\n";
}
