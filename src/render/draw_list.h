#pragma once

#include "figures/mesh.h"

// The only edge flag: the edge is in this frame's draw list.
constexpr uint8_t EF_QUEUED = 1;

// Puts a list of queued edges, given newest first, into draw order: depth
// non-increasing (farthest first), and among equal depths newest first.
// This is the very order that inserting each edge in turn with
// CEdge::InsertSorted builds, NaN depths included, in time linear in the
// list's length. room is where it sorts, with room for as many stretches
// as the list holds edges and twice as many order words (a figure keeps it
// in m_sortRoom).
void SortDrawList(CEdge*& pHead, const CSortRoom& room);

// The draw list of one eye of a stereo pair, for the orientation as it
// stands (no step is taken): every vertex projected from the eye
// (ProjectVerticesFromEye), the drawable edges queued in draw order.
void BuildEyeDrawList(CFigure& figure, double dEyeX, double dShift);
