/*
 * Maps other names and spellings of figures onto the names the resolver knows.
 * NormalizedFigureText folds case and whitespace first. CommonFigureName then looks the result up
 * in the alias table by exact match and, failing that, tries to read it as a duoprism written with
 * two numbers. Nothing here checks that the numbers are valid for the resolver.
 */
#include "figures/uniform/common_names.h"

#include <cctype>

// The short names are the polytope community's (Bowers') acronyms as the
// published incidence tables list them; the test checks each against the
// diagram and the counts of the figure it leads to.
const CFigureAlias kFigureAliases[] = {
    // A4
    {"pen", "5-cell"},
    {"rap", "rectified 5-cell"},
    {"tip", "truncated 5-cell"},
    {"srip", "cantellated 5-cell"},
    {"spid", "runcinated 5-cell"},
    {"deca", "bitruncated 5-cell"},
    {"grip", "cantitruncated 5-cell"},
    {"prip", "runcitruncated 5-cell"},
    {"gippid", "omnitruncated 5-cell"},
    // B4
    {"tes", "tesseract"},
    {"rit", "rectified tesseract"},
    {"hex", "16-cell"},
    {"tat", "truncated tesseract"},
    {"srit", "cantellated tesseract"},
    {"sidpith", "runcinated tesseract"},
    {"tah", "bitruncated tesseract"},
    {"thex", "truncated 16-cell"},
    {"grit", "cantitruncated tesseract"},
    {"proh", "runcitruncated tesseract"},
    {"prit", "runcitruncated 16-cell"},
    {"gidpith", "omnitruncated tesseract"},
    // F4
    {"ico", "24-cell"},
    {"rico", "rectified 24-cell"},
    {"tico", "truncated 24-cell"},
    {"srico", "cantellated 24-cell"},
    {"spic", "runcinated 24-cell"},
    {"cont", "bitruncated 24-cell"},
    {"grico", "cantitruncated 24-cell"},
    {"prico", "runcitruncated 24-cell"},
    {"gippic", "omnitruncated 24-cell"},
    {"sadi", "snub 24-cell"},
    // H4
    {"hi", "120-cell"},
    {"rahi", "rectified 120-cell"},
    {"rox", "rectified 600-cell"},
    {"ex", "600-cell"},
    {"thi", "truncated 120-cell"},
    {"srahi", "cantellated 120-cell"},
    {"sidpixhi", "runcinated 120-cell"},
    {"xhi", "bitruncated 120-cell"},
    {"srix", "cantellated 600-cell"},
    {"tex", "truncated 600-cell"},
    {"grahi", "cantitruncated 120-cell"},
    {"prix", "runcitruncated 120-cell"},
    {"prahi", "runcitruncated 600-cell"},
    {"grix", "cantitruncated 600-cell"},
    {"gidpixhi", "omnitruncated 120-cell"},
    {"gap", "grand antiprism"},
    // The prisms
    {"tepe", "tetrahedron prism"},
    {"tuttip", "truncated tetrahedron prism"},
    {"cope", "cuboctahedron prism"},
    {"ope", "octahedron prism"},
    {"sircope", "rhombicuboctahedron prism"},
    {"ticcup", "truncated cube prism"},
    {"tope", "truncated octahedron prism"},
    {"gircope", "truncated cuboctahedron prism"},
    {"sniccup", "snub cube prism"},
    {"dope", "dodecahedron prism"},
    {"iddip", "icosidodecahedron prism"},
    {"ipe", "icosahedron prism"},
    {"tiddip", "truncated dodecahedron prism"},
    {"sriddip", "rhombicosidodecahedron prism"},
    {"tipe", "truncated icosahedron prism"},
    {"griddip", "truncated icosidodecahedron prism"},
    {"sniddip", "snub dodecahedron prism"},

    // The classical names of the regular figures, and everyday words.
    {"pentachoron", "5-cell"},
    {"simplex", "5-cell"},
    {"4-simplex", "5-cell"},
    {"hypercube", "tesseract"},
    {"4-cube", "tesseract"},
    {"octachoron", "tesseract"},
    {"hexadecachoron", "16-cell"},
    {"orthoplex", "16-cell"},
    {"4-orthoplex", "16-cell"},
    {"cross-polytope", "16-cell"},
    {"icositetrachoron", "24-cell"},
    {"octaplex", "24-cell"},
    {"hecatonicosachoron", "120-cell"},
    {"dodecaplex", "120-cell"},
    {"hexacosichoron", "600-cell"},
    {"tetraplex", "600-cell"},
};

