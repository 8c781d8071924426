#pragma once

// The fixed point sets of the unit 3-sphere that several figures place into
// their vertex blocks (CFigure::AddCorners, AddAxisPoints, AddSnubPoints).
//
// Corners, 16 points (+-1/2, +-1/2, +-1/2, +-1/2): set index
// 8 W + 4 Z + 2 Y + X, where a bit of 1 means +1/2 on that coordinate.
// Axis points, 8 points +-1 on one axis: set index 4 S + (3 - A) for axis A
// (0 = x .. 3 = w) and sign bit S, so the order is -w, -z, -y, -x, +w, +z,
// +y, +x.

#include "figures/mesh.h"

constexpr int kCornerCount = 16;
constexpr int kAxisPointCount = 8;

// A sign flag of 1 selects +; 0 or any negative value selects -.
constexpr int SignBit(int nSign)
{
    return nSign < 0 ? 0 : nSign;
}

// ---- Golden-ratio groups --------------------------------------------------
//
// The 600-cell and the 120-cell share one grouping of their golden-ratio
// points: a group is named by a row of the row table (a permutation of the
// four coordinates, 0 = x .. 3 = w) and a sign pair (s1, s2); its index is
// 4 row + pair. Each group sits around its centre, s1 h on coordinate R[0]
// and s2 h on R[1]. Edges between groups are only ever searched between
// neighbouring groups, whose centres are at squared distance 1.
//
// Golden-ratio points, 96 (the snub 24-cell): 4 per group, set index
// 16 row + 4 pair + k. They are the 12 odd permutations of (A, B, C, 0)
// with every sign of A, B and C, all at distance 1 from the origin.

constexpr int kGroupRows = 6;
constexpr int kSignPairs = 4;
constexpr int kGroupCount = kGroupRows * kSignPairs;
constexpr int kSnubPointsPerGroup = 4;

extern const int kGroupRowTable[kGroupRows][4];
extern const float kSignPairTable[kSignPairs][2];

constexpr int GroupRow(int nGroup)
{
    return nGroup / kSignPairs;
}
constexpr int GroupPair(int nGroup)
{
    return nGroup % kSignPairs;
}

// Half the golden ratio and half its inverse, from the double square root
// of 5, rounded to float; B is one half.
float GoldenA();
constexpr float kGoldenB = 0.5f;
float GoldenC();

// Point k of a snub group puts A, B, C and 0 on the coordinates R[c0],
// R[c1], R[c2], R[c3] for the column order (c0, c1, c2, c3) of k, with sign
// pair sign s(c) on the first two columns and the C-sign of k on C. The
// 600-cell reuses the tables to find each point's corner neighbours.
extern const int kSnubColumnOrder[kSnubPointsPerGroup][4];
extern const float kSnubCSign[kSnubPointsPerGroup];

// Squared distance between two points, every difference, square and sum in
// float. The thresholds the figures compare it with lie far inside gaps
// between the distances that occur.
float SquaredDistance(const float a[4], const float b[4]);

// The 24 group centres, computed by each figure that searches between
// groups while it builds.
class CGroupCentres
{
public:
    float m_aCentre[kGroupCount][4];

    CGroupCentres();
    // Neighbouring groups: centres at squared distance 1, of the values
    // 1, 2, 3 and 4 that occur.
    bool AreNeighbours(int nGroup1, int nGroup2) const;
    float SquaredDistanceTo(int nGroup, const float p[4]) const;
};
