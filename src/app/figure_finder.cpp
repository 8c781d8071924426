#include "app/figure_finder.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "app/figure_index.h"
#include "figures/figure_table.h"
#include "figures/uniform/common_names.h"

namespace {

// A figure of the list with every name it is looked for under.
struct CSearchEntry
{
    std::vector<std::string> m_astrNames;
};

// The list's figures and their names, gathered once: the list never
// changes while the program runs.
const std::vector<CSearchEntry>& SearchTable()
{
    static std::vector<CSearchEntry> s_table;
    if (!s_table.empty())
        return s_table;
    std::vector<CSearchEntry> table(static_cast<size_t>(FigureCount()));
    for (int i = 0; i < FigureCount(); ++i) {
        std::vector<std::string>& names = table[static_cast<size_t>(i)].m_astrNames;
        if (i < kFigureSlots) {
            const CFigureTableRow& row = kFigureTable[i];
            names.push_back(NormalizedFigureText(row.m_pszName));
            names.push_back(row.m_pszFileName);
            names.push_back(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(row.m_cKey)))));
        } else {
            const CUniformChoice member = UniformFamilyMember(i - kFigureSlots);
            names.push_back(member.m_strName);
            if (member.m_strFileName != member.m_strName)
                names.push_back(member.m_strFileName);
            if (member.m_strDiagram != "-")
                names.push_back(member.m_strDiagram);
        }
    }
    // The other names go with the figure the resolver gives for them.
    for (int i = 0; i < kFigureAliasCount; ++i) {
        CFigureChoice choice;
        std::string strWhy;
        if (!ResolveFigureNameQuietly(kFigureAliases[i].m_pszAlias, &choice, &strWhy))
            continue;
        const int nIndex = FigureIndexOf(choice);
        if (nIndex >= 0)
            table[static_cast<size_t>(nIndex)].m_astrNames.push_back(kFigureAliases[i].m_pszAlias);
    }
    s_table.swap(table);
    return s_table;
}

std::vector<std::string> Words(const std::string& str)
{
    std::vector<std::string> words;
    std::string strWord;
    for (char c : str) {
        if (c == ' ' || c == '-' || c == ',') {
            if (!strWord.empty())
                words.push_back(strWord);
            strWord.clear();
        } else {
            strWord += c;
        }
    }
    if (!strWord.empty())
        words.push_back(strWord);
    return words;
}

bool StartsWith(const std::string& str, const std::string& strStart)
{
    return str.compare(0, strStart.size(), strStart) == 0;
}

bool EveryWordBegins(const std::vector<std::string>& queryWords, const std::vector<std::string>& nameWords)
{
    if (queryWords.empty())
        return false;
    for (const std::string& strWord : queryWords) {
        bool bFound = false;
        for (const std::string& strNameWord : nameWords)
            bFound = bFound || StartsWith(strNameWord, strWord);
        if (!bFound)
            return false;
    }
    return true;
}

// The edits (a letter added, dropped, changed, or two swapped) that turn a
// into b.
int EditDistance(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<int> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (size_t j = 0; j <= m; ++j)
        prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = static_cast<int>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int nCost = a[i - 1] == b[j - 1] ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + nCost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        prev2.swap(prev);
        prev.swap(cur);
    }
    return prev[m];
}

// Longer text is no name mistyped: it is not compared letter by letter.
constexpr size_t kMaxCloseText = 64;

// How many edits a text of this length may be away and still be close:
// one in a short word, up to three in a long name.
int CloseLimit(size_t nLength)
{
    return nLength <= 4 ? 1 : nLength <= 8 ? 2 : 3;
}

// The fewest edits from the text to the name or to a beginning of it about
// as long as the text; above the limit when neither is close.
int CloseDistance(const std::string& strText, const std::string& strName, int nLimit)
{
    int nBest = nLimit + 1;
    const size_t nText = strText.size();
    if (strName.size() + static_cast<size_t>(nLimit) >= nText)
        nBest = std::min(nBest, EditDistance(strText, strName));
    for (size_t nLength = nText > 0 ? nText - 1 : 0; nLength <= nText + 1; ++nLength)
        if (nLength < strName.size())
            nBest = std::min(nBest, EditDistance(strText, strName.substr(0, nLength)));
    return nBest;
}

// How well one name matches: the rank, then the edits.
struct CScore
{
    EFigureMatch m_eMatch = EFigureMatch::Close;
    int m_nEdits = 0;
    size_t m_nLength = 0;
    bool m_bFound = false;

    bool BetterThan(const CScore& other) const
    {
        if (!other.m_bFound)
            return m_bFound;
        return std::make_tuple(static_cast<int>(m_eMatch), m_nEdits, m_nLength) <
               std::make_tuple(static_cast<int>(other.m_eMatch), other.m_nEdits, other.m_nLength);
    }
};

