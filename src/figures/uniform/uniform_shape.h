#pragma once

// A uniform figure as its construction leaves it, before it becomes a
// mesh: its vertices on the unit 3-sphere, in double, and its edges, each
// with its colour scheme. Building a mesh from it is the figure class's
// work (uniform_figure.h).

#include <string>
#include <vector>

struct CCoxeterDiagram;

struct CUniformEdge
{
    int m_nFrom;
    int m_nTo;
    int m_nColor; // 0 or 1, as the pens' two schemes
    // The edge's class: the ringed node (0 to 3, in the canonical order
    // among the ringed ones) whose mirror makes it; for the snubs and the
    // grand antiprism, its colour scheme.
    int m_nClass;
};

// The most edge classes a figure has: one a ringed node.
constexpr int kMaxEdgeClasses = 4;
constexpr unsigned kAllEdgeClasses = (1u << kMaxEdgeClasses) - 1;

struct CUniformShape
{
    std::vector<double> m_adVertices; // x, y, z, w of each vertex, of length 1
    std::vector<CUniformEdge> m_edges;

    int Vertices() const { return static_cast<int>(m_adVertices.size() / 4); }
    int Edges() const { return static_cast<int>(m_edges.size()); }
    const double* Vertex(int i) const { return &m_adVertices[4 * static_cast<size_t>(i)]; }
    // The straight distance between the ends of the first edge; every edge
    // of a uniform figure has it. 0 for a figure without edges.
    double Chord() const;
    // How many classes its edges come in (1 + the largest class).
    int EdgeClasses() const;
    // Keeps only the edges of the classes whose bits nClassMask holds (bit
    // k for class k); the vertices all stay.
    void KeepEdgeClasses(unsigned nClassMask);
};

// The Wythoff construction of a diagram without snub nodes: the orbit of
// the generating point under the diagram's reflection group, and the orbit
// of the segments from it to its images in the ringed mirrors. The edges
// that the k-th ringed node (in the canonical order) generates take
// colour scheme k mod 2.
void BuildWythoffShape(const CCoxeterDiagram& diagram, CUniformShape* pShape);

// The alternated (snub) diagrams that ParseCoxeterDiagram accepts. The
// generating point is solved for so that every edge has the same length;
// false, with the reason, when that fails. Edges made by two snub nodes
// take colour scheme 0; those made by a ringed node alone, or by a snub
// node with a plain neighbour, scheme 1.
bool BuildSnubShape(const CCoxeterDiagram& diagram, CUniformShape* pShape, std::string* pError);

// The grand antiprism: the 600-cell's 120 vertices less the 20 of two
// completely orthogonal great decagons, 100 vertices and 500 edges. Edges
// whose ends lie nearer the same one of the two decagons' planes (the two
// rings of pentagonal antiprisms) take scheme 0, those that join the rings
// scheme 1.
void BuildGrandAntiprismShape(CUniformShape* pShape);

// How many segments an edge of this chord (unit sphere) is cut into: one
// per started 8 degrees of its arc, as the twelve's arcs run about 4 to 12
// degrees a segment.
int SegmentsForChord(double dChord);
