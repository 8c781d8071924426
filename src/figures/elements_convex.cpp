// The 2-faces and cells of a convex polytope from its vertices and edges.
// A convex polytope lies in the cone its edges span at any one of its
// vertices, so whether a plane or a hyperplane through a vertex supports it
// is decided by that vertex's neighbours alone: the search stays local and
// costs a few products per pair or triple of edges at each vertex, even for
// the family's figures of 14,400 vertices.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "figures/elements.h"

namespace {

using CVec4 = std::array<double, 4>;

CVec4 Difference(const double* a, const double* b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}

double Dot(const CVec4& a, const CVec4& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

double Length(const CVec4& a)
{
    return std::sqrt(Dot(a, a));
}

// a less its part along the unit vector u.
CVec4 Reject(const CVec4& a, const CVec4& u)
{
    const double d = Dot(a, u);
    return {a[0] - d * u[0], a[1] - d * u[1], a[2] - d * u[2], a[3] - d * u[3]};
}

CVec4 Scaled(const CVec4& a, double f)
{
    return {a[0] * f, a[1] * f, a[2] * f, a[3] * f};
}

// The vector orthogonal to a, b and c whose length is the volume they span.
CVec4 Cross3(const CVec4& a, const CVec4& b, const CVec4& c)
{
    const auto Det3 = [&](int i, int j, int k) {
        return a[i] * (b[j] * c[k] - b[k] * c[j]) - a[j] * (b[i] * c[k] - b[k] * c[i]) +
               a[k] * (b[i] * c[j] - b[j] * c[i]);
    };
    return {Det3(1, 2, 3), -Det3(0, 2, 3), Det3(0, 1, 3), -Det3(0, 1, 2)};
}

// Unit normals filed under a coarse grid, so that the same hyperplane met
// again from another vertex (with other rounding) is known again.
class CNormalIndex
{
public:
    explicit CNormalIndex(double dSame) : m_dSame(dSame), m_dGrid(dSame * 16) {}

    // True when n was not filed yet; files it.
    bool AddNew(const CVec4& n)
    {
        int64_t anCell[4];
        for (int i = 0; i < 4; ++i)
            anCell[i] = static_cast<int64_t>(std::floor(n[i] / m_dGrid));
        for (int nCorner = 0; nCorner < 81; ++nCorner) {
            int64_t anNear[4];
            int m = nCorner;
            for (int i = 0; i < 4; ++i, m /= 3)
                anNear[i] = anCell[i] + m % 3 - 1;
            const auto it = m_cells.find(Key(anNear));
            if (it == m_cells.end())
                continue;
            for (const CVec4& o : it->second)
                if (Length(Difference(o.data(), n.data())) < m_dSame)
                    return false;
        }
        m_cells[Key(anCell)].push_back(n);
        return true;
    }

private:
    static uint64_t Key(const int64_t an[4])
    {
        uint64_t k = 0;
        for (int i = 0; i < 4; ++i)
            k = k * 1000003u + static_cast<uint64_t>(an[i] + (1 << 20));
        return k;
    }

    double m_dSame;
    double m_dGrid;
    std::unordered_map<uint64_t, std::vector<CVec4>> m_cells;
};

struct CPlane
{
    const double* m_pBase;
    CVec4 m_u1, m_u2; // orthonormal directions of the plane
    double m_dTolerance;

    bool Holds(const double* p) const
    {
        return Length(Reject(Reject(Difference(p, m_pBase), m_u1), m_u2)) <= m_dTolerance;
    }
};

uint64_t CornerKey(int nCorner, int a, int b)
{
    const uint64_t lo = static_cast<uint64_t>(std::min(a, b)), hi = static_cast<uint64_t>(std::max(a, b));
    return static_cast<uint64_t>(nCorner) << 42 | lo << 21 | hi;
}

// Whether the vectors, all in the 2-space orthogonal to the plane, lie in
// an open half of it: then a hyperplane through the plane has them all on
// one side and the plane meets the polytope in a face.
bool InOpenHalfPlane(const std::vector<CVec4>& rests, double dTolerance)
{
    if (rests.size() < 2)
        return true;
    const CVec4 q1 = Scaled(rests[0], 1.0 / Length(rests[0]));
    // A second direction of the 2-space from the first rest that is not
    // along q1.
    CVec4 q2{};
    for (const CVec4& r : rests) {
        const CVec4 s = Reject(r, q1);
        if (Length(s) > dTolerance) {
            q2 = Scaled(s, 1.0 / Length(s));
            break;
        }
    }
    std::vector<double> adAngle;
    adAngle.reserve(rests.size());
    for (const CVec4& r : rests)
        adAngle.push_back(std::atan2(Dot(r, q2), Dot(r, q1)));
    std::sort(adAngle.begin(), adAngle.end());
    const double dPi = std::acos(-1.0);
    double dGap = adAngle.front() + 2 * dPi - adAngle.back();
    for (size_t i = 1; i < adAngle.size(); ++i)
        dGap = std::max(dGap, adAngle[i] - adAngle[i - 1]);
    return dGap > dPi + dTolerance;
}

void FindFaces(CFigureElements* pE, const std::vector<std::vector<int>>& neighbours, double dTolerance)
{
    std::unordered_set<uint64_t> seen;
    for (int b = 0; b < pE->Vertices(); ++b) {
        const std::vector<int>& nb = neighbours[b];
        for (size_t i = 0; i < nb.size(); ++i)
            for (size_t j = i + 1; j < nb.size(); ++j) {
                const int a = nb[i], c = nb[j];
                if (seen.count(CornerKey(b, a, c)))
                    continue;
                CPlane plane{pE->Vertex(b), {}, {}, dTolerance};
                const CVec4 da = Difference(pE->Vertex(a), pE->Vertex(b));
                plane.m_u1 = Scaled(da, 1.0 / Length(da));
                const CVec4 dc = Reject(Difference(pE->Vertex(c), pE->Vertex(b)), plane.m_u1);
                if (Length(dc) <= dTolerance)
                    continue;
                plane.m_u2 = Scaled(dc, 1.0 / Length(dc));
                std::vector<CVec4> rests;
                bool bOnlyTwo = true;
                for (int v : nb) {
                    if (v == a || v == c)
                        continue;
                    const CVec4 r = Reject(Reject(Difference(pE->Vertex(v), pE->Vertex(b)), plane.m_u1), plane.m_u2);
                    if (Length(r) <= dTolerance)
                        bOnlyTwo = false;
                    rests.push_back(r);
                }
                if (!bOnlyTwo || !InOpenHalfPlane(rests, dTolerance))
                    continue;
                // Round the face: from each vertex on to its one other
                // neighbour in the plane.
                std::vector<int> cycle{b, c};
                int nPrev = b, nCur = c;
                bool bClosed = false;
                while (static_cast<int>(cycle.size()) <= pE->Vertices()) {
                    int nNext = -1, nFound = 0;
                    for (int v : neighbours[nCur])
                        if (v != nPrev && plane.Holds(pE->Vertex(v))) {
                            nNext = v;
                            ++nFound;
                        }
                    if (nFound != 1)
                        break;
                    if (nNext == b) {
                        bClosed = true;
                        break;
                    }
                    cycle.push_back(nNext);
                    nPrev = nCur;
                    nCur = nNext;
                }
                if (!bClosed || cycle.back() != a)
                    continue;
                const int n = static_cast<int>(cycle.size());
                CVec4 centre{};
                for (int k = 0; k < n; ++k) {
                    seen.insert(CornerKey(cycle[k], cycle[(k + n - 1) % n], cycle[(k + 1) % n]));
                    for (int m = 0; m < 4; ++m)
                        centre[m] += pE->Vertex(cycle[k])[m];
                }
                centre = Scaled(centre, 1.0 / Length(centre));
                pE->m_faces.push_back(std::move(cycle));
                pE->m_adFaceCentres.insert(pE->m_adFaceCentres.end(), centre.begin(), centre.end());
            }
    }
}

void FindCells(CFigureElements* pE, const std::vector<std::vector<int>>& neighbours, double dTolerance)
{
    CNormalIndex index(1e-4);
    for (int b = 0; b < pE->Vertices(); ++b) {
        const std::vector<int>& nb = neighbours[b];
        const size_t d = nb.size();
        for (size_t i = 0; i < d; ++i)
            for (size_t j = i + 1; j < d; ++j)
                for (size_t k = j + 1; k < d; ++k) {
                    const double* pb = pE->Vertex(b);
                    CVec4 n = Cross3(Difference(pE->Vertex(nb[i]), pb), Difference(pE->Vertex(nb[j]), pb),
                                     Difference(pE->Vertex(nb[k]), pb));
                    const double dLength = Length(n);
                    if (dLength <= dTolerance)
                        continue;
                    n = Scaled(n, 1.0 / dLength);
                    bool bBelow = false, bAbove = false;
                    for (int v : nb) {
                        const double s = Dot(n, Difference(pE->Vertex(v), pb));
                        bBelow |= s < -dTolerance;
                        bAbove |= s > dTolerance;
                    }
                    if (bBelow && bAbove)
                        continue;
                    // Outward: the polytope holds its centre, so a cell's
                    // hyperplane has the centre on its inner side.
                    if (bAbove)
                        n = Scaled(n, -1.0);
                    if (index.AddNew(n))
                        pE->m_adCellCentres.insert(pE->m_adCellCentres.end(), n.begin(), n.end());
                }
    }
}

} // namespace

void FindConvexElements(CFigureElements* pElements, double dTolerance)
{
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(pElements->Vertices()));
    for (int k = 0; k < pElements->Edges(); ++k) {
        neighbours[static_cast<size_t>(pElements->EdgeFrom(k))].push_back(pElements->EdgeTo(k));
        neighbours[static_cast<size_t>(pElements->EdgeTo(k))].push_back(pElements->EdgeFrom(k));
    }
    pElements->m_faces.clear();
    pElements->m_adFaceCentres.clear();
    pElements->m_adCellCentres.clear();
    FindFaces(pElements, neighbours, dTolerance);
    FindCells(pElements, neighbours, dTolerance);
    pElements->m_bHasFaces = true;
}
