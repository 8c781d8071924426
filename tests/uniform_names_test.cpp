// Choosing a figure of the uniform family by name or by diagram: what is
// accepted, what it names, and the one line that says what is wrong.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/view_string.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

namespace {

struct CNameCase
{
    const char* m_pszText;
    const char* m_pszName;    // expected name, or null for a refusal
    const char* m_pszDiagram; // expected listed diagram; for a refusal, the error's start
};

const CNameCase kNameCases[] = {
    // Common names, in any case and spacing.
    {"rectified 600-cell", "rectified 600-cell", "o3x3o5o"},
    {"Runcinated Tesseract", "runcinated tesseract", "x4o3o3x"},
    {"omnitruncated 120-cell", "omnitruncated 120-cell", "x5x3x3x"},
    {"  SNUB   24-cell ", "snub 24-cell", "s3s4o3o"},
    {"grand antiprism", "grand antiprism", "-"},
    {"truncated icosahedron prism", "truncated icosahedron prism", "x x3x5o"},
    {"truncated icosahedral prism", "truncated icosahedron prism", "x x3x5o"},
    {"5,8-duoprism", "5,8-duoprism", "x5o x8o"},
    {"8,5-duoprism", "5,8-duoprism", "x5o x8o"},
    {"7-gonal antiprismatic prism", "7-gonal antiprismatic prism", "x s s14o"},
    {"pentagonal antiprismatic prism", "5-gonal antiprismatic prism", "x s s10o"},
    {"omnitruncated 600-cell", "omnitruncated 120-cell", "x5x3x3x"},
    {"runcinated 16-cell", "runcinated tesseract", "x4o3o3x"},
    {"rectified 16-cell", "rectified 16-cell", "o4o3x3o"},
    // Diagrams, in either direction, factors in any order.
    {"x3o3o5o", "600-cell", "x3o3o5o"},
    {"o5o3o3x", "600-cell", "x3o3o5o"},
    {"o3o3o5x", "120-cell", "x5o3o3o"},
    {"x5o3o3o", "120-cell", "x5o3o3o"},
    {"x3o3o3x", "runcinated 5-cell", "x3o3o3x"},
    {"x3x3x5x", "omnitruncated 120-cell", "x5x3x3x"},
    {"s3s4o3o", "snub 24-cell", "s3s4o3o"},
    {"o3o4s3s", "snub 24-cell", "s3s4o3o"},
    {"x x3o5o", "icosahedron prism", "x x3o5o"},
    {"o5o3x x", "icosahedron prism", "x x3o5o"},
    {"x s3s5s", "snub dodecahedron prism", "x s3s5s"},
    {"x5o x8o", "5,8-duoprism", "x5o x8o"},
    {"o8x   x5o", "5,8-duoprism", "x5o x8o"},
    {"X2X2X5O", "x x x5o", nullptr},
    {"x s2s10o", "5-gonal antiprismatic prism", "x s s10o"},
    {"x100o x100o", "100,100-duoprism", "x100o x100o"},
    {"x o3x3o", "x o3x3o", "x o3x3o"},
    // Refusals: one line that says what is wrong.
    {"", nullptr, "no figure named"},
    {"hypercube of doom", nullptr, "unknown figure"},
    {"x3o3o", nullptr, "not a diagram of a four-dimensional figure"},
    {"x3o3o5o3o", nullptr, "not a diagram of a four-dimensional figure"},
    {"xo3o3o", nullptr, "not a diagram"},
    {"x3o3o5", nullptr, "not a diagram"},
    {"3x3o3o3o", nullptr, "not a diagram"},
    {"x1o3o3o", nullptr, "not a diagram"},
    {"x3o6o3o", nullptr, "not convex"},
    {"x4o3o4o", nullptr, "not convex"},
    {"x3o3o3o5o", nullptr, "not a diagram of a four-dimensional figure"},
    {"x x3o7o", nullptr, "not convex"},
    {"x5o5o5o", nullptr, "not convex"},
    {"s3s3s3s", nullptr, "not uniform"},
    {"x3s3s3o", nullptr, "not uniform"},
    {"x s s9o", nullptr, "not uniform"},
    {"x o3o3o", nullptr, "not a four-dimensional figure"},
    {"x101o x3o", nullptr, "polygon out of range"},
    {"3,101-duoprism", nullptr, "polygon out of range"},
    {"2,5-duoprism", nullptr, "polygon out of range"},
    {"51-gonal antiprismatic prism", nullptr, "polygon out of range"},
    {"99999999999999999999,3-duoprism", nullptr, "unknown figure"},
    {"x99999999999999999999o x3o", nullptr, "polygon out of range"},
    // The 2-gonal antiprism is a tetrahedron: no antiprismatic prism by
    // diagram that the names do not have.
    {"x s s4o", nullptr, "polygon out of range"},
    {"s4o s x", nullptr, "polygon out of range"},
    {"2-gonal antiprismatic prism", nullptr, "polygon out of range"},
};

TEST(UniformNames, NamesAndDiagramsResolveOrSayWhatIsWrong)
{
    for (const CNameCase& c : kNameCases) {
        CUniformChoice choice;
        std::string strError;
        const bool bFound = FindUniformFigure(c.m_pszText, &choice, &strError);
        if (c.m_pszName == nullptr) {
            EXPECT_FALSE(bFound) << "'" << c.m_pszText << "' was accepted as " << choice.m_strName;
            EXPECT_EQ(strError.rfind(c.m_pszDiagram, 0), 0u) << "'" << c.m_pszText << "': " << strError;
            EXPECT_EQ(strError.find('\n'), std::string::npos) << strError;
            continue;
        }
        ASSERT_TRUE(bFound) << "'" << c.m_pszText << "': " << strError;
        EXPECT_EQ(choice.m_strName, c.m_pszName) << c.m_pszText;
        if (c.m_pszDiagram != nullptr) {
            EXPECT_EQ(choice.m_strDiagram, c.m_pszDiagram) << c.m_pszText;
        }
    }
}

// Each reading of a diagram builds the very same figure: the same vertices
// to the bit, the same edges with the same colours.
TEST(UniformNames, BothReadingsBuildTheSameFigure)
{
    const char* const kPairs[][2] = {
        {"x3o3o5o", "o5o3o3x"}, {"x3x3o5x", "x5o3x3x"},   {"x x3o5o", "o5o3x x"}, {"s3s4o3o", "o3o4s3s"},
        {"x5o x8o", "o8x o5x"}, {"x s s10o", "o10s s x"}, {"x4x3o3o", "o3o3x4x"}, {"x s3s4s", "s4s3s x"},
    };
    for (const auto& pair : kPairs) {
        CUniformShape shapes[2];
        for (int k = 0; k < 2; ++k) {
            CUniformChoice choice;
            std::string strError;
            ASSERT_TRUE(FindUniformFigure(pair[k], &choice, &strError)) << pair[k] << ": " << strError;
            ASSERT_TRUE(BuildUniformShape(choice, &shapes[k], &strError)) << pair[k] << ": " << strError;
        }
        EXPECT_EQ(shapes[0].m_adVertices, shapes[1].m_adVertices) << pair[0] << " and " << pair[1];
        ASSERT_EQ(shapes[0].Edges(), shapes[1].Edges()) << pair[0];
        for (int e = 0; e < shapes[0].Edges(); ++e) {
            EXPECT_EQ(shapes[0].m_edges[e].m_nFrom, shapes[1].m_edges[e].m_nFrom);
            EXPECT_EQ(shapes[0].m_edges[e].m_nTo, shapes[1].m_edges[e].m_nTo);
            EXPECT_EQ(shapes[0].m_edges[e].m_nColor, shapes[1].m_edges[e].m_nColor);
        }
    }
}

// Every listed figure is found again by its name and by its diagram, at
// its own place in the list, and its file name is plain.
TEST(UniformNames, EveryListedFigureIsFoundByNameAndByDiagram)
{
    for (int i = 0; i < UniformFamilyCount(); ++i) {
        const CUniformChoice member = UniformFamilyMember(i);
        EXPECT_EQ(member.m_nListIndex, i);
        EXPECT_EQ(member.m_strFileName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos)
            << member.m_strFileName;
        CUniformChoice byName;
        std::string strError;
        ASSERT_TRUE(FindUniformFigure(member.m_strName.c_str(), &byName, &strError)) << strError;
        EXPECT_EQ(byName.m_nListIndex, i) << member.m_strName;
        if (member.m_strDiagram == "-")
            continue;
        CUniformChoice byDiagram;
        ASSERT_TRUE(FindUniformFigure(member.m_strDiagram.c_str(), &byDiagram, &strError)) << strError;
        EXPECT_EQ(byDiagram.m_nListIndex, i) << member.m_strDiagram;
        EXPECT_EQ(byDiagram.m_strName, member.m_strName);
    }
}

// Colours by the mirror that makes the edge: x3o3o3x's two ringed nodes
// give two schemes, half the edges each (V = 20, E = 2 * 120 / 4 = 60);
// a figure with one ringed node has one scheme.
TEST(UniformNames, EdgeColoursFollowTheGeneratingMirror)
{
    const struct
    {
        const char* m_pszText;
        int m_nScheme0;
        int m_nScheme1;
    } kCases[] = {
        {"x3o3o3x", 30, 30},           {"x3o3o5o", 720, 0},
        {"x x3o5o", 12, 60}, // the 12 joins of the two icosahedra, then their 2 x 30 edges
        {"x5o x8o", 40, 40}, // the pentagons' edges, then the octagons'
        {"grand antiprism", 300, 200},
    };
    for (const auto& c : kCases) {
        CUniformChoice choice;
        std::string strError;
        ASSERT_TRUE(FindUniformFigure(c.m_pszText, &choice, &strError)) << strError;
        CUniformShape shape;
        ASSERT_TRUE(BuildUniformShape(choice, &shape, &strError)) << strError;
        int anCount[2] = {0, 0};
        for (const CUniformEdge& edge : shape.m_edges)
            ++anCount[edge.m_nColor];
        EXPECT_EQ(anCount[0], c.m_nScheme0) << c.m_pszText;
        EXPECT_EQ(anCount[1], c.m_nScheme1) << c.m_pszText;
    }
}

// One rule for diagrams and names: every figure a diagram of four nodes
// names (each mark x, o or s; branches of the polygons around every bound)
// goes by a name that reads back to it, by a file name that reads back to
// it, and by a view that reads back to it.
TEST(UniformNames, EveryFigureADiagramNamesReadsBackByNameAndByView)
{
    const char kMarks[] = {'x', 'o', 's'};
    const int kBranches[] = {2, 3, 4, 5, 6, 8, 10, 100, 102};
    int nAccepted = 0;
    for (int nMarks = 0; nMarks < 81; ++nMarks)
        for (int a : kBranches)
            for (int b : kBranches)
                for (int c : kBranches) {
                    int n = nMarks;
                    std::string strDiagram;
                    for (int nNode = 0; nNode < 4; ++nNode) {
                        strDiagram += kMarks[n % 3];
                        n /= 3;
                        if (nNode < 3) {
                            const int nBranch = nNode == 0 ? a : nNode == 1 ? b : c;
                            strDiagram += nBranch == 2 ? std::string(" ") : std::to_string(nBranch);
                        }
                    }
                    CFigureChoice figure;
                    std::string strWhy;
                    if (!ResolveFigureName(strDiagram.c_str(), &figure, &strWhy))
                        continue;
                    ++nAccepted;
                    ASSERT_EQ(figure.m_nSlot, -1) << strDiagram;
                    const CUniformChoice& choice = figure.m_uniform;
                    CFigureChoice byName;
                    ASSERT_TRUE(ResolveFigureName(choice.m_strName.c_str(), &byName, &strWhy))
                        << strDiagram << " is named '" << choice.m_strName << "': " << strWhy;
                    // Where the twelve have the name ("tesseract"), it names
                    // theirs; the view then names the figure by its diagram.
                    if (byName.m_nSlot < 0)
                        EXPECT_EQ(byName.m_uniform.m_strName, choice.m_strName) << strDiagram;
                    CUniformChoice byFile;
                    ASSERT_TRUE(FindUniformFigure(choice.m_strFileName.c_str(), &byFile, &strWhy))
                        << strDiagram << " has the file name '" << choice.m_strFileName << "': " << strWhy;
                    EXPECT_EQ(byFile.m_strName, choice.m_strName) << strDiagram;
                    CViewState view;
                    view.m_nFigure = -1;
                    view.m_uniform = choice;
                    view.m_mOrientation.Identity(1.0f);
                    CViewState back;
                    ASSERT_TRUE(ParseViewString(FormatViewString(view), &back, &strWhy))
                        << strDiagram << ": " << FormatViewString(view) << ": " << strWhy;
                    EXPECT_EQ(back.m_nFigure, -1) << strDiagram;
                    EXPECT_EQ(back.m_uniform.m_strName, choice.m_strName) << strDiagram;
                    EXPECT_EQ(back.m_uniform.m_strDiagram, choice.m_strDiagram) << strDiagram;
                }
    // The sweep reached the family: its named figures, duoprisms and
    // antiprismatic prisms, in their many spellings.
    EXPECT_GT(nAccepted, 500);
}

} // namespace
