/*
 * Builds a printable triangle mesh of a 4-D figure. Each vertex is turned by the orientation, and
 * chains of edges are gathered into arcs between base vertices. Each arc is subdivided along great
 * arcs of the 3-sphere, and its points are projected from the 4-D eye into space. Tubes are laid
 * along the projected points and balls at the base vertices. All arcs are refined before
 * CModelBuilder is made, because the one tube radius it shares comes from the shortest arc. The
 * builder appends points, triangles and one shell per tube or ball to the caller's mesh, which is
 * then moved to the origin and scaled.
 */
#include "app/tube_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/mesh.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The longest step along an arc between two rings, in radians on the
// 3-sphere.
constexpr double kMaxStepAngle = 4.0 * kPi / 180.0;
// The tubes' radius on the 3-sphere, as a share of the shortest arc.
constexpr double kRadiusShare = 0.08;
// These bounds clamp the radius taken from the shortest arc: an arc of 0.5 radians gives 0.08 *
// 0.5 = 0.04, inside them, while 0.01 radians gives 0.0008, which is raised to 0.004.
constexpr double kMinRadius = 0.004;
constexpr double kMaxRadius = 0.06;
constexpr int kBallRings = 6; // latitude bands of a ball

struct CVec
{
    double x, y, z;
};

