// The viewer's --figure for the uniform family, and --list-figures.

#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps ParseViewerOptions with no XSCREENSAVER_WINDOW value and no program name in front, so the
// count is just the number of option words; the vector is taken by value and lives until the call
// that reads its data returns.
bool Parse(std::vector<const char*> args, CViewerOptions* pOptions, std::string* pError)
{
    return ParseViewerOptions(static_cast<int>(args.size()), args.data(), nullptr, pOptions, pError);
}

// Keys and the twelve's names set only m_nFigureSlot: '5' and '600-cell' both give slot 4. A
// diagram or a family name sets the uniform figure and leaves slot 0. Family names match whatever
// their case, and the stored name is the lower-case form, as 'Rectified 600-cell' shows. A diagram
// of two polygons names a duoprism, so 'x5o x8o' gives '5,8-duoprism'.
TEST(ViewerFamilyOptions, FigureTakesTheFamilyByNameOrDiagramAfterTheTwelve)
{
    const struct
    {
        const char* m_pszArg;
        bool m_bUniform;
        int m_nSlot;
        const char* m_pszName;
    } kCases[] = {
        {"--figure=600-cell", false, 4, ""},           {"--figure=5", false, 4, ""},
        {"--figure=x3o3o5o", true, 0, "600-cell"},     {"--figure=Rectified 600-cell", true, 0, "rectified 600-cell"},
        {"--figure=x5o x8o", true, 0, "5,8-duoprism"}, {"--figure=grand antiprism", true, 0, "grand antiprism"},
    };
    for (const auto& c : kCases) {
        CViewerOptions options;
        std::string strError;
        ASSERT_TRUE(Parse({c.m_pszArg}, &options, &strError)) << c.m_pszArg << ": " << strError;
        EXPECT_EQ(options.m_bUniformFigure, c.m_bUniform) << c.m_pszArg;
        EXPECT_EQ(options.m_nFigureSlot, c.m_nSlot) << c.m_pszArg;
        if (c.m_bUniform) {
            EXPECT_EQ(options.m_uniformFigure.m_strName, c.m_pszName) << c.m_pszArg;
        }
    }
    // The last --figure counts, a key after a family figure too.
    CViewerOptions options;
    std::string strError;
    // The key R, slot 11, given after a diagram clears the m_bUniformFigure that the diagram set.
    ASSERT_TRUE(Parse({"--figure=x3o3o5o", "--figure=R"}, &options, &strError)) << strError;
    EXPECT_FALSE(options.m_bUniformFigure);
    EXPECT_EQ(options.m_nFigureSlot, 11);
}

// Only the start of each message is pinned: the value, the option and the kind of fault. The
// detail after the last colon is left free, and for 'cube' only the start of the hint is checked.
TEST(ViewerFamilyOptions, AFaultyDiagramIsNamedInOneLine)
{
    const struct
    {
        const char* m_pszArg;
        const char* m_pszError;
    } kCases[] = {
        {"--figure=x3o6o3o", "bad figure 'x3o6o3o' for '--figure': not convex: "},
        {"--figure=s3s3s3s", "bad figure 's3s3s3s' for '--figure': not uniform: "},
        {"--figure=x3o3o", "bad figure 'x3o3o' for '--figure': not a diagram of a four-dimensional figure: "},
        {"--figure=x7o x200o", "bad figure 'x7o x200o' for '--figure': polygon out of range: "},
        {"--figure=cube", "bad figure 'cube' for '--figure': give a key (1-9, 0, E, R), a short name such as compound"},
    };
    for (const auto& c : kCases) {
        CViewerOptions options;
        std::string strError;
        EXPECT_FALSE(Parse({c.m_pszArg}, &options, &strError)) << c.m_pszArg;
        // rfind from position 0 can match only at the very start, so a prefix found further in
        // gives another position and fails.
        EXPECT_EQ(strError.rfind(c.m_pszError, 0), 0u) << strError;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << strError;
    }
}

TEST(ViewerFamilyOptions, ListFiguresListsTheTwelveThenTheFamily)
{
    CViewerOptions options;
    std::string strError;
    // --list-figures is a flag, so giving it a value after '=' is refused.
    ASSERT_TRUE(Parse({"--list-figures"}, &options, &strError)) << strError;
    EXPECT_TRUE(options.m_bListFigures);
    EXPECT_FALSE(Parse({"--list-figures=all"}, &options, &strError));

    std::istringstream list(FigureListing());
    std::string strLine;
    int nLines = 0;
    while (std::getline(list, strLine)) {
        // The first 12 lines are the twelve figures, with three fields split by two tabs; each
        // family line starts with '-' and has five fields.
        const bool bTwelve = nLines < 12;
        EXPECT_EQ(strLine[0] == '-', !bTwelve) << strLine;
        EXPECT_EQ(std::count(strLine.begin(), strLine.end(), '\t'), bTwelve ? 2 : 4) << strLine;
        ++nLines;
    }
    EXPECT_EQ(nLines, 12 + UniformFamilyCount());
}

// A view of a figure of the family starts on that figure, as --figure
// would; a view and --figure together are refused as for the twelve.
TEST(ViewerFamilyOptions, AViewOfAFamilyFigureStartsOnIt)
{
    CViewState view;
    view.m_mOrientation.Identity(1.0f);
    view.m_nFigure = -1;
    std::string strError;
    // The view names none of the twelve (-1) and carries the family figure filled in by
    // FindUniformFigure, so the trip through FormatViewString must keep the family figure on its
    // own.
    ASSERT_TRUE(FindUniformFigure("grand antiprism", &view.m_uniform, &strError)) << strError;
    const std::string strOption = "--view=" + FormatViewString(view);
    CViewerOptions options;
    ASSERT_TRUE(Parse({strOption.c_str()}, &options, &strError)) << strError;
    EXPECT_TRUE(options.m_bView);
    EXPECT_TRUE(options.m_bUniformFigure);
    EXPECT_EQ(options.m_uniformFigure.m_strName, "grand antiprism");
    EXPECT_EQ(options.m_nFigureSlot, 0);
    EXPECT_FALSE(Parse({strOption.c_str(), "--figure=x3o3o5o"}, &options, &strError));
}

} // namespace
