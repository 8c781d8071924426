// The names people use for the figures: the short names of the 47 and of
// the 17 prisms, checked against a published table of names, diagrams and
// counts (tests/data/polychora_names.csv); the classical names; the other
// spellings of a duoprism; and the name a refused word most likely meant.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "figures/figure_table.h"
#include "figures/uniform/common_names.h"
#include "figures/uniform/coxeter_diagram.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

namespace {

struct CPublishedRow
{
    std::string m_strGroup;
    std::string m_strName;
    std::string m_strShort;
    std::string m_strDiagram; // written from the other end for B4 and H4; "" for the prisms
    int m_nVertices;
    int m_nEdges;
};

std::vector<std::string> SplitCsvLine(const std::string& strLine)
{
    std::vector<std::string> fields;
    std::string strField;
    for (char c : strLine) {
        if (c == ',') {
            fields.push_back(strField);
            strField.clear();
        } else {
            strField += c;
        }
    }
    fields.push_back(strField);
    return fields;
}

std::vector<CPublishedRow> ReadPublishedTable()
{
    std::vector<CPublishedRow> rows;
    std::ifstream file(std::string(VEXLOR_SOURCE_DIR) + "/tests/data/polychora_names.csv");
    std::string strLine;
    std::getline(file, strLine); // the heading
    while (std::getline(file, strLine)) {
        if (strLine.empty())
            continue;
        const std::vector<std::string> f = SplitCsvLine(strLine);
        if (f.size() < 10)
            continue;
        CPublishedRow row;
        row.m_strGroup = f[0];
        row.m_strName = f[2];
        row.m_strShort = f[3];
        row.m_strDiagram = f[4];
        row.m_nVertices = std::stoi(f[5]);
        row.m_nEdges = std::stoi(f[6]);
        rows.push_back(row);
    }
    return rows;
}

// The family's figure of a resolved choice: the twelve's regular figures
// are the family's too.
CUniformChoice FamilyFigure(const CFigureChoice& choice)
{
    if (choice.m_nSlot < 0)
        return choice.m_uniform;
    CUniformChoice family;
    std::string strError;
    EXPECT_TRUE(FindUniformFigure(kFigureTable[choice.m_nSlot].m_pszName, &family, &strError)) << strError;
    return family;
}

} // namespace

TEST(FigureNames, ThePublishedTableHasEveryFigure)
{
    const std::vector<CPublishedRow> rows = ReadPublishedTable();
    ASSERT_EQ(rows.size(), 64u) << "the 47 and the 17 prisms";
    std::set<std::string> published;
    for (const CPublishedRow& row : rows)
        published.insert(row.m_strShort);
    std::set<std::string> ours;
    for (int i = 0; i < kShortNameCount; ++i)
        ours.insert(kFigureAliases[i].m_pszAlias);
    EXPECT_EQ(ours, published);
}

// Every short name leads to the figure the table names, with the table's
// diagram and its numbers of vertices and edges as built.
TEST(FigureNames, EveryShortNameLeadsToItsFigure)
{
    for (const CPublishedRow& row : ReadPublishedTable()) {
        SCOPED_TRACE(row.m_strShort + " " + row.m_strName);
        CFigureChoice byShort, byName;
        std::string strWhy;
        ASSERT_TRUE(ResolveFigureName(row.m_strShort.c_str(), &byShort, &strWhy)) << strWhy;
        ASSERT_TRUE(ResolveFigureName(row.m_strName.c_str(), &byName, &strWhy)) << strWhy;
        EXPECT_EQ(byShort.m_nSlot, byName.m_nSlot);
        const CUniformChoice figure = FamilyFigure(byShort);
        EXPECT_EQ(figure.m_strName, FamilyFigure(byName).m_strName);
        EXPECT_GE(figure.m_nListIndex, 0);
        if (!row.m_strDiagram.empty() && figure.m_strDiagram != "-") {
            CCoxeterDiagram published, built;
            ASSERT_TRUE(ParseCoxeterDiagram(row.m_strDiagram, &published, &strWhy)) << strWhy;
            ASSERT_TRUE(ParseCoxeterDiagram(figure.m_strDiagram, &built, &strWhy)) << strWhy;
            EXPECT_EQ(built.Text(), published.Text());
        }
        CUniformShape shape;
        ASSERT_TRUE(BuildUniformShape(figure, &shape, &strWhy)) << strWhy;
        EXPECT_EQ(shape.Vertices(), row.m_nVertices);
        EXPECT_EQ(shape.Edges(), row.m_nEdges);
    }
}

