#include "figures/uniform/coxeter_diagram.h"

#include <algorithm>
#include <cctype>

#include "base/quoted_text.h"

namespace {

// Ringed nodes sort before snub nodes, and both before plain ones, so that
// a factor reads from its ringed end where it can ("x5o", not "o5x").
int MarkOrder(char c)
{
    return c == 'x' ? 0 : c == 's' ? 1 : 2;
}

// The order of factors and of a factor's two directions: by rank, then by
// the branches, then by the marks.
bool FactorLess(const CDiagramFactor& a, const CDiagramFactor& b)
{
    if (a.Rank() != b.Rank())
        return a.Rank() < b.Rank();
    if (a.m_anBranches != b.m_anBranches)
        return a.m_anBranches < b.m_anBranches;
    for (int i = 0; i < a.Rank(); ++i)
        if (a.m_strMarks[i] != b.m_strMarks[i])
            return MarkOrder(a.m_strMarks[i]) < MarkOrder(b.m_strMarks[i]);
    return false;
}

CDiagramFactor Reversed(const CDiagramFactor& factor)
{
    CDiagramFactor reversed;
    reversed.m_strMarks.assign(factor.m_strMarks.rbegin(), factor.m_strMarks.rend());
    reversed.m_anBranches.assign(factor.m_anBranches.rbegin(), factor.m_anBranches.rend());
    return reversed;
}

std::string BranchList(const CDiagramFactor& factor)
{
    std::string str;
    for (size_t i = 0; i < factor.m_anBranches.size(); ++i)
        str += (i ? ", " : "") + std::to_string(factor.m_anBranches[i]);
    return str;
}

// The linear diagrams of finite reflection groups, read in their canonical
// direction: A3, B3, H3 of rank 3; A4, B4, H4 and F4 of rank 4. Every
// other linear diagram of rank 3 or 4 has an infinite group, whose figures
// are tilings rather than convex figures.
bool IsFiniteGroup(const CDiagramFactor& factor)
{
    const std::vector<int>& b = factor.m_anBranches;
    if (factor.Rank() <= 2)
        return true;
    if (factor.Rank() == 3)
        return b == std::vector<int>{3, 3} || b == std::vector<int>{3, 4} || b == std::vector<int>{3, 5};
    return b == std::vector<int>{3, 3, 3} || b == std::vector<int>{3, 3, 4} || b == std::vector<int>{3, 3, 5} ||
           b == std::vector<int>{3, 4, 3};
}

bool Fail(std::string* pError, const std::string& strWhy)
{
    *pError = strWhy;
    return false;
}

// The alternated diagrams whose figures are uniform: the snub 24-cell, the
// prisms of the three snub polyhedra, and the antiprismatic prisms (a
// p-gonal antiprism is the alternated 2p-gonal prism, "s s10o" for p = 5).
// Other alternations give figures whose edges cannot all be equal, or
// whose cells are not uniform.
bool IsUniformSnub(const CCoxeterDiagram& diagram)
{
    const std::string strText = diagram.Text();
    if (strText == "s3s4o3o" || strText == "x s3s3s" || strText == "x s3s4s" || strText == "x s3s5s")
        return true;
    const std::vector<CDiagramFactor>& f = diagram.m_factors;
    return f.size() == 3 && f[0].m_strMarks == "x" && f[1].m_strMarks == "s" && f[2].m_strMarks == "so" &&
           f[2].m_anBranches[0] % 2 == 0;
}

} // namespace

std::string CDiagramFactor::Text() const
{
    std::string str(1, m_strMarks[0]);
    for (int i = 1; i < Rank(); ++i)
        str += std::to_string(m_anBranches[i - 1]) + m_strMarks[i];
    return str;
}

int CCoxeterDiagram::Nodes() const
{
    int n = 0;
    for (const CDiagramFactor& factor : m_factors)
        n += factor.Rank();
    return n;
}

char CCoxeterDiagram::Mark(int nNode) const
{
    for (const CDiagramFactor& factor : m_factors) {
        if (nNode < factor.Rank())
            return factor.m_strMarks[nNode];
        nNode -= factor.Rank();
    }
    return 'o';
}

int CCoxeterDiagram::Branch(int nNode1, int nNode2) const
{
    const int a = std::min(nNode1, nNode2);
    const int b = std::max(nNode1, nNode2);
    int nStart = 0;
    for (const CDiagramFactor& factor : m_factors) {
        if (a < nStart + factor.Rank())
            return b == a + 1 && b < nStart + factor.Rank() ? factor.m_anBranches[a - nStart] : 2;
        nStart += factor.Rank();
    }
    return 2;
}

bool CCoxeterDiagram::HasSnubNode() const
{
    for (const CDiagramFactor& factor : m_factors)
        if (factor.m_strMarks.find('s') != std::string::npos)
            return true;
    return false;
}

std::string CCoxeterDiagram::Text() const
{
    std::string str;
    for (const CDiagramFactor& factor : m_factors)
        str += (str.empty() ? "" : " ") + factor.Text();
    return str;
}

bool LooksLikeDiagram(const std::string& strText)
{
    bool bNode = false;
    for (char c : strText) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == 'x' || l == 'o' || l == 's')
            bNode = true;
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ')
            return false;
    }
    return bNode;
}

