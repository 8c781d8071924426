#pragma once

// The elements of a figure beyond its wire frame: its vertices, the
// midpoints of its edges, its 2-faces as cycles of vertices with their
// centres, and the centres of its cells, every point a unit 4-vector in
// double on the 3-sphere. Element-first views turn a centre onto the eye's
// axis; slices cut the edges and the 2-faces.
//
// Vertex i is the figure's base vertex i (the mesh's vertex i, placed
// before the edges are cut into arcs), and edge k is its base edge k, as
// it ran before the cutting. The circle arrangements have vertices and
// edges only: m_bHasFaces is false and there are no faces and no cells.

#include <cstddef>
#include <string>
#include <vector>

class CFigure;
struct CUniformChoice;
struct CUniformShape;

struct CFigureElements
{
    bool m_bHasFaces = false;
    std::vector<double> m_adVertices;      // x, y, z, w of each vertex
    std::vector<int> m_anEdges;            // the two ends of each edge
    std::vector<std::vector<int>> m_faces; // each face's vertices in order round it; a star
                                           // polygon's in its star order (every step an edge)
    std::vector<double> m_adFaceCentres;   // x, y, z, w of each face's centre
    std::vector<double> m_adCellCentres;   // x, y, z, w of each cell's centre

    int Vertices() const { return static_cast<int>(m_adVertices.size() / 4); }
    int Edges() const { return static_cast<int>(m_anEdges.size() / 2); }
    int Faces() const { return static_cast<int>(m_faces.size()); }
    int Cells() const { return static_cast<int>(m_adCellCentres.size() / 4); }

    const double* Vertex(int i) const { return &m_adVertices[4 * static_cast<size_t>(i)]; }
    int EdgeFrom(int k) const { return m_anEdges[2 * static_cast<size_t>(k)]; }
    int EdgeTo(int k) const { return m_anEdges[2 * static_cast<size_t>(k) + 1]; }
    // The point of the sphere halfway along edge k's arc.
    void EdgeMidpoint(int k, double p[4]) const;
    const double* FaceCentre(int i) const { return &m_adFaceCentres[4 * static_cast<size_t>(i)]; }
    const double* CellCentre(int i) const { return &m_adCellCentres[4 * static_cast<size_t>(i)]; }
};

// The elements of the figure in slot nSlot of the catalogue (0 to 11),
// built from that figure's own mesh, so that vertex and edge numbers are the
// mesh's. The compound has the faces and cells of both its polytopes.
void SlotElements(int nSlot, const CFigure& figure, CFigureElements* pElements);

// The elements of a convex figure of the uniform family from its
// construction; vertex and edge numbers are the shape's, which are those of
// the mesh built from it.
void UniformElements(const CUniformShape& shape, CFigureElements* pElements);

// The elements of any figure of the family, the regular star polychora
// among them, from the choice and the shape built for it.
void FamilyElements(const CUniformChoice& choice, const CUniformShape& shape, CFigureElements* pElements);

// The base vertices and edges of any built figure, in double (each vertex
// scaled to length 1 again), without faces.
void MeshSkeleton(const CFigure& figure, CFigureElements* pElements);

// A convex polytope's 2-faces and cells, found from its vertices and edges
// (which must be the polytope's own edges): fills m_faces, m_adFaceCentres
// and m_adCellCentres and sets m_bHasFaces. dTolerance is how far a point
// may lie from a plane and still lie in it (about 1e-9 for vertices in
// double, 1e-6 for vertices that were rounded to float).
void FindConvexElements(CFigureElements* pElements, double dTolerance);

// Elements of a figure in its own words, for --describe: the counts of
// faces and cells, or "-" for a figure without them.
std::string ElementCount(const CFigureElements& elements, bool bCells);
