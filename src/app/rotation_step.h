#pragma once

// How the rates the controls set become the camera's turn per frame. The
// viewer's frame runs this; the benchmarks and tests that turn the camera
// as the viewer does run the same function.

#include <cstdint>

class CMatrix5;

// The marks in CViewerWnd::m_nDirty: which rotations the next frame rebuilds.
constexpr uint8_t RD_POINTER_PAIR = 1; // the pointer-driven pair, planes (0, k) and (1, k)
constexpr uint8_t RD_ZW_PLANE = 2;     // the (z, w) rotation, plane (2, 3)

// Rebuilds the rotations nDirty marks, then, if it marks any, gives
// theCamera the step mRotY x mRotZW:
//   RD_POINTER_PAIR  mRotX = R(0, nPlane, dRateX), mRotY = R(1, nPlane, dRateY) x mRotX
//   RD_ZW_PLANE      mRotZW = R(2, 3, dRateZW)
// A rotation not marked keeps what it held, planes included: a new nPlane
// takes effect only when the pair is next rebuilt.
void RebuildStep(uint8_t nDirty, int nPlane, double dRateX, double dRateY, double dRateZW, CMatrix5& mRotX,
                 CMatrix5& mRotY, CMatrix5& mRotZW);