CScore ScoreName(const std::string& strText, const std::vector<std::string>& textWords, const std::string& strName)
{
    CScore score;
    score.m_nLength = strName.size();
    score.m_bFound = true;
    if (strName == strText) {
        score.m_eMatch = EFigureMatch::Exact;
    } else if (StartsWith(strName, strText)) {
        score.m_eMatch = EFigureMatch::Prefix;
    } else if (EveryWordBegins(textWords, Words(strName))) {
        score.m_eMatch = EFigureMatch::Words;
    } else if (strText.size() >= 2 && strName.find(strText) != std::string::npos) {
        score.m_eMatch = EFigureMatch::Contains;
    } else if (strText.size() >= 3 && strText.size() <= kMaxCloseText) {
        const int nLimit = CloseLimit(strText.size());
        score.m_eMatch = EFigureMatch::Close;
        score.m_nEdits = CloseDistance(strText, strName, nLimit);
        score.m_bFound = score.m_nEdits <= nLimit;
    } else {
        score.m_bFound = false;
    }
    return score;
}

CFigureMatch MakeMatch(int nIndex, const CFigureChoice& choice, const std::string& strMatched, EFigureMatch eMatch)
{
    CFigureMatch match;
    match.m_nIndex = nIndex;
    match.m_choice = choice;
    match.m_strName = nIndex >= 0 ? FigureNameAt(nIndex) : choice.m_uniform.m_strName;
    match.m_strGroup = nIndex >= 0 ? FigureGroupAt(nIndex) : choice.m_uniform.m_strGroup;
    match.m_strMatched = strMatched;
    match.m_eMatch = eMatch;
    return match;
}

} // namespace

const char* FigureMatchWord(EFigureMatch eMatch)
{
    switch (eMatch) {
    case EFigureMatch::Exact:
        return "exact";
    case EFigureMatch::Prefix:
        return "prefix";
    case EFigureMatch::Words:
        return "words";
    case EFigureMatch::Contains:
        return "contains";
    case EFigureMatch::Close:
        break;
    }
    return "close";
}

std::vector<CFigureMatch> FindFigures(const char* pszText, int nMax)
{
    std::vector<CFigureMatch> matches;
    const std::string strText = NormalizedFigureText(pszText);
    if (strText.empty() || nMax <= 0)
        return matches;
    // What the text names, as the command line would read it, comes first:
    // a diagram in any direction, a duoprism however it is spelt.
    CFigureChoice named;
    std::string strWhy;
    int nNamed = -2;
    if (ResolveFigureNameQuietly(strText.c_str(), &named, &strWhy)) {
        nNamed = FigureIndexOf(named);
        matches.push_back(MakeMatch(nNamed, named, strText, EFigureMatch::Exact));
    }

    const std::vector<std::string> textWords = Words(strText);
    const std::vector<CSearchEntry>& table = SearchTable();
    struct CRanked
    {
        CScore m_score;
        int m_nIndex;
        const std::string* m_pName;
    };
    std::vector<CRanked> ranked;
    for (size_t i = 0; i < table.size(); ++i) {
        if (static_cast<int>(i) == nNamed)
            continue;
        CScore best;
        const std::string* pBestName = nullptr;
        for (const std::string& strName : table[i].m_astrNames) {
            const CScore score = ScoreName(strText, textWords, strName);
            if (score.BetterThan(best)) {
                best = score;
                pBestName = &strName;
            }
        }
        if (best.m_bFound)
            ranked.push_back({best, static_cast<int>(i), pBestName});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CRanked& a, const CRanked& b) { return a.m_score.BetterThan(b.m_score); });
    for (const CRanked& r : ranked) {
        if (static_cast<int>(matches.size()) >= nMax)
            break;
        matches.push_back(MakeMatch(r.m_nIndex, FigureAt(r.m_nIndex), *r.m_pName, r.m_score.m_eMatch));
    }
    if (static_cast<int>(matches.size()) > nMax)
        matches.resize(static_cast<size_t>(nMax));
    return matches;
}

std::string SuggestFigureName(const char* pszText)
{
    // A number was meant as a key or a polygon, not as a name to guess at.
    bool bLetter = false;
    for (const char* p = pszText; *p != '\0'; ++p)
        bLetter = bLetter || std::isalpha(static_cast<unsigned char>(*p));
    if (!bLetter)
        return "";
    const std::vector<CFigureMatch> matches = FindFigures(pszText, 1);
    // A name that merely holds the text is too loose a guess to offer.
    if (matches.empty() || matches[0].m_eMatch == EFigureMatch::Contains)
        return "";
    return matches[0].m_strName;
}
