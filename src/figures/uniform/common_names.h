#pragma once

// The other names people call the figures by: the classical Greek names of
// the regular ones (pentachoron, hexadecachoron, ...), everyday words
// (hypercube, simplex), the short names of the 47 convex uniform figures
// and of the 17 prisms as the polytope community writes them (pen, rap,
// tes, sadi, gap, prix, gidpixhi, ...), and the other ways of writing a
// duoprism ("5-8 duoprism", "5x8 duoprism"). Each leads to the name the
// resolver already knows, so one resolver reads them all.

#include <string>

struct CFigureAlias
{
    const char* m_pszAlias; // lower case, as typed after normalising
    const char* m_pszName;  // the name the resolver knows it by
};

// Every alias, short names first; the finder searches them too.
extern const CFigureAlias kFigureAliases[];
extern const int kFigureAliasCount;
// The short names alone: the first kShortNameCount rows of kFigureAliases
// (the 47 and the 17 prisms).
constexpr int kShortNameCount = 64;

// Lower case, no space at either end, single spaces within.
std::string NormalizedFigureText(const char* psz);

// The name the resolver knows for a normalised text that is another name
// or spelling of a figure ("hypercube" gives "tesseract", "gidpixhi"
// "omnitruncated 120-cell", "5-8 duoprism" "5,8-duoprism"); "" when the
// text is none.
std::string CommonFigureName(const std::string& strNormalized);
