/*
 * Gives one numbering to the twelve figures of the table and the uniform family. Places below
 * kFigureSlots are table slots, and the rest are the family's members shifted up by kFigureSlots.
 * Group starts are found once from the family's group names and then reused, and the lookups of a
 * place's group, the steps between groups and the status text all read those starts.
 */
#include "app/figure_index.h"

#include <cstdio>
#include <cstring>

#include "figures/figure_table.h"

namespace {

const char kTwelve[] = "the twelve";

const char* const kGroupNames[kFigureGroups] = {
    kTwelve, "A4", "B4", "F4", "H4", "prisms", "duoprisms", "antiprismatic prisms", "regular star polychora"};

} // namespace

int FigureCount()
{
    return kFigureSlots + UniformFamilyCount();
}

CFigureChoice FigureAt(int nIndex)
{
    CFigureChoice choice;
    // A place below kFigureSlots is a slot of the table. Any other place is an index into the
    // family's list shifted by kFigureSlots, and m_nSlot -1 marks it as such.
    if (nIndex < kFigureSlots) {
        choice.m_nSlot = nIndex;
        return choice;
    }
    choice.m_nSlot = -1;
    choice.m_uniform = UniformFamilyMember(nIndex - kFigureSlots);
    return choice;
}

int FigureIndexOf(const CFigureChoice& choice)
{
    if (choice.m_nSlot >= 0)
        return choice.m_nSlot;
    // A family figure with no list index has no place in the numbering, so it gets -1.
    return choice.m_uniform.m_nListIndex >= 0 ? kFigureSlots + choice.m_uniform.m_nListIndex : -1;
}

std::string FigureNameAt(int nIndex)
{
    if (nIndex < kFigureSlots)
        return kFigureTable[nIndex].m_pszName;
    return UniformFamilyMember(nIndex - kFigureSlots).m_strName;
}

const char* FigureGroupName(int nGroup)
{
    return kGroupNames[nGroup];
}

int FigureGroupStart(int nGroup)
{
    // The family's list keeps its groups together; each starts where the
    // first member of its name stands. Found once, and with no memory
    // taken: the list never changes.
    static int s_anStart[kFigureGroups] = {-1};
    // A group the family lacks keeps FigureCount() as its start, past every place, so
    // FigureGroupOf never picks it. Walking the list backwards leaves each group at its first
    // member. s_anStart[0] is set last, as the sign that the walk is done.
    if (s_anStart[0] < 0) {
        for (int g = 1; g < kFigureGroups; ++g)
            s_anStart[g] = FigureCount();
        for (int i = UniformFamilyCount() - 1; i >= 0; --i) {
            const char* pszGroup = UniformFamilyGroup(i);
            for (int g = 1; g < kFigureGroups; ++g)
                if (std::strcmp(pszGroup, kGroupNames[g]) == 0)
                    s_anStart[g] = kFigureSlots + i;
        }
        s_anStart[0] = 0;
    }
    return s_anStart[nGroup];
}

int FigureGroupOf(int nIndex)
{
    int nGroup = 0;
    // The last group whose start is at or before the place wins, which relies on the starts rising
    // in group order.
    for (int g = 1; g < kFigureGroups; ++g)
        if (nIndex >= FigureGroupStart(g))
            nGroup = g;
    return nGroup;
}

const char* FigureGroupAt(int nIndex)
{
    return kGroupNames[FigureGroupOf(nIndex)];
}

int FigureGroupStep(int nIndex, int nStep)
{
    const int nGroup = nIndex < 0 ? (nStep > 0 ? -1 : 0) : FigureGroupOf(nIndex);
    // The double modulo wraps both ways: from group 8 a step of 1 gives (9 % 9 + 9) % 9 = 0, and
    // from group 0 a step of -1 gives (-1 % 9 + 9) % 9 = 8.
    const int nNext = ((nGroup + nStep) % kFigureGroups + kFigureGroups) % kFigureGroups;
    return FigureGroupStart(nNext);
}

const char* FormatFigurePlace(char* pszOut, size_t nSize, int nIndex, const char* pszGroup, const char* pszName)
{
    if (nIndex < 0)
        std::snprintf(pszOut, nSize, "%s \xc2\xb7 %s", pszGroup, pszName);
    else
        std::snprintf(pszOut, nSize, "%d/%d \xc2\xb7 %s \xc2\xb7 %s", nIndex + 1, FigureCount(), pszGroup, pszName);
    return pszOut;
}

std::string FigurePlaceText(const CFigureChoice& choice)
{
    const int nIndex = FigureIndexOf(choice);
    const std::string strName = nIndex >= 0 ? FigureNameAt(nIndex) : choice.m_uniform.m_strName;
    const char* pszGroup = nIndex >= 0 ? FigureGroupAt(nIndex) : choice.m_uniform.m_strGroup.c_str();
    char szPlace[320];
    return FormatFigurePlace(szPlace, sizeof szPlace, nIndex, pszGroup, strName.c_str());
}