bool ParseCoxeterDiagram(const std::string& strText, CCoxeterDiagram* pDiagram, std::string* pError)
{
    const std::string strQuoted = QuotedText(strText);
    std::vector<CDiagramFactor> factors;
    bool bInFactor = false;    // a factor is open and ends in a node
    bool bAfterBranch = false; // a branch number waits for its node
    for (size_t i = 0; i < strText.size();) {
        const unsigned char c = static_cast<unsigned char>(strText[i]);
        const char l = static_cast<char>(std::tolower(c));
        if (c == ' ') {
            if (bAfterBranch)
                return Fail(pError, "not a diagram: " + strQuoted + " has a branch number with no node after it");
            bInFactor = false;
            ++i;
        } else if (l == 'x' || l == 'o' || l == 's') {
            if (bInFactor && !bAfterBranch)
                return Fail(pError, "not a diagram: in " + strQuoted +
                                        " two nodes touch; join them by a branch number (x3o) or part them by a space");
            if (!bInFactor)
                factors.emplace_back();
            factors.back().m_strMarks += l;
            bInFactor = true;
            bAfterBranch = false;
            ++i;
        } else if (std::isdigit(c)) {
            if (!bInFactor || bAfterBranch)
                return Fail(pError, "not a diagram: in " + strQuoted + " a branch number must stand between two nodes");
            long nBranch = 0;
            const size_t nFirstDigit = i;
            for (; i < strText.size() && std::isdigit(static_cast<unsigned char>(strText[i])); ++i)
                nBranch = std::min(1000000L, nBranch * 10 + (strText[i] - '0'));
            // A number that long names no polygon: told as it was typed.
            if (nBranch >= 1000000L)
                return Fail(pError, "polygon out of range: " + strQuoted + " has the branch " +
                                        strText.substr(nFirstDigit, std::min<size_t>(i - nFirstDigit, 40)) +
                                        "; p may be 3 to " + std::to_string(kMaxPolygon));
            if (nBranch < 2)
                return Fail(pError, "not a diagram: in " + strQuoted + " a branch number is " +
                                        std::to_string(nBranch) + "; branches are 2 or more");
            if (nBranch == 2) {
                // Nodes joined by 2 are not joined at all: a new factor.
                factors.emplace_back();
                bAfterBranch = true;
                continue;
            }
            factors.back().m_anBranches.push_back(static_cast<int>(nBranch));
            bAfterBranch = true;
        } else {
            return Fail(pError, "not a diagram: " + strQuoted + " holds " +
                                    QuotedText(std::string(1, static_cast<char>(c))) +
                                    "; a diagram has nodes x, o, s, branch numbers and spaces");
        }
    }
    if (bAfterBranch)
        return Fail(pError, "not a diagram: " + strQuoted + " ends in a branch number");
    int nNodes = 0;
    for (const CDiagramFactor& factor : factors)
        nNodes += factor.Rank();
    if (nNodes != kDiagramNodes)
        return Fail(pError, "not a diagram of a four-dimensional figure: " + strQuoted + " has " +
                                std::to_string(nNodes) + " nodes, four are needed");

    for (CDiagramFactor& factor : factors) {
        const CDiagramFactor reversed = Reversed(factor);
        if (FactorLess(reversed, factor))
            factor = reversed;
        if (factor.Rank() == 2 && factor.m_anBranches[0] > kMaxPolygon)
            return Fail(pError, "polygon out of range: " + strQuoted + " names a " +
                                    std::to_string(factor.m_anBranches[0]) + "-gon; p may be 3 to " +
                                    std::to_string(kMaxPolygon));
        if (!IsFiniteGroup(factor))
            return Fail(pError, "not convex: the branches " + BranchList(factor) + " of '" + factor.Text() +
                                    "' make an infinite group, which gives a tiling, not a convex figure");
        if (factor.m_strMarks.find_first_not_of('o') == std::string::npos)
            return Fail(pError, "not a four-dimensional figure: the factor '" + factor.Text() + "' of " + strQuoted +
                                    " has no ringed node (x or s) and would shrink to a point");
    }
    std::sort(factors.begin(), factors.end(), FactorLess);

    CCoxeterDiagram diagram;
    diagram.m_factors = factors;
    // "x s s4o" alternates the square prism into the 2-gonal antiprism, a
    // tetrahedron: the figure is the tetrahedral prism, and it goes by that
    // name and diagram only, as the names take p from 3.
    const std::vector<CDiagramFactor>& f = diagram.m_factors;
    if (f.size() == 3 && f[0].m_strMarks == "x" && f[1].m_strMarks == "s" && f[2].m_strMarks == "so" &&
        f[2].m_anBranches[0] == 4)
        return Fail(pError, "polygon out of range: " + strQuoted +
                                " would be the 2-gonal antiprismatic prism, which is the tetrahedral prism (x x3o3o); "
                                "p may be 3 to " +
                                std::to_string(kMaxPolygon / 2));
    if (diagram.HasSnubNode() && !IsUniformSnub(diagram))
        return Fail(pError, "not uniform: " + strQuoted +
                                " alternates nodes in a way whose edges cannot all be equal; the uniform snubs are "
                                "s3s4o3o, x s3s3s, x s3s4s, x s3s5s and x s s2Po (P-gonal antiprismatic prisms)");
    *pDiagram = diagram;
    return true;
}
