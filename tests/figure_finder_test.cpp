// Finding a figure from a few letters: the ranks (exact, prefix, words,
// contains, close), their order, and the whole list's places and groups
// the finder and the G keys rest on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/figure_finder.h"
#include "app/figure_index.h"

namespace {

struct CFindCase
{
    const char* m_pszText;
    const char* m_pszFirst; // the first match's name
    int m_nFirstIndex;      // its place in the whole list
    EFigureMatch m_eMatch;
};

const CFindCase kFindCases[] = {
    {"600-cell", "600-cell", 4, EFigureMatch::Exact},
    {"5", "600-cell", 4, EFigureMatch::Exact},
    {"prix", "runcitruncated 120-cell", -1, EFigureMatch::Exact},
    {"o5o3o3x", "600-cell", -1, EFigureMatch::Exact},
    {"hypercube", "tesseract", 1, EFigureMatch::Exact},
    {"5-8 duoprism", "5,8-duoprism", -1, EFigureMatch::Exact},
    {"runcitruncated tess", "runcitruncated tesseract", -1, EFigureMatch::Prefix},
    {"omnitrunc 120", "omnitruncated 120-cell", -1, EFigureMatch::Words},
    {"antiprism", "grand antiprism", -1, EFigureMatch::Words},
    {"hexadecachron", "16-cell", 0, EFigureMatch::Close},
    {"gidpixih", "omnitruncated 120-cell", -1, EFigureMatch::Close},
};

} // namespace

TEST(FigureIndex, TheWholeListInGroups)
{
    EXPECT_EQ(FigureCount(), 581);
    const char* const kGroups[] = {
        "the twelve", "A4", "B4", "F4", "H4", "prisms", "duoprisms", "antiprismatic prisms", "regular star polychora"};
    const int kSizes[] = {12, 9, 12, 10, 16, 17, 465, 30, 10};
    int nStart = 0;
    for (int g = 0; g < kFigureGroups; ++g) {
        EXPECT_STREQ(FigureGroupName(g), kGroups[g]);
        EXPECT_EQ(FigureGroupStart(g), nStart) << kGroups[g];
        EXPECT_STREQ(FigureGroupAt(nStart), kGroups[g]);
        EXPECT_EQ(FigureGroupOf(nStart + kSizes[g] - 1), g) << kGroups[g];
        nStart += kSizes[g];
    }
    EXPECT_EQ(nStart, FigureCount());
    // Every place holds the figure that gives that place back.
    for (int i = 0; i < FigureCount(); ++i)
        ASSERT_EQ(FigureIndexOf(FigureAt(i)), i);
}

TEST(FigureIndex, GroupStepsGoAround)
{
    const int nB4 = FigureGroupStart(2);
    EXPECT_EQ(FigureGroupStep(nB4 + 3, +1), FigureGroupStart(3));
    EXPECT_EQ(FigureGroupStep(nB4 + 3, -1), FigureGroupStart(1));
    EXPECT_EQ(FigureGroupStep(FigureCount() - 1, +1), 0);
    EXPECT_EQ(FigureGroupStep(0, -1), FigureGroupStart(kFigureGroups - 1));
    EXPECT_EQ(FigureGroupStep(5, +2), FigureGroupStart(2));
    // A figure the list leaves out steps from before the first group.
    EXPECT_EQ(FigureGroupStep(-1, +1), 0);
    EXPECT_EQ(FigureGroupStep(-1, -1), FigureGroupStart(kFigureGroups - 1));
}

TEST(FigureIndex, PlaceText)
{
    CFigureChoice choice;
    std::string strWhy;
    ASSERT_TRUE(ResolveFigureName("runcitruncated tesseract", &choice, &strWhy));
    const int nIndex = FigureIndexOf(choice);
    EXPECT_EQ(FigurePlaceText(choice),
              std::to_string(nIndex + 1) + "/581 \xc2\xb7 B4 \xc2\xb7 runcitruncated tesseract");
    ASSERT_TRUE(ResolveFigureName("5", &choice, &strWhy));
    EXPECT_EQ(FigurePlaceText(choice), "5/581 \xc2\xb7 the twelve \xc2\xb7 600-cell");
    ASSERT_TRUE(ResolveFigureName("x3o x40o", &choice, &strWhy));
    EXPECT_EQ(FigurePlaceText(choice), "duoprisms \xc2\xb7 3,40-duoprism");
}

