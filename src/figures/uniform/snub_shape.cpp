// Alternated (snub) figures: the orbit of a point of the fundamental
// chamber under the half of the group that uses an even number of
// reflections in snub mirrors. The point's distances from its mirrors are
// solved for so that every kind of edge has the same length.

#include <cmath>
#include <cstring>
#include <vector>

#include "figures/uniform/coxeter_diagram.h"
#include "figures/uniform/point_index.h"
#include "figures/uniform/reflection_group.h"
#include "figures/uniform/uniform_shape.h"

namespace {

// One kind of edge: from the generating point p to the image of p under
// a word of reflections (applied from its last letter to its first).
struct CEdgeKind
{
    std::vector<int> m_anWord;
    int m_nColor;
};

// The kinds of edge an alternated diagram can have: a ringed node's
// mirror; two snub nodes (the alternated faces and the cells left where
// vertices were removed), both ways round; a snub node next to a plain
// one across an even branch (the alternated polygons).
std::vector<CEdgeKind> EdgeKinds(const CCoxeterDiagram& diagram)
{
    std::vector<CEdgeKind> kinds;
    for (int i = 0; i < 4; ++i)
        if (diagram.Mark(i) == 'x')
            kinds.push_back({{i}, 1});
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (diagram.Mark(i) == 's' && diagram.Mark(j) == 's')
                kinds.push_back({{i, j}, 0});
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            const int m = diagram.Branch(i, k);
            if (diagram.Mark(i) == 's' && diagram.Mark(k) == 'o' && m > 2 && m % 2 == 0)
                kinds.push_back({{i, k, i}, 1});
        }
    return kinds;
}

void ApplyWord(const CReflectionGroup& group, const std::vector<int>& anWord, const double p[4], double q[4])
{
    std::memcpy(q, p, sizeof(double) * 4);
    for (auto it = anWord.rbegin(); it != anWord.rend(); ++it)
        group.Reflect(*it, q, q);
}

// The generating point (of length 1) for the distances adDistance.
void GeneratingPoint(const CReflectionGroup& group, const double adDistance[4], double p[4])
{
    group.PointAtDistances(adDistance, p);
    NormalizePoint(p);
}

// Squared edge lengths of every kind, less the first kind's.
std::vector<double> Residuals(const CReflectionGroup& group, const std::vector<CEdgeKind>& kinds,
                              const double adDistance[4])
{
    double p[4];
    GeneratingPoint(group, adDistance, p);
    std::vector<double> adLength;
    for (const CEdgeKind& kind : kinds) {
        double q[4];
        ApplyWord(group, kind.m_anWord, p, q);
        const double d = PointDistance(p, q);
        adLength.push_back(d * d);
    }
    std::vector<double> adResidual;
    for (size_t k = 1; k < adLength.size(); ++k)
        adResidual.push_back(adLength[k] - adLength[0]);
    return adResidual;
}

double Norm(const std::vector<double>& a)
{
    double d = 0.0;
    for (double x : a)
        d += x * x;
    return std::sqrt(d);
}

// Solves the n x n system a x = b (row-major a) by elimination with
// partial pivoting; false when it is singular.
bool SolveLinear(std::vector<double> a, std::vector<double> b, int n, std::vector<double>* pX)
{
    for (int c = 0; c < n; ++c) {
        int nPivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[nPivot * n + c]))
                nPivot = r;
        if (std::fabs(a[nPivot * n + c]) < 1e-300)
            return false;
        for (int k = 0; k < n; ++k)
            std::swap(a[c * n + k], a[nPivot * n + k]);
        std::swap(b[c], b[nPivot]);
        for (int r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            for (int k = c; k < n; ++k)
                a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    pX->assign(n, 0.0);
    for (int r = n - 1; r >= 0; --r) {
        double s = b[r];
        for (int k = r + 1; k < n; ++k)
            s -= a[r * n + k] * (*pX)[k];
        (*pX)[r] = s / a[r * n + r];
    }
    return true;
}