CVec operator+(CVec a, CVec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
CVec operator-(CVec a, CVec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
CVec operator*(double s, CVec a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double Dot(CVec a, CVec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
CVec Cross(CVec a, CVec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
CVec Unit(CVec a)
{
    const double d = std::sqrt(Dot(a, a));
    // A zero vector maps to (1, 0, 0) instead of dividing by zero, so a degenerate tangent still
    // yields a usable frame.
    return d > 0 ? (1.0 / d) * a : CVec{1, 0, 0};
}

struct CPoint4
{
    double a[4];
};

// Divides by both lengths, so the points need not be unit vectors. The clamp keeps acos defined
// when rounding pushes the cosine just past plus or minus 1.
double Angle(const CPoint4& p, const CPoint4& q)
{
    double dDot = 0, dP = 0, dQ = 0;
    for (int k = 0; k < 4; ++k) {
        dDot += p.a[k] * q.a[k];
        dP += p.a[k] * p.a[k];
        dQ += q.a[k] * q.a[k];
    }
    const double c = dDot / std::sqrt(dP * dQ);
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// A point of an arc in space, with the projection's scale there.
struct CSample
{
    CVec m_p;
    // The factor f by which Project multiplied the point, used by RadiusAt when the radius is
    // scaled.
    double m_dScale;
};

class CModelBuilder
{
public:
    // The mesh is not owned; it must outlive the builder, which only appends to it.
    CModelBuilder(double dEyeW, double dRadius, ETubeRadius eRadius, CTriangleMesh* pMesh)
        : m_dEyeW(dEyeW), m_dRadius(dRadius), m_eRadius(eRadius), m_pMesh(pMesh)
    {}

    // The point's image in space; false when it lies beyond the kept region.
    bool Project(const CPoint4& p, CSample* pSample) const
    {
        const double w = p.a[3];
        // The negated comparisons also reject NaN. Points at or past the eye's w have no finite
        // image.
        if (!(w < m_dEyeW))
            return false;
        // For example, with eye w = 1, a point at w = 0.5 gives f = 2, while one at w = 0.9 gives
        // f = 10 and is rejected, since 10 exceeds kMaxModelScale (8).
        const double f = m_dEyeW / (m_dEyeW - w);
        if (!(f <= kMaxModelScale))
            return false;
        pSample->m_p = CVec{p.a[0] * f, p.a[1] * f, p.a[2] * f};
        pSample->m_dScale = f;
        return true;
    }

    double RadiusAt(const CSample& s) const
    {
        return m_eRadius == ETubeRadius::Scaled ? m_dRadius * s.m_dScale : m_dRadius;
    }

    // A tube along the samples (at least two, no two alike in a row).
    void AddTube(const std::vector<CSample>& samples, const std::string& strName, int nMaterial)
    {
        const size_t n = samples.size();
        std::vector<CVec> aTangent(n);
        // Tangents come from central differences, one-sided at the ends: i = 0 uses samples 0 and
        // 1.
        for (size_t i = 0; i < n; ++i) {
            const CVec a = samples[i > 0 ? i - 1 : 0].m_p;
            const CVec b = samples[i + 1 < n ? i + 1 : n - 1].m_p;
            aTangent[i] = Unit(b - a);
        }
        // The first ring's frame: any normal of the first tangent; the
        // others follow by double reflection.
        const CVec t0 = aTangent[0];
        // The helper axis is picked away from t0 so that their cross product cannot be near zero.
        const CVec axis = std::fabs(t0.x) < 0.9 ? CVec{1, 0, 0} : CVec{0, 1, 0};
        CVec r = Unit(Cross(t0, axis));
        // The starting triangle count lets the shell cover only this tube's triangles. The
        // starting point count offsets every ring index.
        const size_t nFirstTriangle = m_pMesh->Triangles();
        const uint32_t nBase = static_cast<uint32_t>(m_pMesh->m_aPoints.size());
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) {
                // Double reflection: reflect r and the previous tangent in the plane normal to the
                // chord v1, then reflect in the plane normal to v2, which takes that reflected
                // tangent onto the new one. c1 is nonzero only because the caller drops repeated
                // samples.
                const CVec v1 = samples[i].m_p - samples[i - 1].m_p;
                const double c1 = Dot(v1, v1);
                const CVec rL = r - (2.0 / c1 * Dot(v1, r)) * v1;
                const CVec tL = aTangent[i - 1] - (2.0 / c1 * Dot(v1, aTangent[i - 1])) * v1;
                const CVec v2 = aTangent[i] - tL;
                const double c2 = Dot(v2, v2);
                // When v2 is nearly zero, the first reflection already aligned the tangent, so the
                // second is skipped rather than dividing by c2.
                r = c2 > 1e-24 ? rL - (2.0 / c2 * Dot(v2, rL)) * v2 : rL;
                // Kept exactly normal to the tangent against rounding.
                r = Unit(r - Dot(r, aTangent[i]) * aTangent[i]);
            }
            const CVec s = Cross(aTangent[i], r);
            const double dRadius = RadiusAt(samples[i]);
            // Rings are appended in order, so side k of ring i sits at nBase + i * kTubeSides + k,
            // which Ring relies on.
            for (int k = 0; k < kTubeSides; ++k) {
                const double a = 2.0 * kPi * k / kTubeSides;
                const CVec p = samples[i].m_p + dRadius * (std::cos(a) * r + std::sin(a) * s);
                m_pMesh->m_aPoints.push_back({p.x, p.y, p.z});
            }
        }
        // The start and end centres follow all rings: nStartCentre for the first sample, and
        // nStartCentre + 1 for the last.
        const uint32_t nStartCentre = static_cast<uint32_t>(m_pMesh->m_aPoints.size());
        m_pMesh->m_aPoints.push_back({samples[0].m_p.x, samples[0].m_p.y, samples[0].m_p.z});
        m_pMesh->m_aPoints.push_back({samples[n - 1].m_p.x, samples[n - 1].m_p.y, samples[n - 1].m_p.z});
        const auto Ring = [&](size_t i, int k) {
            // The modulo wraps k + 1 at the last side back to side 0, closing each ring.
            return nBase + static_cast<uint32_t>(i * kTubeSides + k % kTubeSides);
        };
        for (size_t i = 0; i + 1 < n; ++i)
            for (int k = 0; k < kTubeSides; ++k) {
                // Each quad between rings i and i + 1 is split into two triangles.
                AddTriangle(Ring(i, k), Ring(i, k + 1), Ring(i + 1, k));
                AddTriangle(Ring(i, k + 1), Ring(i + 1, k + 1), Ring(i + 1, k));
            }
        for (int k = 0; k < kTubeSides; ++k) {
            // The two end caps are fans with opposite windings, since they face opposite ways
            // along the tube.
            AddTriangle(nStartCentre, Ring(0, k + 1), Ring(0, k));
            AddTriangle(nStartCentre + 1, Ring(n - 1, k), Ring(n - 1, k + 1));
        }
        AddShell(strName, nMaterial, nFirstTriangle);
    }

    void AddBall(const CSample& centre, const std::string& strName)
    {
        // The ball's radius follows the tube radius at its own point, so it scales the same way.
        const double dRadius = kBallRatio * RadiusAt(centre);
        const size_t nFirstTriangle = m_pMesh->Triangles();
        const uint32_t nBase = static_cast<uint32_t>(m_pMesh->m_aPoints.size());
        // The rings run for j = 1 to 5, at latitudes -60, -30, 0, 30 and 60 degrees. The poles are
        // added separately, since a ring there would collapse to one point.
        for (int j = 1; j < kBallRings; ++j) {
            const double phi = -kPi / 2 + kPi * j / kBallRings;
            for (int k = 0; k < kTubeSides; ++k) {
                const double a = 2.0 * kPi * k / kTubeSides;
                const CVec p = centre.m_p +
                               dRadius * CVec{std::cos(phi) * std::cos(a), std::cos(phi) * std::sin(a), std::sin(phi)};
                m_pMesh->m_aPoints.push_back({p.x, p.y, p.z});
            }
        }
        // The south pole is stored at nSouth and the north pole at nSouth + 1, a radius below and
        // above the centre in z.
        const uint32_t nSouth = static_cast<uint32_t>(m_pMesh->m_aPoints.size());
        m_pMesh->m_aPoints.push_back({centre.m_p.x, centre.m_p.y, centre.m_p.z - dRadius});
        m_pMesh->m_aPoints.push_back({centre.m_p.x, centre.m_p.y, centre.m_p.z + dRadius});
        const auto Ring = [&](int j, int k) {
            // Rings start at j = 1, hence j - 1 in the offset. The modulo closes each ring as in
            // AddTube.
            return nBase + static_cast<uint32_t>((j - 1) * kTubeSides + k % kTubeSides);
        };
        for (int j = 1; j + 1 < kBallRings; ++j)
            for (int k = 0; k < kTubeSides; ++k) {
                AddTriangle(Ring(j, k), Ring(j, k + 1), Ring(j + 1, k));
                AddTriangle(Ring(j, k + 1), Ring(j + 1, k + 1), Ring(j + 1, k));
            }
        for (int k = 0; k < kTubeSides; ++k) {
            AddTriangle(nSouth, Ring(1, k + 1), Ring(1, k));
            AddTriangle(nSouth + 1, Ring(kBallRings - 1, k), Ring(kBallRings - 1, k + 1));
        }
        // Balls use material 0; tubes use 1 or 2.
        AddShell(strName, 0, nFirstTriangle);
    }

private:
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c)
    {
        m_pMesh->m_aTriangles.push_back(a);
        m_pMesh->m_aTriangles.push_back(b);
        m_pMesh->m_aTriangles.push_back(c);
    }

    void AddShell(const std::string& strName, int nMaterial, size_t nFirstTriangle)
    {
        // Each shell records the triangles appended since nFirstTriangle.
        m_pMesh->m_aShells.push_back(
            CMeshShell{strName, nMaterial, nFirstTriangle, m_pMesh->Triangles() - nFirstTriangle});
    }

    double m_dEyeW;
    double m_dRadius;
    ETubeRadius m_eRadius;
    CTriangleMesh* m_pMesh;
};

// An arc of the figure: the turned points of a chain of segments from one
// placed vertex to another, through the points its cutting added.
struct CArc
{
    // Points in view coordinates: the first belongs to m_nFrom, the last to m_nTo.
    std::vector<CPoint4> m_aPoints;
    int m_nColor;
    int m_nFrom; // the placed vertices at its ends
    int m_nTo;
};

std::vector<CArc> CollectArcs(const CFigure& figure, const std::vector<CPoint4>& aView)
{
    std::vector<CArc> arcs;
    // Each edge is marked once consumed, so it goes into exactly one arc and a chain is not traced
    // again from its far end.
    std::vector<char> abUsed(static_cast<size_t>(figure.m_nEdges), 0);
    const auto Index = [&](const CVertex* v) { return static_cast<int>(v - figure.m_pVertices); };
    const auto EdgeIndex = [&](const CEdge* e) { return static_cast<size_t>(e - figure.m_pEdges); };
    // Only base vertices start arcs; vertices at or past m_nBaseVertices are added points that
    // arcs pass through.
    for (int nStart = 0; nStart < figure.m_nBaseVertices; ++nStart) {
        const CVertex* pStart = &figure.m_pVertices[nStart];
        for (const CEdgeLink* pLink = pStart->m_pLinks; pLink; pLink = pLink->m_pNext) {
            const CEdge* e = pLink->m_pEdge;
            if (abUsed[EdgeIndex(e)])
                continue;
            CArc arc;
            arc.m_nColor = e->m_nColor;
            arc.m_nFrom = nStart;
            arc.m_aPoints.push_back(aView[static_cast<size_t>(nStart)]);
            const CVertex* v = pStart;
            // Through the added points, each on exactly two segments.
            for (;;) {
                abUsed[EdgeIndex(e)] = 1;
                v = e->OtherEnd(v);
                arc.m_aPoints.push_back(aView[static_cast<size_t>(Index(v))]);
                if (Index(v) < figure.m_nBaseVertices)
                    break;
                const CEdge* pNext = nullptr;
                // Takes an unused edge at the added point; if there are several, the last one
                // found wins.
                for (const CEdgeLink* pOn = v->m_pLinks; pOn; pOn = pOn->m_pNext)
                    if (!abUsed[EdgeIndex(pOn->m_pEdge)])
                        pNext = pOn->m_pEdge;
                // With no unused edge left, the arc stops at an added point, and m_nTo is then
                // that point's index.
                if (pNext == nullptr)
                    break;
                e = pNext;
            }
            arc.m_nTo = Index(v);
            arcs.push_back(std::move(arc));
        }
    }
    return arcs;
}

// The arc's points on the 3-sphere at most kMaxStepAngle apart: between two
// points of its chain, points of the great arc between them.
std::vector<CPoint4> RefineArc(const CArc& arc, double* pLength)
{
    std::vector<CPoint4> out;
    *pLength = 0;
    out.push_back(arc.m_aPoints[0]);
    for (size_t i = 1; i < arc.m_aPoints.size(); ++i) {
        const CPoint4& p = arc.m_aPoints[i - 1];
        const CPoint4& q = arc.m_aPoints[i];
        const double dAngle = Angle(p, q);
        *pLength += dAngle;
        // At least one step per segment: a 10-degree segment gives ceil(10 / 4) = 3 steps of about
        // 3.3 degrees. A zero-length segment yields a repeated point, which BuildTubeModel drops.
        const int nSteps = std::max(1, static_cast<int>(std::ceil(dAngle / kMaxStepAngle)));
        for (int s = 1; s <= nSteps; ++s) {
            const double t = static_cast<double>(s) / nSteps;
            CPoint4 r;
            double dLength = 0;
            for (int k = 0; k < 4; ++k) {
                // Interpolating linearly and then normalising gives points on the great arc,
                // though not at exactly even angles.
                r.a[k] = p.a[k] * (1 - t) + q.a[k] * t;
                dLength += r.a[k] * r.a[k];
            }
            dLength = std::sqrt(dLength);
            if (dLength > 0)
                for (double& c : r.a)
                    c /= dLength;
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

// On false, *pRadius is left unchanged.
bool ParseTubeRadius(const std::string& strWord, ETubeRadius* pRadius)
{
    if (strWord == "scaled")
        *pRadius = ETubeRadius::Scaled;
    else if (strWord == "constant")
        *pRadius = ETubeRadius::Constant;
    else
        return false;
    return true;
}

bool BuildTubeModel(const CFigure& figure, const CMatrix5& mOrientation, float fEyeW, const CModelOptions& options,
                    CTriangleMesh* pMesh, std::string* pError)
{
    *pMesh = CTriangleMesh();
    // Each point turned as the frame turns it.
    std::vector<CPoint4> aView(static_cast<size_t>(figure.m_nVertices));
    // Each point is a row vector times the orientation's 4x4 block, in double: aView[i][j] = sum
    // over k of m[k] * cell[k][j]. The fifth row and column are not read.
    for (int i = 0; i < figure.m_nVertices; ++i) {
        const float* m = figure.m_pVertices[i].m_fModel;
        for (int j = 0; j < 4; ++j) {
            double d = 0;
            for (int k = 0; k < 4; ++k)
                d += m[k] * static_cast<double>(mOrientation.m_fCell[k][j]);
            aView[static_cast<size_t>(i)].a[j] = d;
        }
    }
    const std::vector<CArc> arcs = CollectArcs(figure, aView);
    std::vector<std::vector<CPoint4>> aRefined;
    // Only positive lengths count. If every arc has zero length, dShortest stays 0 and the clamp
    // gives kMinRadius.
    double dShortest = 0;
    for (const CArc& arc : arcs) {
        double dLength = 0;
        aRefined.push_back(RefineArc(arc, &dLength));
        if (dLength > 0 && (dShortest == 0 || dLength < dShortest))
            dShortest = dLength;
    }
    const double dRadius = std::max(kMinRadius, std::min(kMaxRadius, kRadiusShare * dShortest));
    CModelBuilder builder(fEyeW, dRadius, options.m_eRadius, pMesh);

    // Each arc's tube, in pieces where it leaves the kept region.
    for (size_t a = 0; a < arcs.size(); ++a) {
        std::vector<CSample> piece;
        // nPiece counts the tubes already emitted for this arc, so later pieces are named
        // edge-a-1, edge-a-2 and so on.
        int nPiece = 0;
        const auto Flush = [&] {
            // A piece of fewer than two samples is dropped and takes no piece number.
            if (piece.size() >= 2)
                builder.AddTube(piece, "edge-" + std::to_string(a) + (nPiece > 0 ? "-" + std::to_string(nPiece) : ""),
                                1 + (arcs[a].m_nColor != 0));
            if (piece.size() >= 2)
                ++nPiece;
            piece.clear();
        };
        for (const CPoint4& p : aRefined[a]) {
            CSample sample;
            if (!builder.Project(p, &sample)) {
                Flush();
                continue;
            }
            // A point where the one before is adds no length to the tube.
            if (!piece.empty()) {
                const CVec d = sample.m_p - piece.back().m_p;
                if (Dot(d, d) <= 1e-20)
                    continue;
            }
            piece.push_back(sample);
        }
        Flush();
    }
    // A ball at each placed vertex the model keeps.
    for (int i = 0; i < figure.m_nBaseVertices; ++i) {
        CSample sample;
        if (builder.Project(aView[static_cast<size_t>(i)], &sample))
            builder.AddBall(sample, "vertex-" + std::to_string(i));
    }
    // A tube or ball always adds triangles, so an empty list means nothing was kept.
    if (pMesh->m_aTriangles.empty()) {
        *pError = "no part of the figure lies where the projection keeps it finite: turn it or move the 4-D eye";
        return false;
    }

    // Scaled to the size asked for, from the origin.
    CMeshPoint lo = pMesh->m_aPoints[0], hi = lo;
    // Seeding from the first point is valid because the mesh is not empty here.
    for (const CMeshPoint& p : pMesh->m_aPoints) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const double dExtent = std::max(hi.x - lo.x, std::max(hi.y - lo.y, hi.z - lo.z));
    // The longest side is scaled to the asked size. For example, a box of 2 by 1 by 0.5 at 100 mm
    // gives a scale of 50, so its sides become 100, 50 and 25 mm.
    const double dScale = options.m_dSizeMm / dExtent;
    for (CMeshPoint& p : pMesh->m_aPoints)
        p = {(p.x - lo.x) * dScale, (p.y - lo.y) * dScale, (p.z - lo.z) * dScale};
    return true;
}