class FindFirst : public ::testing::TestWithParam<CFindCase>
{};

TEST_P(FindFirst, BestMatch)
{
    const CFindCase& c = GetParam();
    const std::vector<CFigureMatch> matches = FindFigures(c.m_pszText, 8);
    ASSERT_FALSE(matches.empty()) << c.m_pszText;
    EXPECT_EQ(matches[0].m_strName, c.m_pszFirst) << c.m_pszText;
    if (c.m_nFirstIndex >= 0) {
        EXPECT_EQ(matches[0].m_nIndex, c.m_nFirstIndex) << c.m_pszText;
    }
    EXPECT_GE(matches[0].m_nIndex, 0) << c.m_pszText;
    EXPECT_EQ(matches[0].m_eMatch, c.m_eMatch) << c.m_pszText << ": " << FigureMatchWord(matches[0].m_eMatch);
    // The place and the choice agree.
    EXPECT_EQ(FigureIndexOf(matches[0].m_choice), matches[0].m_nIndex);
}

INSTANTIATE_TEST_SUITE_P(Table, FindFirst, ::testing::ValuesIn(kFindCases));

TEST(FigureFinder, RanksComeInOrder)
{
    // "trunc" begins some names, is a word's beginning in others and lies
    // inside more ("cantitruncated").
    const std::vector<CFigureMatch> matches = FindFigures("trunc", 200);
    ASSERT_GT(matches.size(), 20u);
    for (size_t i = 1; i < matches.size(); ++i)
        EXPECT_LE(static_cast<int>(matches[i - 1].m_eMatch), static_cast<int>(matches[i].m_eMatch)) << i;
    EXPECT_EQ(matches[0].m_eMatch, EFigureMatch::Prefix);
    bool bInside = false;
    for (const CFigureMatch& match : matches)
        bInside = bInside || (match.m_strName == "cantitruncated 5-cell" && match.m_eMatch == EFigureMatch::Contains);
    EXPECT_TRUE(bInside) << "the cantitruncated 5-cell holds the text inside a word";
    // Shorter names first within a rank: the truncated 5-cell before the
    // truncated 120-cell.
    EXPECT_EQ(matches[0].m_strName, "truncated 5-cell");
}

TEST(FigureFinder, LimitsAndEmptyText)
{
    EXPECT_TRUE(FindFigures("", 10).empty());
    EXPECT_TRUE(FindFigures("   ", 10).empty());
    EXPECT_TRUE(FindFigures("600", 0).empty());
    EXPECT_EQ(FindFigures("duoprism", 7).size(), 7u);
    EXPECT_TRUE(FindFigures("zzzzzzzz", 10).empty());
    // The same figure never comes twice.
    const std::vector<CFigureMatch> matches = FindFigures("tes", 50);
    for (size_t i = 0; i < matches.size(); ++i)
        for (size_t j = i + 1; j < matches.size(); ++j)
            EXPECT_NE(matches[i].m_nIndex, matches[j].m_nIndex);
    // Both tesseracts: the twelve's by its short name, the family's by its name.
    ASSERT_GE(matches.size(), 2u);
    EXPECT_EQ(matches[0].m_nIndex, 1);
    EXPECT_EQ(matches[0].m_eMatch, EFigureMatch::Exact);
}

TEST(FigureFinder, AFigureTheListLeavesOut)
{
    const std::vector<CFigureMatch> matches = FindFigures("x3o x40o", 5);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0].m_nIndex, -1);
    EXPECT_EQ(matches[0].m_strName, "3,40-duoprism");
    EXPECT_EQ(matches[0].m_strGroup, "duoprisms");
    EXPECT_EQ(matches[0].m_choice.m_uniform.m_strDiagram, "x3o x40o");
}

TEST(FigureFinder, Suggestions)
{
    EXPECT_EQ(SuggestFigureName("omnitrunc 120-cell"), "omnitruncated 120-cell");
    EXPECT_EQ(SuggestFigureName("tesseratc"), "tesseract");
    EXPECT_EQ(SuggestFigureName("zzzzzz"), "");
    // Text found only inside names is no guess worth offering.
    EXPECT_EQ(SuggestFigureName("runc"), "runcinated 5-cell");
    EXPECT_EQ(SuggestFigureName("ell"), "");
}
