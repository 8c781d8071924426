#pragma once

// The figure's 3-D picture as a model for 3-D printing: the camera's step
// from four dimensions to three (before the screen's perspective) takes
// each edge's arc to a curve in space, and the model puts a tube along
// each curve and a ball at each vertex, every one a closed shell of its
// own (io/triangle_mesh.h).
//
// - A tube's radius follows the projection's local scale e / (e - w) at
//   each point (for the default eye, e = 1, the stereographic projection,
//   whose scale this is exactly: the tubes are then the images of equal
//   tubes on the 3-sphere, thin far away), or stays constant.
// - Its rings are carried along the curve by rotation-minimising frames
//   (double reflection), so a tube does not twist.
// - Arcs sent towards infinity: only the points the projection enlarges at
//   most kMaxModelScale times are kept. A tube whose arc leaves that
//   region ends with a flat cap at its last point inside and starts again
//   where the arc comes back; a vertex outside gets no ball.
// - The balls are kBallRatio times as wide as the tubes at their vertex.
// - The whole model is scaled so that the longest side of its bounding box
//   is the size asked for, in millimetres, and moved to start at the
//   origin.

#include <string>

#include "geometry/matrix5.h"
#include "io/triangle_mesh.h"

class CFigure;

enum class ETubeRadius
{
    Scaled,   // the projection's local scale: images of equal tubes
    Constant, // the same radius everywhere
};

struct CModelOptions
{
    ETubeRadius m_eRadius = ETubeRadius::Scaled;
    double m_dSizeMm = 100.0; // the longest side of the bounding box
};

constexpr double kMaxModelScale = 8.0;
constexpr double kBallRatio = 1.5;
constexpr int kTubeSides = 12;
constexpr double kMinModelSizeMm = 1.0;
constexpr double kMaxModelSizeMm = 10000.0;

// Builds the model of figure turned by mOrientation and projected from the
// 4-D eye (0, 0, 0, fEyeW). False with *pError when no part of the figure
// lies where the model is kept.
bool BuildTubeModel(const CFigure& figure, const CMatrix5& mOrientation, float fEyeW, const CModelOptions& options,
                    CTriangleMesh* pMesh, std::string* pError);

// "scaled" or "constant"; false for any other word.
bool ParseTubeRadius(const std::string& strWord, ETubeRadius* pRadius);