// Gauss-Newton on the distances of all non-plain nodes but the first
// (which stays 1: the figure's size does not matter). True when every kind
// of edge ends up the same length with every distance positive.
bool SolveDistances(const CReflectionGroup& group, const std::vector<CEdgeKind>& kinds, const CCoxeterDiagram& diagram,
                    double adDistance[4])
{
    std::vector<int> anFree;
    for (int i = 0; i < 4; ++i) {
        adDistance[i] = diagram.Mark(i) == 'o' ? 0.0 : 1.0;
        if (diagram.Mark(i) != 'o')
            anFree.push_back(i);
    }
    anFree.erase(anFree.begin());
    const int n = static_cast<int>(anFree.size());
    std::vector<double> adResidual = Residuals(group, kinds, adDistance);
    for (int nStep = 0; nStep < 200 && Norm(adResidual) > 1e-15; ++nStep) {
        const int m = static_cast<int>(adResidual.size());
        std::vector<double> adJacobian(static_cast<size_t>(m) * n);
        for (int c = 0; c < n; ++c) {
            double adMoved[4];
            std::memcpy(adMoved, adDistance, sizeof adMoved);
            const double h = 1e-7 * adDistance[anFree[c]];
            adMoved[anFree[c]] += h;
            const std::vector<double> adOther = Residuals(group, kinds, adMoved);
            for (int r = 0; r < m; ++r)
                adJacobian[r * n + c] = (adOther[r] - adResidual[r]) / h;
        }
        // The normal equations: (J^T J) dx = -J^T f.
        std::vector<double> adNormal(static_cast<size_t>(n) * n, 0.0), adRight(n, 0.0);
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b)
                for (int r = 0; r < m; ++r)
                    adNormal[a * n + b] += adJacobian[r * n + a] * adJacobian[r * n + b];
            for (int r = 0; r < m; ++r)
                adRight[a] -= adJacobian[r * n + a] * adResidual[r];
        }
        std::vector<double> adStep;
        if (!SolveLinear(adNormal, adRight, n, &adStep))
            return false;
        // Halve the step until it helps and keeps the point in the chamber.
        double dScale = 1.0;
        for (; dScale > 1e-6; dScale /= 2) {
            double adTry[4];
            std::memcpy(adTry, adDistance, sizeof adTry);
            bool bInside = true;
            for (int c = 0; c < n; ++c) {
                adTry[anFree[c]] += dScale * adStep[c];
                bInside = bInside && adTry[anFree[c]] > 0.0;
            }
            if (!bInside)
                continue;
            const std::vector<double> adTried = Residuals(group, kinds, adTry);
            if (Norm(adTried) < Norm(adResidual)) {
                std::memcpy(adDistance, adTry, sizeof adTry);
                adResidual = adTried;
                break;
            }
        }
        if (dScale <= 1e-6)
            break;
    }
    return Norm(adResidual) < 1e-12;
}

// A reflection group element as a 4 x 4 matrix acting on columns.
struct CGroupElement
{
    double m_ad[4][4];
};

} // namespace