// Counted from the array itself, so new rows need no change here. The header's kShortNameCount
// takes the first 64 rows as the short names, so rows that are not short names belong after the
// prisms.
const int kFigureAliasCount = static_cast<int>(sizeof kFigureAliases / sizeof kFigureAliases[0]);

namespace {

// A whole number of one to three digits at psz[*pnAt], moving past it;
// -1 when there is none.
int ReadNumber(const std::string& str, size_t* pnAt)
{
    size_t n = *pnAt;
    while (n < str.size() && std::isdigit(static_cast<unsigned char>(str[n])))
        ++n;
    // Returns -1 when no digit stands at *pnAt or more than three do, and leaves *pnAt unmoved.
    // The three-digit cap keeps stoi far from overflow, so 1234 is refused.
    if (n == *pnAt || n - *pnAt > 3)
        return -1;
    const int nValue = std::stoi(str.substr(*pnAt, n - *pnAt));
    *pnAt = n;
    return nValue;
}

// "5-8 duoprism", "5 8 duoprism", "5x8 duoprism", "5, 8 duoprism" and
// "5,8 duoprism" as the resolver writes it, "5,8-duoprism"; "" for other
// text. The numbers are left for the resolver to check.
std::string DuoprismSpelling(const std::string& str)
{
    // For "5, 8 duoprism", p = 5 ends at index 1, the comma and the space after it are skipped,
    // and q = 8. The rest, " duoprism", matches, giving "5,8-duoprism".
    size_t n = 0;
    const int p = ReadNumber(str, &n);
    if (p < 0)
        return "";
    while (n < str.size() && str[n] == ' ')
        ++n;
    // At most one separator is taken, so "5--8 duoprism" and "58 duoprism" both fail when q is
    // read.
    if (n < str.size() && (str[n] == '-' || str[n] == ',' || str[n] == 'x'))
        ++n;
    while (n < str.size() && str[n] == ' ')
        ++n;
    const int q = ReadNumber(str, &n);
    if (q < 0)
        return "";
    // The rest must be exactly one of the two endings; anything else, such as a plural, yields "".
    const std::string strRest = str.substr(n);
    if (strRest != " duoprism" && strRest != "-duoprism")
        return "";
    // to_string rewrites the numbers, so "05x8 duoprism" becomes "5,8-duoprism".
    return std::to_string(p) + "," + std::to_string(q) + "-duoprism";
}

} // namespace

std::string NormalizedFigureText(const char* psz)
{
    std::string str;
    for (const char* p = psz; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A run of whitespace of any kind becomes one space, and none is added while the string is
        // empty, so leading whitespace vanishes: "  Hyper\tCube " becomes "hyper cube".
        if (std::isspace(c)) {
            if (!str.empty() && str.back() != ' ')
                str += ' ';
        } else {
            str += static_cast<char>(std::tolower(c));
        }
    }
    // Only one trailing space can remain, since runs were already merged.
    if (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

std::string CommonFigureName(const std::string& strNormalized)
{
    // Linear search by exact match; if an alias is repeated, the earliest row wins.
    for (int i = 0; i < kFigureAliasCount; ++i)
        if (strNormalized == kFigureAliases[i].m_pszAlias)
            return kFigureAliases[i].m_pszName;
    // Gives "" when the text is neither an alias nor a duoprism spelling.
    return DuoprismSpelling(strNormalized);
}
