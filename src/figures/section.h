#pragma once

// The section of a figure by a hyperplane n . x = h (n a unit vector,
// -1 < h < 1): the hyperplane meets the 3-sphere in a 2-sphere (a great one
// for h = 0), each edge's great arc in points and each 2-face, pushed onto
// the sphere, in arcs of circles on that 2-sphere.
//
// The rule where the hyperplane passes through elements: the section is
// the one a hyperplane a hair lower takes (h less 1e-6), so that a vertex
// lying within 1e-6 of the hyperplane counts as above it. Every cut point
// then sits where an edge goes from above to below. The points that the
// hair lower hyperplane puts on the edges around such a vertex all lie at
// the vertex, and they are one point there; an arc of a face between two
// such points has no length and is left out. So a slice through a vertex
// gives that vertex once, a slice along an edge gives the edge as an arc
// of the faces that leave it downwards (or nothing, when every face at it
// goes up), and a face that only touches the hyperplane at a point gives
// that point and no arc. A face whose circle has no cut point on it but
// lies inside the face gives a whole circle.
//
// An arc is a maximal piece of a face's circle that lies inside the face.
// For a star polygon inside means a winding number other than 0: the
// pentagram's middle is inside, so a line through it gives one arc.

#include <cstddef>
#include <vector>

struct CFigureElements;

struct CSectionArc
{
    int m_nFrom; // the cut points at its ends; -1 for a whole circle
    int m_nTo;
    int m_nFace;
    // The arc's points: m_adCentre + m_dRadius (cos t m_adU + sin t
    // m_adV) for t from m_dStart to m_dEnd (m_dEnd > m_dStart), each of
    // length 1.
    double m_adCentre[4];
    double m_adU[4];
    double m_adV[4];
    double m_dRadius;
    double m_dStart;
    double m_dEnd;

    void PointAt(double t, double p[4]) const;
};

struct CFigureSection
{
    std::vector<double> m_adPoints; // x, y, z, w of each cut point
    std::vector<CSectionArc> m_arcs;

    int Points() const { return static_cast<int>(m_adPoints.size() / 4); }
    int Arcs() const { return static_cast<int>(m_arcs.size()); }
    const double* Point(int i) const { return &m_adPoints[4 * static_cast<size_t>(i)]; }
};

// How near the hyperplane a vertex counts as on it.
constexpr double kSectionOnPlane = 1e-6;

// The section of the figure by n . x = h. Values that are not finite give
// an empty section.
void CutFigure(const CFigureElements& elements, const double n[4], double h, CFigureSection* pSection);
