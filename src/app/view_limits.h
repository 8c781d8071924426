#pragma once

// How far the controls can take a view, so that a view read from outside
// (a link, a picture, the command line) is one the viewer could have been
// brought to, and every view the viewer writes reads back.
//
// The pointer's position is taken within +-kPointerReach pixels of the
// window's corner (no screen comes near it; a position beyond, as a
// script or a captured drag far off the screen may give, counts as that
// far), and a window is at least a pixel a side, so each camera value the
// mouse sets lies within its constant times kPointerReach. The rates stay
// within +-kMaxRate: the pointer reaches some 20000 radians a frame over a
// window a pixel wide, and the (z, w) rate's steps stop there. The
// orientation is a rotation mended whenever rounding carries it
// kRotationDriftBound away (the camera); a view may stray ten times that.

constexpr int kPointerReach = 32768;

// What the mouse sets, per window height or width of pointer travel.
constexpr float kEyeDistPerHeight = 20.0f;  // left button, row: 3-D eye distance
constexpr float kRangePerWidth = 30.0f;     // left button, column: depth range
constexpr float kAperturePerHeight = 0.97f; // right button, row: aperture

constexpr double kMaxRate = 32768.0; // radians a frame, each rate either way
constexpr double kMaxEyeDist = static_cast<double>(kEyeDistPerHeight) * kPointerReach;
constexpr double kMaxRange = static_cast<double>(kRangePerWidth) * kPointerReach;
constexpr double kMaxAperture = static_cast<double>(kAperturePerHeight) * kPointerReach;
constexpr double kMinEyeW = 1.0 - kPointerReach; // Shift, row: 1 + y / H
constexpr double kMaxEyeW = 1.0 + kPointerReach;
constexpr double kMaxViewDrift = 1e-4; // max |O Ot - I| of a view's orientation
