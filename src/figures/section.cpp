// A figure cut by a hyperplane: where its edges' great arcs cross the
// hyperplane, and which pieces of each face's circle lie inside the face.

#include "figures/section.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "figures/elements.h"

namespace {

double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// a less its part along the unit vector u, scaled to length 1; false when
// nothing is left of it.
bool UnitRest(const double* a, const double* const* apUnits, int nUnits, double out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = a[i];
    for (int k = 0; k < nUnits; ++k) {
        const double d = Dot(out, apUnits[k]);
        for (int i = 0; i < 4; ++i)
            out[i] -= d * apUnits[k][i];
    }
    const double dLength = std::sqrt(Dot(out, out));
    if (!(dLength > 1e-12))
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] /= dLength;
    return true;
}

uint64_t EdgeKey(int a, int b)
{
    return static_cast<uint64_t>(std::min(a, b)) << 32 | static_cast<uint32_t>(std::max(a, b));
}

constexpr double kTwoPi = 6.283185307179586476925286766559;

// A crossing this near (in radians along its arc) to an end that lies on
// the hyperplane is that end. An arc that leaves the end along the
// hyperplane crosses the hair lower one sqrt(2e-6), about 1.4e-3, away.
constexpr double kAtEnd = 1e-2;

class CCutter
{
public:
    CCutter(const CFigureElements& e, const double n[4], double h, CFigureSection* pSection)
        : m_e(e), m_h(h), m_dLow(h - kSectionOnPlane), m_pSection(pSection)
    {
        for (int i = 0; i < 4; ++i)
            m_adNormal[i] = n[i];
        m_anVertexPoint.assign(static_cast<size_t>(e.Vertices()), -1);
        m_edgeCuts.resize(static_cast<size_t>(e.Edges()));
    }

    void Cut()
    {
        for (int k = 0; k < m_e.Edges(); ++k)
            CutEdge(k);
        for (int f = 0; f < m_e.Faces(); ++f)
            CutFace(f);
    }

private:
    bool OnPlane(int v) const { return std::fabs(Dot(m_adNormal, m_e.Vertex(v)) - m_h) <= kSectionOnPlane; }

    int AddPoint(const double p[4])
    {
        m_pSection->m_adPoints.insert(m_pSection->m_adPoints.end(), p, p + 4);
        return m_pSection->Points() - 1;
    }

    int VertexPoint(int v)
    {
        int& n = m_anVertexPoint[static_cast<size_t>(v)];
        if (n < 0)
            n = AddPoint(m_e.Vertex(v));
        return n;
    }

    // The arc x(t) = cos t a + sin t b' for t in [0, theta] crosses the
    // lowered hyperplane where A cos t + B sin t = h, A = n . a, B = n . b'.
    void CutEdge(int k)
    {
        const int a = m_e.EdgeFrom(k), b = m_e.EdgeTo(k);
        const double* pa = m_e.Vertex(a);
        const double* pb = m_e.Vertex(b);
        const double dCos = std::max(-1.0, std::min(1.0, Dot(pa, pb)));
        const double dTheta = std::acos(dCos);
        double adTangent[4];
        const double* const apA[] = {pa};
        if (!UnitRest(pb, apA, 1, adTangent))
            return;
        const double A = Dot(m_adNormal, pa), B = Dot(m_adNormal, adTangent);
        const double R = std::hypot(A, B);
        if (!(R > 0) || std::fabs(m_dLow) >= R)
            return;
        const double dAlpha = std::atan2(B, A), dDelta = std::acos(m_dLow / R);
        // Both solutions as angles from a, in [0, 2 pi), nearest a first.
        double adT[2] = {std::fmod(dAlpha - dDelta + 2 * kTwoPi, kTwoPi),
                         std::fmod(dAlpha + dDelta + 2 * kTwoPi, kTwoPi)};
        if (adT[1] < adT[0])
            std::swap(adT[0], adT[1]);
        std::vector<int>& cuts = m_edgeCuts[static_cast<size_t>(k)];
        for (const double t : adT) {
            if (t > dTheta)
                continue;
            if (t < kAtEnd && OnPlane(a)) {
                cuts.push_back(VertexPoint(a));
            } else if (dTheta - t < kAtEnd && OnPlane(b)) {
                cuts.push_back(VertexPoint(b));
            } else {
                double p[4];
                for (int i = 0; i < 4; ++i)
                    p[i] = std::cos(t) * pa[i] + std::sin(t) * adTangent[i];
                cuts.push_back(AddPoint(p));
            }
        }
    }