TEST(FigureNames, OtherNamesAndSpellings)
{
    const struct
    {
        const char* pszText;
        int nSlot;                 // the twelve's slot, -1 for the family
        const char* pszFamilyName; // for the family
    } kCases[] = {
        {"pentachoron", 6, ""},
        {"Simplex", 6, ""},
        {"hypercube", 1, ""},
        {"TESSERACT", 1, ""},
        {"octachoron", 1, ""},
        {"hexadecachoron", 0, ""},
        {"icositetrachoron", 3, ""},
        {"hecatonicosachoron", 5, ""},
        {"hexacosichoron", 4, ""},
        {"  Gidpixhi ", -1, "omnitruncated 120-cell"},
        {"prix", -1, "runcitruncated 120-cell"},
        {"sadi", -1, "snub 24-cell"},
        {"gap", -1, "grand antiprism"},
        {"5-8 duoprism", -1, "5,8-duoprism"},
        {"5,8 duoprism", -1, "5,8-duoprism"},
        {"5, 8 duoprism", -1, "5,8-duoprism"},
        {"5x8 duoprism", -1, "5,8-duoprism"},
        {"8-5 Duoprism", -1, "5,8-duoprism"},
        {"5,8-duoprism", -1, "5,8-duoprism"},
        {"3-40 duoprism", -1, "3,40-duoprism"},
    };
    for (const auto& c : kCases) {
        CFigureChoice choice;
        std::string strWhy;
        ASSERT_TRUE(ResolveFigureName(c.pszText, &choice, &strWhy)) << c.pszText << ": " << strWhy;
        EXPECT_EQ(choice.m_nSlot, c.nSlot) << c.pszText;
        if (c.nSlot < 0) {
            EXPECT_EQ(choice.m_uniform.m_strName, c.pszFamilyName) << c.pszText;
        }
    }
}

// No other name can be read as something else: none is a name the
// resolver knew before, nor a diagram.
TEST(FigureNames, OtherNamesShadowNothing)
{
    for (int i = 0; i < kFigureAliasCount; ++i) {
        const char* pszAlias = kFigureAliases[i].m_pszAlias;
        CUniformChoice family;
        std::string strWhy;
        EXPECT_LT(FigureSlotForName(pszAlias), 0) << pszAlias;
        EXPECT_FALSE(FindUniformFigure(pszAlias, &family, &strWhy)) << pszAlias;
        EXPECT_EQ(NormalizedFigureText(pszAlias), pszAlias);
    }
}

TEST(FigureNames, ARefusedNameOffersTheOneMeant)
{
    const struct
    {
        const char* pszText;
        const char* pszMeant; // "" when nothing is offered
    } kCases[] = {
        {"omnitrunc 120-cell", "omnitruncated 120-cell"},
        {"hexadecachron", "16-cell"},
        {"tesseratc", "tesseract"},
        {"hypercub", "tesseract"},
        {"snub-24", "snub 24-cell"},
        {"runcitrunated tesseract", "runcitruncated tesseract"},
        {"qqqqqqq", ""},
    };
    for (const auto& c : kCases) {
        CFigureChoice choice;
        std::string strWhy;
        ASSERT_FALSE(ResolveFigureName(c.pszText, &choice, &strWhy)) << c.pszText;
        EXPECT_EQ(strWhy.rfind("give a key (1-9, 0, E, R)", 0), 0u) << strWhy;
        const std::string strTail = std::string("; did you mean '") + c.pszMeant + "'?";
        if (*c.pszMeant != '\0') {
            EXPECT_EQ(strWhy.substr(strWhy.size() - std::min(strWhy.size(), strTail.size())), strTail) << strWhy;
        } else {
            EXPECT_EQ(strWhy.find("did you mean"), std::string::npos) << strWhy;
        }
        // The quiet resolver tells the same without the guess.
        std::string strQuiet;
        EXPECT_FALSE(ResolveFigureNameQuietly(c.pszText, &choice, &strQuiet));
        EXPECT_EQ(strQuiet.find("did you mean"), std::string::npos);
    }
    // A faulty diagram is told what is wrong with it, not offered a name.
    CFigureChoice choice;
    std::string strWhy;
    ASSERT_FALSE(ResolveFigureName("x3o6o3o", &choice, &strWhy));
    EXPECT_EQ(strWhy.rfind("not convex", 0), 0u) << strWhy;
}
