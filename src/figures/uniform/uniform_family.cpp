/*
 * Resolves a figure's name, file name or Coxeter diagram to one CUniformChoice, and numbers the
 * listed figures in a fixed order: the listed table rows, then the p,q-duoprisms, then the
 * antiprismatic prisms, then the star polychora. The table kNamedRows holds the named
 * four-dimensional figures and prisms. A row marked unlisted is resolved through its diagram to
 * the first row that canonically shares it. Duoprisms and antiprismatic prisms are never stored;
 * their names, diagrams and list places are computed from p and q. FindUniformFigure tries stars,
 * names, file names and diagrams in that order, and BuildUniformShape turns a choice into vertices
 * and edges.
 */
#include "figures/uniform/uniform_family.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/quoted_text.h"
#include "figures/stars/star_polychora.h"
#include "figures/uniform/coxeter_diagram.h"
#include "figures/uniform/uniform_shape.h"

namespace {

// One named figure: its group, its name and the diagram it is built from. ChoiceForDiagram and
// FindByName both walk the rows in order, so a listed row's list place is the count of listed rows
// before it.
struct CNamedRow
{
    const char* m_pszGroup;
    const char* m_pszName;
    const char* m_pszDiagram; // "-" for the grand antiprism
    bool m_bListed;           // false: another name or diagram of a listed figure
};

// The regular figures come first in each group; the figures shared by two
// groups are listed once, where they are usually counted, and named again
// in the other group's diagram as unlisted rows.
const CNamedRow kNamedRows[] = {
    {"A4", "5-cell", "x3o3o3o", true},
    {"A4", "rectified 5-cell", "o3x3o3o", true},
    {"A4", "truncated 5-cell", "x3x3o3o", true},
    {"A4", "cantellated 5-cell", "x3o3x3o", true},
    {"A4", "runcinated 5-cell", "x3o3o3x", true},
    {"A4", "bitruncated 5-cell", "o3x3x3o", true},
    {"A4", "cantitruncated 5-cell", "x3x3x3o", true},
    {"A4", "runcitruncated 5-cell", "x3x3o3x", true},
    {"A4", "omnitruncated 5-cell", "x3x3x3x", true},

    {"B4", "tesseract", "x4o3o3o", true},
    {"B4", "rectified tesseract", "o4x3o3o", true},
    {"B4", "truncated tesseract", "x4x3o3o", true},
    {"B4", "cantellated tesseract", "x4o3x3o", true},
    {"B4", "runcinated tesseract", "x4o3o3x", true},
    {"B4", "bitruncated tesseract", "o4x3x3o", true},
    {"B4", "cantitruncated tesseract", "x4x3x3o", true},
    {"B4", "runcitruncated tesseract", "x4x3o3x", true},
    {"B4", "omnitruncated tesseract", "x4x3x3x", true},
    {"B4", "16-cell", "o4o3o3x", true},
    {"B4", "truncated 16-cell", "o4o3x3x", true},
    {"B4", "runcitruncated 16-cell", "x4o3x3x", true},
    {"B4", "8-cell", "x4o3o3o", false},
    {"B4", "runcinated 16-cell", "x4o3o3x", false},
    {"B4", "bitruncated 16-cell", "o4x3x3o", false},
    {"B4", "omnitruncated 16-cell", "x4x3x3x", false},
    {"B4", "rectified 16-cell", "o4o3x3o", false},
    {"B4", "cantellated 16-cell", "o4x3o3x", false},
    {"B4", "cantitruncated 16-cell", "o4x3x3x", false},

    {"F4", "24-cell", "x3o4o3o", true},
    {"F4", "rectified 24-cell", "o3x4o3o", true},
    {"F4", "truncated 24-cell", "x3x4o3o", true},
    {"F4", "cantellated 24-cell", "x3o4x3o", true},
    {"F4", "runcinated 24-cell", "x3o4o3x", true},
    {"F4", "bitruncated 24-cell", "o3x4x3o", true},
    {"F4", "cantitruncated 24-cell", "x3x4x3o", true},
    {"F4", "runcitruncated 24-cell", "x3x4o3x", true},
    {"F4", "omnitruncated 24-cell", "x3x4x3x", true},
    {"F4", "snub 24-cell", "s3s4o3o", true},

    {"H4", "120-cell", "x5o3o3o", true},
    {"H4", "rectified 120-cell", "o5x3o3o", true},
    {"H4", "truncated 120-cell", "x5x3o3o", true},
    {"H4", "cantellated 120-cell", "x5o3x3o", true},
    {"H4", "runcinated 120-cell", "x5o3o3x", true},
    {"H4", "bitruncated 120-cell", "o5x3x3o", true},
    {"H4", "cantitruncated 120-cell", "x5x3x3o", true},
    {"H4", "runcitruncated 120-cell", "x5x3o3x", true},
    {"H4", "omnitruncated 120-cell", "x5x3x3x", true},
    {"H4", "600-cell", "x3o3o5o", true},
    {"H4", "rectified 600-cell", "o3x3o5o", true},
    {"H4", "truncated 600-cell", "x3x3o5o", true},
    {"H4", "cantellated 600-cell", "x3o3x5o", true},
    {"H4", "cantitruncated 600-cell", "x3x3x5o", true},
    {"H4", "runcitruncated 600-cell", "x3x3o5x", true},
    {"H4", "grand antiprism", "-", true},
    {"H4", "runcinated 600-cell", "x5o3o3x", false},
    {"H4", "bitruncated 600-cell", "o5x3x3o", false},
    {"H4", "omnitruncated 600-cell", "x5x3x3x", false},

    {"prisms", "tetrahedron prism", "x x3o3o", true},
    {"prisms", "truncated tetrahedron prism", "x x3x3o", true},
    {"prisms", "octahedron prism", "x x3o4o", true},
    {"prisms", "cuboctahedron prism", "x o3x4o", true},
    {"prisms", "truncated cube prism", "x o3x4x", true},
    {"prisms", "truncated octahedron prism", "x x3x4o", true},
    {"prisms", "rhombicuboctahedron prism", "x x3o4x", true},
    {"prisms", "truncated cuboctahedron prism", "x x3x4x", true},
    {"prisms", "snub cube prism", "x s3s4s", true},
    {"prisms", "dodecahedron prism", "x o3o5x", true},
    {"prisms", "icosahedron prism", "x x3o5o", true},
    {"prisms", "icosidodecahedron prism", "x o3x5o", true},
    {"prisms", "truncated dodecahedron prism", "x o3x5x", true},
    {"prisms", "truncated icosahedron prism", "x x3x5o", true},
    {"prisms", "rhombicosidodecahedron prism", "x x3o5x", true},
    {"prisms", "truncated icosidodecahedron prism", "x x3x5x", true},
    {"prisms", "snub dodecahedron prism", "x s3s5s", true},
    {"prisms", "tetrahedral prism", "x x3o3o", false},
    {"prisms", "truncated tetrahedral prism", "x x3x3o", false},
    {"prisms", "octahedral prism", "x x3o4o", false},
    {"prisms", "cuboctahedral prism", "x o3x4o", false},
    {"prisms", "truncated cubic prism", "x o3x4x", false},
    {"prisms", "truncated octahedral prism", "x x3x4o", false},
    {"prisms", "rhombicuboctahedral prism", "x x3o4x", false},
    {"prisms", "truncated cuboctahedral prism", "x x3x4x", false},
    {"prisms", "snub cubic prism", "x s3s4s", false},
    {"prisms", "dodecahedral prism", "x o3o5x", false},
    {"prisms", "icosahedral prism", "x x3o5o", false},
    {"prisms", "icosidodecahedral prism", "x o3x5o", false},
    {"prisms", "truncated dodecahedral prism", "x o3x5x", false},
    {"prisms", "truncated icosahedral prism", "x x3x5o", false},
    {"prisms", "rhombicosidodecahedral prism", "x x3o5x", false},
    {"prisms", "truncated icosidodecahedral prism", "x x3x5x", false},
    {"prisms", "snub dodecahedral prism", "x s3s5s", false},
    {"prisms", "cube prism", "x x4o3o", false},
    {"prisms", "cubic prism", "x x4o3o", false},
};

// The listed ranges of the two infinite families.
constexpr int kListedMinPolygon = 3;
// With the minimum of 3 this gives 30 polygon sizes, used for both the duoprisms and the
// antiprismatic prisms.
constexpr int kListedMaxPolygon = 32;
// Antiprismatic prisms of a p-gon, p at most half the largest polygon.
constexpr int kMaxAntiprism = kMaxPolygon / 2;

// Word i names the polygon of i + 3 sides, so "pentagonal" at index 2 stands for 5. FindByName
// reads these as the prefix of an antiprismatic prism's name.
const char* const kPolygonWords[] = {"triangular", "square",     "pentagonal", "hexagonal",    "heptagonal",
                                     "octagonal",  "enneagonal", "decagonal",  "hendecagonal", "dodecagonal"};

// Counts the rows marked listed, 64 for this table (47 four-dimensional figures and 17 prisms),
// which is also the list place of the first duoprism; it is recounted on each call.
int ListedRowCount()
{
    int n = 0;
    for (const CNamedRow& row : kNamedRows)
        n += row.m_bListed;
    return n;
}

// Pairs p <= q drawn from 30 sizes: 30 * 31 / 2 = 465 duoprisms.
int DuoprismCount()
{
    const int n = kListedMaxPolygon - kListedMinPolygon + 1;
    return n * (n + 1) / 2;
}

// Any byte that is not a letter or digit becomes '-', so "5,8-duoprism" gives "5-8-duoprism". Case
// is kept as given, and the table's names are already lower case.
std::string FileNameFor(const std::string& strName)
{
    std::string str;
    for (char c : strName)
        str += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return str;
}

// The file name is derived from the name here, so every choice made in this file carries one.
CUniformChoice MakeChoice(const std::string& strGroup, const std::string& strName, const std::string& strDiagram,
                          int nListIndex)
{
    CUniformChoice choice;
    choice.m_strGroup = strGroup;
    choice.m_strName = strName;
    choice.m_strDiagram = strDiagram;
    choice.m_strFileName = FileNameFor(strName);
    choice.m_nListIndex = nListIndex;
    return choice;
}

std::string DuoprismName(int p, int q)
{
    return std::to_string(p) + "," + std::to_string(q) + "-duoprism";
}

std::string DuoprismDiagram(int p, int q)
{
    // p = 5, q = 8 gives "x5o x8o", the two polygons as separate factors.
    return "x" + std::to_string(p) + "o x" + std::to_string(q) + "o";
}

std::string AntiprismName(int p)
{
    return std::to_string(p) + "-gonal antiprismatic prism";
}

std::string AntiprismDiagram(int p)
{
    // The branch is 2p, so p = 7 gives "x s s14o"; ChoiceForDiagram halves that branch back to 7.
    return "x s s" + std::to_string(2 * p) + "o";
}

// The list index of the p,q-duoprism (p <= q), or -1 when not listed.
int DuoprismIndex(int p, int q)
{
    // Given p <= q, checking only p's lower bound and q's upper bound covers both numbers.
    if (p < kListedMinPolygon || q > kListedMaxPolygon)
        return -1;
    int nIndex = ListedRowCount();
    // Duoprisms are laid out p-major, and the block for a holds q from a to 32, which is 32 - a +
    // 1 entries. For example, (4, 6) gives 64 + 30 + 2 = 96.
    for (int a = kListedMinPolygon; a < p; ++a)
        nIndex += kListedMaxPolygon - a + 1;
    return nIndex + (q - p);
}

int AntiprismIndex(int p)
{
    if (p < kListedMinPolygon || p > kListedMaxPolygon)
        return -1;
    // Antiprismatic prisms follow all listed rows and duoprisms, so p = 3 gets 64 + 465 = 529.
    return ListedRowCount() + DuoprismCount() + (p - kListedMinPolygon);
}

// Lower case, no space at either end, single spaces within.
std::string Normalized(const char* psz)
{
    std::string str;
    // Runs of whitespace collapse into one space, and leading whitespace is dropped because
    // nothing is added to an empty string. " Rectified  600-cell " becomes "rectified 600-cell".
    for (const char* p = psz; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c)) {
            if (!str.empty() && str.back() != ' ')
                str += ' ';
        } else {
            str += static_cast<char>(std::tolower(c));
        }
    }
    // A trailing run of whitespace leaves one space at the end, which is removed here.
    if (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

// A whole number of one to three digits at the start of psz, its end in
// *ppEnd; -1 when there is none.
int LeadingNumber(const char* psz, const char** ppEnd)
{
    int n = 0;
    int nDigits = 0;
    // Digits past the third are still consumed but not added. "1234" moves *ppEnd past all four
    // digits and returns -1, while "5,8" returns 5 with *ppEnd on the comma.
    for (; std::isdigit(static_cast<unsigned char>(*psz)); ++psz, ++nDigits)
        if (nDigits < 3)
            n = n * 10 + (*psz - '0');
    *ppEnd = psz;
    return nDigits >= 1 && nDigits <= 3 ? n : -1;
}

// Lets callers store the message and return false in one statement.
bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

// The figure a canonical diagram names, with the name and place it is
// listed under when it has one.
CUniformChoice ChoiceForDiagram(const CCoxeterDiagram& diagram)
{
    // Matching is by canonical text, so a diagram written in another order still finds the row
    // whose diagram parses to the same form.
    const std::string strCanonical = diagram.Text();
    int nListIndex = 0;
    std::string strError;
    for (const CNamedRow& row : kNamedRows) {
        CCoxeterDiagram rowDiagram;
        // The grand antiprism's "-" is skipped because it is not a diagram. Each row's diagram is
        // parsed anew on every call, and the first matching row wins.
        if (std::strcmp(row.m_pszDiagram, "-") != 0 && ParseCoxeterDiagram(row.m_pszDiagram, &rowDiagram, &strError) &&
            rowDiagram.Text() == strCanonical)
            return MakeChoice(row.m_pszGroup, row.m_pszName, row.m_pszDiagram, row.m_bListed ? nListIndex : -1);
        // Counts listed rows only, so nListIndex is the place the next listed row would have.
        nListIndex += row.m_bListed;
    }
    const std::vector<CDiagramFactor>& f = diagram.m_factors;
    // Two factors, each marked "xo" and joined by one branch, are read as a p,q-duoprism, with p
    // and q in the order the canonical diagram holds them.
    if (f.size() == 2 && f[0].m_strMarks == "xo" && f[1].m_strMarks == "xo") {
        const int p = f[0].m_anBranches[0];
        const int q = f[1].m_anBranches[0];
        return MakeChoice("duoprisms", DuoprismName(p, q), DuoprismDiagram(p, q), DuoprismIndex(p, q));
    }
    if (f.size() == 3 && f[0].m_strMarks == "x" && f[1].m_strMarks == "s" && f[2].m_strMarks == "so") {
        // The third factor's branch is 2p, as AntiprismDiagram writes it, so halving gives p back.
        const int p = f[2].m_anBranches[0] / 2;
        return MakeChoice("antiprismatic prisms", AntiprismName(p), AntiprismDiagram(p), AntiprismIndex(p));
    }
    // Any other diagram is its own name and diagram, under the group "diagrams" and unlisted.
    return MakeChoice("diagrams", strCanonical, strCanonical, -1);
}

// Tries, in order, an exact table name, then "p,q-duoprism", then "N-gonal" or a polygon word
// followed by "antiprismatic prism". All comparisons are exact, so case and spacing must already
// match the table.
bool FindByName(const std::string& strName, CUniformChoice* pChoice, std::string* pError)
{
    int nListIndex = 0;
    for (const CNamedRow& row : kNamedRows) {
        if (strName == row.m_pszName) {
            if (row.m_bListed) {
                *pChoice = MakeChoice(row.m_pszGroup, row.m_pszName, row.m_pszDiagram, nListIndex);
                return true;
            }
            // Another name of a listed figure: the listed one, by its diagram.
            CCoxeterDiagram diagram;
            // An unlisted name resolves through its diagram. "8-cell" has x4o3o3o, which the
            // listed tesseract row matches first, so the choice comes back as the tesseract with
            // its list place.
            if (!ParseCoxeterDiagram(row.m_pszDiagram, &diagram, pError))
                return false;
            *pChoice = ChoiceForDiagram(diagram);
            // When the diagram's first match is itself unlisted, the alias keeps its own name and
            // group, with no list place.
            if (pChoice->m_nListIndex < 0)
                *pChoice = MakeChoice(row.m_pszGroup, row.m_pszName, row.m_pszDiagram, -1);
            return true;
        }
        nListIndex += row.m_bListed;
    }

    const char* psz = strName.c_str();
    const char* pEnd = nullptr;
    // For "5,8-duoprism", p = 5 with pEnd on the comma, then q = 8 with pEnd on "-duoprism", which
    // must end the string.
    const int p = LeadingNumber(psz, &pEnd);
    if (p >= 0 && *pEnd == ',') {
        const int q = LeadingNumber(pEnd + 1, &pEnd);
        if (q >= 0 && std::strcmp(pEnd, "-duoprism") == 0) {
            // The accepted range is 3 to kMaxPolygon, which is wider than the listed range of 3 to
            // 32.
            if (p < 3 || q < 3 || p > kMaxPolygon || q > kMaxPolygon)
                return Fail(pError, "polygon out of range: " + QuotedText(strName) + "; each of p and q may be 3 to " +
                                        std::to_string(kMaxPolygon));
            CCoxeterDiagram diagram;
            if (!ParseCoxeterDiagram(DuoprismDiagram(p, q), &diagram, pError))
                return false;
            *pChoice = ChoiceForDiagram(diagram);
            return true;
        }
    }
    int nGon = -1;
    std::string strRest;
    // For "7-gonal antiprismatic prism", the number read above is the polygon when "-gonal "
    // follows it.
    if (p >= 0 && std::strncmp(pEnd, "-gonal ", 7) == 0) {
        nGon = p;
        strRest = pEnd + 7;
    }
    // A polygon word sets the polygon: "pentagonal antiprismatic prism" sets nGon to 5 and leaves
    // "antiprismatic prism" in strRest.
    for (int i = 0; i < static_cast<int>(sizeof kPolygonWords / sizeof kPolygonWords[0]); ++i) {
        const std::string strWord = std::string(kPolygonWords[i]) + " ";
        if (strName.compare(0, strWord.size(), strWord) == 0) {
            nGon = i + 3;
            strRest = strName.substr(strWord.size());
        }
    }
    if (nGon >= 0 && strRest == "antiprismatic prism") {
        // The upper bound kMaxAntiprism keeps the diagram's 2p branch within kMaxPolygon; the
        // lower bound catches "2-gonal" and smaller.
        if (nGon < 3 || nGon > kMaxAntiprism)
            return Fail(pError, "polygon out of range: " + QuotedText(strName) + "; p may be 3 to " +
                                    std::to_string(kMaxAntiprism));
        CCoxeterDiagram diagram;
        if (!ParseCoxeterDiagram(AntiprismDiagram(nGon), &diagram, pError))
            return false;
        *pChoice = ChoiceForDiagram(diagram);
        return true;
    }
    return Fail(pError, "unknown figure " + QuotedText(strName) +
                            ": neither a name of the list (--list-figures) nor a diagram such as x3o3o5o");
}

// A figure's file name read back as the name or diagram it was made from:
// "snub-24-cell", "5-8-duoprism", "7-gonal-antiprismatic-prism", or an
// unnamed diagram's "x3o-x40o". False when it is none of these.
bool FindByFileName(const std::string& strText, CUniformChoice* pChoice)
{
    // Text holding spaces, commas or upper case cannot be a file name, so it is refused at once.
    if (strText.empty() || strText.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
        return false;
    std::string strError;
    // "snub-24-cell" matches the row's FileNameFor and resolves through FindByName, so an alias's
    // file name resolves just as the alias does.
    for (const CNamedRow& row : kNamedRows)
        if (FileNameFor(row.m_pszName) == strText)
            return FindByName(row.m_pszName, pChoice, &strError);
    std::string strName = strText;
    const char* pEnd = nullptr;
    // A leading number followed by '-' is read one of two ways. A digit after the dash marks
    // "5-8-duoprism", which becomes "5,8-duoprism". "7-gonal-antiprismatic-prism" gets its spaces
    // back.
    if (LeadingNumber(strText.c_str(), &pEnd) >= 0 && *pEnd == '-') {
        const size_t nDash = static_cast<size_t>(pEnd - strText.c_str());
        if (std::isdigit(static_cast<unsigned char>(pEnd[1])))
            strName[nDash] = ','; // the p,q-duoprism
        else if (strText.compare(nDash, std::string::npos, "-gonal-antiprismatic-prism") == 0)
            strName = strText.substr(0, nDash) + "-gonal antiprismatic prism";
        // Text that starts with a number and a dash is never tried as a diagram; FindByName
        // applies its range checks.
        return FindByName(strName, pChoice, &strError);
    }
    // An unnamed diagram: its spaces became '-'.
    std::replace(strName.begin(), strName.end(), '-', ' ');
    CCoxeterDiagram diagram;
    if (!LooksLikeDiagram(strName) || !ParseCoxeterDiagram(strName, &diagram, &strError))
        return false;
    *pChoice = ChoiceForDiagram(diagram);
    return true;
}

// The ten regular star polychora, listed after the antiprismatic prisms.
int StarListIndex(int nStar)
{
    // Stars come after the rows, the duoprisms and the 30 antiprismatic prisms, so star 0 is at 64
    // + 465 + 30 = 559.
    return ListedRowCount() + DuoprismCount() + (kListedMaxPolygon - kListedMinPolygon + 1) + nStar;
}

CUniformChoice StarChoice(int nStar)
{
    // nStar comes from FindStarPolychoron, or from a list index minus the first star's place.
    const CStarPolychoron& star = kStarTable[nStar];
    return MakeChoice(kStarGroup, star.m_pszName, star.m_pszDiagram, StarListIndex(nStar));
}

// The star polychoron a choice names, or -1.
int StarIndexOf(const CUniformChoice& choice)
{
    // A star choice is recognized by group and name together, not by diagram; BuildUniformShape
    // relies on this to send it to BuildStarShape.
    if (choice.m_strGroup != kStarGroup)
        return -1;
    for (int i = 0; i < kStarPolychora; ++i)
        if (choice.m_strName == kStarTable[i].m_pszName)
            return i;
    return -1;
}

} // namespace

int UniformFamilyCount()
{
    // The index one past the last star is the count of listed figures.
    return StarListIndex(kStarPolychora);
}

// Walks the same order the index functions compute. n drops by one per listed row, then by one per
// duoprism with q running from p to 32. For 530, n is 466 after the rows and 1 after the
// duoprisms, giving p = 4, which agrees with AntiprismIndex(4) = 530.
CUniformChoice UniformFamilyMember(int nIndex)
{
    int n = nIndex;
    for (const CNamedRow& row : kNamedRows) {
        if (!row.m_bListed)
            continue;
        if (n-- == 0)
            return MakeChoice(row.m_pszGroup, row.m_pszName, row.m_pszDiagram, nIndex);
    }
    for (int p = kListedMinPolygon; p <= kListedMaxPolygon; ++p)
        for (int q = p; q <= kListedMaxPolygon; ++q)
            if (n-- == 0)
                return MakeChoice("duoprisms", DuoprismName(p, q), DuoprismDiagram(p, q), nIndex);
    // Indices from 559 up are stars; anything between the duoprisms and 559 is an antiprismatic
    // prism.
    if (nIndex >= StarListIndex(0))
        return StarChoice(nIndex - StarListIndex(0));
    const int p = kListedMinPolygon + n;
    return MakeChoice("antiprismatic prisms", AntiprismName(p), AntiprismDiagram(p), nIndex);
}

const char* UniformFamilyGroup(int nIndex)
{
    // Checked first, so star indices skip the row walk.
    if (nIndex >= StarListIndex(0))
        return kStarGroup;
    int n = nIndex;
    for (const CNamedRow& row : kNamedRows) {
        if (!row.m_bListed)
            continue;
        if (n-- == 0)
            return row.m_pszGroup;
    }
    // After the row walk, n counts from the first duoprism: below 465 it is a duoprism, otherwise
    // an antiprismatic prism. For 530, n is 466.
    return n < DuoprismCount() ? "duoprisms" : "antiprismatic prisms";
}

bool FindUniformFigure(const char* pszText, CUniformChoice* pChoice, std::string* pError)
{
    // Every later match compares against this lower-case, single-spaced text.
    const std::string strText = Normalized(pszText);
    if (strText.empty())
        return Fail(pError, "no figure named: give a name such as rectified 600-cell or a diagram such as x3o3o5o");
    // The regular star polychora, by name, Schlaefli symbol or a diagram
    // with a 5/2 branch; a symbol of none of them is refused here.
    int nStar = -1;
    // On eStarRefused this function returns false without writing *pError itself.
    const EStarLookup eStar = FindStarPolychoron(strText, &nStar, pError);
    if (eStar == eStarFound) {
        *pChoice = StarChoice(nStar);
        return true;
    }
    if (eStar == eStarRefused)
        return false;
    // A name first: "5-cell" and "x3o3o3o" cannot be mistaken for each other,
    // as names hold letters a diagram does not.
    std::string strNameError;
    // The name lookup's message is kept in strNameError and reported only when the text does not
    // look like a diagram; otherwise the parser's message is the one given.
    if (FindByName(strText, pChoice, &strNameError))
        return true;
    // FindByFileName gives out no message, so the steps after it decide what is reported.
    if (FindByFileName(strText, pChoice))
        return true;
    if (!LooksLikeDiagram(strText)) {
        *pError = strNameError;
        return false;
    }
    CCoxeterDiagram diagram;
    if (!ParseCoxeterDiagram(strText, &diagram, pError))
        return false;
    *pChoice = ChoiceForDiagram(diagram);
    return true;
}

bool BuildUniformShape(const CUniformChoice& choice, CUniformShape* pShape, std::string* pError)
{
    // Stars are matched by group and name, and the grand antiprism by its "-", before
    // ParseCoxeterDiagram would see that text.
    const int nStar = StarIndexOf(choice);
    if (nStar >= 0) {
        BuildStarShape(nStar, pShape);
        return true;
    }
    if (choice.m_strDiagram == "-") {
        BuildGrandAntiprismShape(pShape);
        return true;
    }
    CCoxeterDiagram diagram;
    if (!ParseCoxeterDiagram(choice.m_strDiagram, &diagram, pError))
        return false;
    // A diagram with a snub node needs BuildSnubShape's solved generating point, which can fail;
    // every other diagram goes through the Wythoff construction, which reports no failure.
    if (diagram.HasSnubNode())
        return BuildSnubShape(diagram, pShape, pError);
    BuildWythoffShape(diagram, pShape);
    return true;
}