    int EdgeOf(int a, int b)
    {
        if (m_edgeIndex.empty())
            for (int k = 0; k < m_e.Edges(); ++k)
                m_edgeIndex.emplace(EdgeKey(m_e.EdgeFrom(k), m_e.EdgeTo(k)), k);
        const auto it = m_edgeIndex.find(EdgeKey(a, b));
        return it == m_edgeIndex.end() ? -1 : it->second;
    }

    // The face's polygon, seen from the centre of the sphere on its plane,
    // winds round the point p of its great 2-sphere other than 0 times.
    bool InsideFace(const std::vector<int>& face, const double* e1, const double* e2, const double* e3,
                    const double p[4]) const
    {
        const double d = Dot(p, e1);
        if (!(d > 1e-12))
            return false;
        // Points in the face's plane, in its own two coordinates: the
        // centre's ray through p meets the plane at p d0 / d.
        const double d0 = Dot(m_e.Vertex(face[0]), e1);
        const double x = Dot(p, e2) * d0 / d, y = Dot(p, e3) * d0 / d;
        int nWinding = 0;
        const size_t n = face.size();
        for (size_t i = 0; i < n; ++i) {
            const double* a = m_e.Vertex(face[i]);
            const double* b = m_e.Vertex(face[(i + 1) % n]);
            const double ax = Dot(a, e2) - x, ay = Dot(a, e3) - y;
            const double bx = Dot(b, e2) - x, by = Dot(b, e3) - y;
            const double dSide = ax * by - ay * bx;
            if (ay <= 0 && by > 0 && dSide > 0)
                ++nWinding;
            else if (ay > 0 && by <= 0 && dSide < 0)
                --nWinding;
        }
        return nWinding != 0;
    }

    void CutFace(int f)
    {
        const std::vector<int>& face = m_e.m_faces[static_cast<size_t>(f)];
        // An orthonormal frame of the face's great 2-sphere: its centre's
        // direction, then two directions of its plane.
        double e1[4], e2[4], e3[4];
        for (int i = 0; i < 4; ++i)
            e1[i] = m_e.FaceCentre(f)[i];
        double d1[4], d2[4];
        for (int i = 0; i < 4; ++i) {
            d1[i] = m_e.Vertex(face[1])[i] - m_e.Vertex(face[0])[i];
            d2[i] = m_e.Vertex(face[2])[i] - m_e.Vertex(face[0])[i];
        }
        const double* const ap1[] = {e1};
        const double* const ap2[] = {e1, e2};
        if (!UnitRest(d1, ap1, 1, e2) || !UnitRest(d2, ap2, 2, e3))
            return;
        // The hyperplane meets the 2-sphere in the circle of points whose
        // product with the normal's part k in the 2-sphere is m_dLow.
        const double k3[3] = {Dot(m_adNormal, e1), Dot(m_adNormal, e2), Dot(m_adNormal, e3)};
        const double dK = std::sqrt(k3[0] * k3[0] + k3[1] * k3[1] + k3[2] * k3[2]);
        if (!(dK > 1e-12) || std::fabs(m_dLow) >= dK)
            return;
        CSectionArc arc{};
        arc.m_nFace = f;
        double adAxis[4];
        for (int i = 0; i < 4; ++i) {
            adAxis[i] = (k3[0] * e1[i] + k3[1] * e2[i] + k3[2] * e3[i]) / dK;
            arc.m_adCentre[i] = adAxis[i] * (m_dLow / dK);
        }
        arc.m_dRadius = std::sqrt(1 - (m_dLow / dK) * (m_dLow / dK));
        // U: the frame's direction least along the axis, made orthogonal.
        const double* apFrame[] = {e1, e2, e3};
        int nLeast = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(k3[i]) < std::fabs(k3[nLeast]))
                nLeast = i;
        const double* const apAxis[] = {adAxis};
        if (!UnitRest(apFrame[nLeast], apAxis, 1, arc.m_adU))
            return;
        // V = axis x U within the 2-sphere's space.
        double adV[4];
        const double* const apAxisU[] = {adAxis, arc.m_adU};
        const double* pOther = apFrame[(nLeast + 1) % 3];
        if (!UnitRest(pOther, apAxisU, 2, adV)) {
            pOther = apFrame[(nLeast + 2) % 3];
            if (!UnitRest(pOther, apAxisU, 2, adV))
                return;
        }
        for (int i = 0; i < 4; ++i)
            arc.m_adV[i] = adV[i];

