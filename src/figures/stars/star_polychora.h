#pragma once

// The ten regular star polychora, by Schlaefli symbol ({5/2,5,3}), by name
// ("small stellated 120-cell", or an older name such as "stellated
// polydodecahedron") and by diagram (x5/2o5o3o, read from either end).
// Nine of them stand on the 120 vertices of the 600-cell and one, {5/2,3,3},
// on the 600 of the 120-cell; their edges join the vertices a fixed chord
// apart, and their 2-faces (triangles, pentagons or pentagrams) are found
// from the edges and the polygon, so that the slices can tell apart
// figures that share one wire frame.

#include <string>

struct CUniformShape;
struct CFigureElements;

constexpr int kStarPolychora = 10;

// The width of their nearest pens: their long arcs are many.
constexpr int kStarPenWidth = 5;

// The group the family lists them under.
extern const char* const kStarGroup;

struct CStarPolychoron
{
    const char* m_pszSymbol;     // "{5/2,5,3}"
    const char* m_pszName;       // "small stellated 120-cell"
    const char* m_pszDiagram;    // "x5/2o5o3o": the symbol's branches, ringed at the first node
    const char* m_pszOtherNames; // older names, parted by '|', "" for none
};

extern const CStarPolychoron kStarTable[kStarPolychora];

// What a text says about the star polychora: eStarFound with the index in
// *pIndex; eStarRefused with one line in *pError, for a Schlaefli symbol
// or a diagram with a 5/2 branch that names none of the ten; eStarNone
// for any other text. The text is lower case with single spaces.
enum EStarLookup
{
    eStarNone,
    eStarFound,
    eStarRefused
};
EStarLookup FindStarPolychoron(const std::string& strText, int* pIndex, std::string* pError);

// Vertices on the unit 3-sphere and edges (colour scheme 1).
void BuildStarShape(int nIndex, CUniformShape* pShape);

// Its elements, numbered as the shape: vertices, edges, faces in their
// polygons' order (a pentagram's in its star order) and the cells'
// centres.
void StarElements(int nIndex, const CUniformShape& shape, CFigureElements* pElements);
