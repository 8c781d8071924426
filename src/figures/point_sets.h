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
constexpr int SignBit(int nSign) { return nSign < 0 ? 0 : nSign; }