        // The cut points of the face's edges, by their angle on the circle.
        std::vector<std::pair<double, int>> crossings;
        const size_t n = face.size();
        for (size_t i = 0; i < n; ++i) {
            const int k = EdgeOf(face[i], face[(i + 1) % n]);
            if (k < 0)
                continue;
            for (int nPoint : m_edgeCuts[static_cast<size_t>(k)]) {
                const double* p = m_pSection->Point(nPoint);
                double dAngle = std::atan2(Dot(p, arc.m_adV), Dot(p, arc.m_adU));
                if (dAngle < 0)
                    dAngle += kTwoPi;
                crossings.emplace_back(dAngle, nPoint);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        crossings.erase(std::unique(crossings.begin(), crossings.end(),
                                    [](const std::pair<double, int>& x, const std::pair<double, int>& y) {
                                        return x.second == y.second;
                                    }),
                        crossings.end());
        // The same point met at both ends of the turn.
        if (crossings.size() > 1 && crossings.front().second == crossings.back().second)
            crossings.pop_back();

        const auto Inside = [&](double t) {
            double p[4];
            arc.PointAt(t, p);
            return InsideFace(face, e1, e2, e3, p);
        };
        if (crossings.empty()) {
            if (Inside(0)) {
                arc.m_nFrom = arc.m_nTo = -1;
                arc.m_dStart = 0;
                arc.m_dEnd = kTwoPi;
                m_pSection->m_arcs.push_back(arc);
            }
            return;
        }
        const size_t nCross = crossings.size();
        std::vector<char> abInside(nCross);
        size_t nOutside = nCross;
        for (size_t i = 0; i < nCross; ++i) {
            const double a = crossings[i].first;
            const double b = i + 1 < nCross ? crossings[i + 1].first : crossings[0].first + kTwoPi;
            abInside[i] = Inside((a + b) / 2);
            if (!abInside[i])
                nOutside = i;
        }
        if (nOutside == nCross) {
            // The whole circle, through every cut point.
            arc.m_nFrom = arc.m_nTo = crossings[0].second;
            arc.m_dStart = crossings[0].first;
            arc.m_dEnd = crossings[0].first + kTwoPi;
            m_pSection->m_arcs.push_back(arc);
            return;
        }
        // Runs of inside intervals, starting after an outside one.
        for (size_t j = 1; j <= nCross; ++j) {
            const size_t i = (nOutside + j) % nCross;
            if (!abInside[i])
                continue;
            size_t nLast = i;
            size_t nSteps = 0;
            while (abInside[(nLast + 1) % nCross] && nSteps < nCross) {
                nLast = (nLast + 1) % nCross;
                ++nSteps;
            }
            const size_t nEnd = (nLast + 1) % nCross;
            arc.m_nFrom = crossings[i].second;
            arc.m_nTo = crossings[nEnd].second;
            arc.m_dStart = crossings[i].first;
            arc.m_dEnd = crossings[nEnd].first;
            if (arc.m_dEnd <= arc.m_dStart)
                arc.m_dEnd += kTwoPi;
            m_pSection->m_arcs.push_back(arc);
            j += nSteps;
        }
    }

    const CFigureElements& m_e;
    double m_adNormal[4];
    double m_h;
    double m_dLow;
    CFigureSection* m_pSection;
    std::vector<int> m_anVertexPoint;
    std::vector<std::vector<int>> m_edgeCuts;
    std::unordered_map<uint64_t, int> m_edgeIndex;
};

} // namespace

void CSectionArc::PointAt(double t, double p[4]) const
{
    const double c = std::cos(t), s = std::sin(t);
    for (int i = 0; i < 4; ++i)
        p[i] = m_adCentre[i] + m_dRadius * (c * m_adU[i] + s * m_adV[i]);
}

void CutFigure(const CFigureElements& elements, const double n[4], double h, CFigureSection* pSection)
{
    *pSection = CFigureSection();
    const double dLength = std::sqrt(Dot(n, n));
    if (!std::isfinite(dLength) || !(dLength > 0) || !std::isfinite(h) || !(std::fabs(h) < 1))
        return;
    const double adUnit[4] = {n[0] / dLength, n[1] / dLength, n[2] / dLength, n[3] / dLength};
    CCutter(elements, adUnit, h, pSection).Cut();
}
