/*
 * Steps a mask of edge classes through a fixed cycle, puts it into words, and writes and reads it
 * as a short digit code. Bit k of a mask is class k+1 in the words and digit k in the code. The
 * cycling and the words take the figure's number of classes, and the parser takes back any
 * nonempty code EdgeClassesCode writes.
 */
#include "app/edge_classes.h"

#include <vector>

#include "figures/uniform/uniform_shape.h"

namespace {

// The masks of the cycle: all, each alone, all but each (when that is not
// one alone already, as it is with two classes).
std::vector<unsigned> Cycle(int nClasses)
{
    const unsigned nAll = (1u << nClasses) - 1;
    std::vector<unsigned> masks{kAllEdgeClasses};
    if (nClasses < 2)
        return masks;
    // With three classes the cycle runs all, then 1, 2, 4, then 6, 5, 3, and back to all.
    for (int k = 0; k < nClasses; ++k)
        masks.push_back(1u << k);
    if (nClasses > 2)
        for (int k = 0; k < nClasses; ++k)
            masks.push_back(nAll & ~(1u << k));
    return masks;
}

int Count(unsigned nMask)
{
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit.
    for (; nMask != 0; nMask &= nMask - 1)
        ++n;
    return n;
}

} // namespace

unsigned NextEdgeClassMask(unsigned nMask, int nClasses)
{
    const std::vector<unsigned> masks = Cycle(nClasses);
    for (size_t i = 0; i < masks.size(); ++i)
        if (masks[i] == nMask)
            return masks[(i + 1) % masks.size()];
    // A mask not found in the cycle starts it over at all.
    return kAllEdgeClasses;
}

std::string EdgeClassesText(unsigned nMask, int nClasses)
{
    const unsigned nAll = (1u << nClasses) - 1;
    const std::string strOf = " of " + std::to_string(nClasses);
    if (nClasses < 2)
        return "all edges: this figure's are of one class";
    // Bits at or above nClasses are ignored, and a mask with none of the classes set reads as all
    // of them.
    if ((nMask & nAll) == nAll || (nMask & nAll) == 0)
        return "all " + std::to_string(nClasses) + " classes of edges";
    if (Count(nMask & nAll) == 1)
        for (int k = 0; k < nClasses; ++k)
            if (nMask >> k & 1u)
                return "edges of class " + std::to_string(k + 1) + strOf + " alone";
    std::string strBut;
    for (int k = 0; k < nClasses; ++k)
        if (!(nMask >> k & 1u))
            strBut += (strBut.empty() ? "" : " and ") + std::to_string(k + 1);
    // Mask 5 with three classes lacks bit 1, giving "all edges but class 2 of 3".
    return "all edges but class " + strBut + strOf;
}

std::string EdgeClassesCode(unsigned nMask)
{
    std::string strCode;
    for (int k = 0; k < kMaxEdgeClasses; ++k)
        if (nMask >> k & 1u)
            strCode += static_cast<char>('0' + k);
    return strCode;
}

bool ParseEdgeClassesCode(const std::string& strCode, unsigned* pMask)
{
    if (strCode.empty())
        return false;
    unsigned nMask = 0;
    for (char c : strCode) {
        if (c < '0' || c >= '0' + kMaxEdgeClasses)
            return false;
        const unsigned nBit = 1u << (c - '0');
        // One way to write a mask: each class once, in order.
        if (nMask & ~(nBit - 1))
            return false;
        nMask |= nBit;
    }
    *pMask = nMask;
    return true;
}