bool BuildSnubShape(const CCoxeterDiagram& diagram, CUniformShape* pShape, std::string* pError)
{
    const CReflectionGroup group(diagram);
    const std::vector<CEdgeKind> kinds = EdgeKinds(diagram);
    double adDistance[4];
    if (kinds.empty() || !SolveDistances(group, kinds, diagram, adDistance)) {
        *pError = "not uniform: no point of '" + diagram.Text() + "' makes all its edges equal";
        return false;
    }
    double p[4];
    GeneratingPoint(group, adDistance, p);

    // The whole group's orbit, breadth first, each point with the element
    // that takes p to it and the parity of its snub reflections.
    std::vector<double> adAll;
    CPointIndex index(&adAll);
    std::vector<CGroupElement> elements(1);
    std::vector<int> anParity{0};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            elements[0].m_ad[r][c] = r == c ? 1.0 : 0.0;
    index.Add(p);
    for (size_t v = 0; v < elements.size(); ++v)
        for (int i = 0; i < 4; ++i) {
            double q[4];
            group.Reflect(i, &adAll[4 * v], q);
            const int nParity = anParity[v] ^ (diagram.Mark(i) == 's');
            const int nFound = index.Find(q);
            if (nFound >= 0) {
                if (anParity[nFound] != nParity) {
                    *pError = "not uniform: '" + diagram.Text() + "' cannot be alternated";
                    return false;
                }
                continue;
            }
            CGroupElement g;
            for (int c = 0; c < 4; ++c) {
                double adColumn[4] = {elements[v].m_ad[0][c], elements[v].m_ad[1][c], elements[v].m_ad[2][c],
                                      elements[v].m_ad[3][c]};
                group.Reflect(i, adColumn, adColumn);
                for (int r = 0; r < 4; ++r)
                    g.m_ad[r][c] = adColumn[r];
            }
            index.Add(q);
            elements.push_back(g);
            anParity.push_back(nParity);
        }

    CUniformShape shape;
    std::vector<size_t> anKept;
    for (size_t v = 0; v < elements.size(); ++v)
        if (anParity[v] == 0) {
            anKept.push_back(v);
            shape.m_adVertices.insert(shape.m_adVertices.end(), &adAll[4 * v], &adAll[4 * v] + 4);
        }

    // Every kind's image of p, and of p under the reversed word.
    struct CKindPoint
    {
        double m_ad[4];
        int m_nColor;
    };
    std::vector<CKindPoint> kindPoints;
    for (const CEdgeKind& kind : kinds) {
        CKindPoint point{{}, kind.m_nColor};
        ApplyWord(group, kind.m_anWord, p, point.m_ad);
        kindPoints.push_back(point);
        const std::vector<int> anReversed(kind.m_anWord.rbegin(), kind.m_anWord.rend());
        ApplyWord(group, anReversed, p, point.m_ad);
        kindPoints.push_back(point);
    }
    // The plain mirrors hold p, so they take an edge at p to another edge
    // at p of the same kind: the kinds' points are closed under them.
    for (size_t k = 0; k < kindPoints.size(); ++k)
        for (int i = 0; i < 4; ++i) {
            if (diagram.Mark(i) != 'o')
                continue;
            CKindPoint image{{}, kindPoints[k].m_nColor};
            group.Reflect(i, kindPoints[k].m_ad, image.m_ad);
            bool bKnown = false;
            for (const CKindPoint& known : kindPoints)
                bKnown = bKnown || PointDistance(known.m_ad, image.m_ad) < 1e-9;
            if (!bKnown)
                kindPoints.push_back(image);
        }
    const double dEdge = PointDistance(p, kindPoints[0].m_ad);

    // The edges are the pairs at the edge's length: on a sphere the closest
    // pairs of vertices are always edges of their convex hull, and every
    // edge of a uniform figure has the one length. The snub figures have
    // at most a few hundred vertices, so every pair is measured.
    const int n = shape.Vertices();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const double d = PointDistance(shape.Vertex(a), shape.Vertex(b));
            if (d < dEdge * (1.0 - 1e-9)) {
                *pError = "not uniform: '" + diagram.Text() + "' has vertices closer than its edges";
                return false;
            }
            if (d > dEdge * (1.0 + 1e-9))
                continue;
            // Which kind of edge: carried back to start at p.
            const CGroupElement& g = elements[anKept[a]];
            double q[4];
            for (int r = 0; r < 4; ++r)
                q[r] = g.m_ad[0][r] * shape.Vertex(b)[0] + g.m_ad[1][r] * shape.Vertex(b)[1] +
                       g.m_ad[2][r] * shape.Vertex(b)[2] + g.m_ad[3][r] * shape.Vertex(b)[3];
            int nColor = -1;
            for (const CKindPoint& point : kindPoints)
                if (PointDistance(q, point.m_ad) < 1e-7)
                    nColor = point.m_nColor;
            if (nColor < 0) {
                *pError = "not uniform: '" + diagram.Text() + "' has an edge of no kind its diagram makes";
                return false;
            }
            shape.m_edges.push_back({a, b, nColor, nColor});
        }
    *pShape = std::move(shape);
    return true;
}
