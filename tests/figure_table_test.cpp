// The table of the twelve figures: the key each slot answers to, the class
// the catalogue builds in it, and names that can stand for the figure in
// files and benchmark cases.

#include "figures/figure_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <typeinfo>

#include "figures/cell120.h"
#include "figures/cell600.h"
#include "figures/classic_polytopes.h"
#include "figures/great_circles.h"
#include "figures/icosahedral.h"
#include "figures/mesh.h"
#include "figures/tesseract.h"
#include "gfx/gdi.h"
#include "render/figure_list.h"

namespace {

struct CSlotFacts
{
    unsigned nKey;
    const std::type_info& classType;
};

// Keys 1 to 9 choose slots 0 to 8, 0 slot 9, E slot 10, R slot 11.
const CSlotFacts kSlotFacts[kFigureSlots] = {
    {'1', typeid(C16Cell)},    {'2', typeid(CTesseract)},      {'3', typeid(CTesseractCompound)},
    {'4', typeid(C24Cell)},    {'5', typeid(C600Cell)},        {'6', typeid(C120Cell)},
    {'7', typeid(C5Cell)},     {'8', typeid(CLinkedCircles)},  {'9', typeid(CGreatHexagons)},
    {'0', typeid(CTorusGrid)}, {'E', typeid(CIcosaMeridians)}, {'R', typeid(CIcosaLayers)},
};

TEST(FigureTable, EachSlotAnswersToItsKeyAndBuildsItsClass)
{
    for (int i = 0; i < kFigureSlots; ++i) {
        const CFigureTableRow& row = kFigureTable[i];
        EXPECT_EQ(row.m_nSlot, i);
        EXPECT_EQ(static_cast<unsigned char>(row.m_cKey), kSlotFacts[i].nKey) << "slot " << i;
        EXPECT_EQ(FigureSlotForKey(kSlotFacts[i].nKey), i) << "key " << kSlotFacts[i].nKey;
        CFigure* pFigure = row.m_pfnBuild();
        EXPECT_EQ(typeid(*pFigure), kSlotFacts[i].classType) << "slot " << i << " builds " << typeid(*pFigure).name();
        delete pFigure;
    }
}

TEST(FigureTable, TheCatalogueHoldsTheTablesFigures)
{
    const CFigureList list;
    for (int i = 0; i < CFigureList::kSlots; ++i)
        EXPECT_EQ(typeid(*list.m_apFigures[i]), kSlotFacts[i].classType) << "slot " << i;
}

TEST(FigureTable, NoOtherKeyChoosesAFigure)
{
    std::set<unsigned> keys;
    for (const CSlotFacts& facts : kSlotFacts)
        keys.insert(facts.nKey);
    // Lower-case letters are keypad codes (0x65 is the keypad's 5).
    for (unsigned nChar = 0; nChar < 0x200; ++nChar) {
        if (keys.count(nChar) == 0) {
            EXPECT_EQ(FigureSlotForKey(nChar), -1) << "key " << nChar;
        }
    }
}

TEST(FigureTable, NamesAreUniqueAndFileNamesSafe)
{
    std::set<std::string> names, fileNames;
    for (const CFigureTableRow& row : kFigureTable) {
        ASSERT_NE(row.m_pszName, nullptr);
        ASSERT_NE(row.m_pszFileName, nullptr);
        EXPECT_GT(std::strlen(row.m_pszName), 0u);
        EXPECT_TRUE(names.insert(row.m_pszName).second) << row.m_pszName;
        EXPECT_TRUE(fileNames.insert(row.m_pszFileName).second) << row.m_pszFileName;
        const std::string strFile = row.m_pszFileName;
        EXPECT_FALSE(strFile.empty());
        EXPECT_EQ(strFile.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << strFile;
        EXPECT_NE(strFile.front(), '-') << strFile;
    }
}

// Only the table's slots can be drawn; every build stops at any other.
TEST(FigureTableDeathTest, DrawingASlotOutsideTheTableStops)
{
    CFigureList list;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 8, 8);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    for (int nSlot : {-1, CFigureList::kSlots}) {
        list.m_nCurrent = nSlot;
        EXPECT_DEATH(list.DrawCurrent(dc), "current slot") << nSlot;
    }
    list.m_nCurrent = 0;
    dc.DeleteDC();
}

} // namespace
