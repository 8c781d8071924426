#pragma once

// A Coxeter-Dynkin diagram of four nodes, as the family of uniform figures
// is chosen by: linear factors of nodes x (ringed), o (plain) and s
// (snub, an alternated ring), joined by branch numbers, the factors parted
// by spaces ("x x3o5o", "x5o x8o"). A branch 2 joins nothing, so it parts
// factors as a space does. The diagram is kept in one canonical form, so
// that every way of writing it (either direction of a factor, the factors
// in any order) builds the same figure with the same colours.

#include <string>
#include <vector>

constexpr int kDiagramNodes = 4;
// The largest polygon a factor may name: a p,q-duoprism of two such has
// 10,000 vertices, about the size of the family's largest figures.
constexpr int kMaxPolygon = 100;

// One linear factor: m_strMarks[i] is node i's mark, and m_anBranches[i]
// joins node i to node i + 1 (every branch is 3 or more).
struct CDiagramFactor
{
    std::string m_strMarks;
    std::vector<int> m_anBranches;

    int Rank() const { return static_cast<int>(m_strMarks.size()); }
    std::string Text() const;
};

struct CCoxeterDiagram
{
    std::vector<CDiagramFactor> m_factors; // in canonical order

    int Nodes() const;
    // Node i counted through the factors in order.
    char Mark(int nNode) const;
    // The branch number between two nodes; 2 when they are not joined.
    int Branch(int nNode1, int nNode2) const;
    bool HasSnubNode() const;
    // The canonical text, factors parted by one space: "x x3o5o".
    std::string Text() const;
};

// Whether the text is written in the diagram's letters at all (nodes,
// digits and spaces): such text that fails to parse is a faulty diagram
// rather than an unknown name.
bool LooksLikeDiagram(const std::string& strText);

// Reads a diagram of four nodes and checks that it names a convex uniform
// figure of four dimensions that this viewer builds. False with one line in
// *pError saying what is wrong: not a diagram, not convex, not uniform, or
// a polygon out of range.
bool ParseCoxeterDiagram(const std::string& strText, CCoxeterDiagram* pDiagram, std::string* pError);
