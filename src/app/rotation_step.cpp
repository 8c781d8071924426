/*
 * Rebuilds only the marked rotation matrices from the rates and hands the camera its per-frame
 * step.
 */
#include "app/rotation_step.h"

#include "geometry/matrix5.h"
#include "render/camera.h"

void RebuildStep(uint8_t nDirty, int nPlane, double dRateX, double dRateY, double dRateZW, CMatrix5& mRotX,
                 CMatrix5& mRotY, CMatrix5& mRotZW)
{
    if (nDirty & RD_POINTER_PAIR) {
        mRotX.SetPlaneRotation(0, nPlane, dRateX);
        mRotY.SetPlaneRotation(1, nPlane, dRateY);
        // Folds mRotX into mRotY, so the camera's step needs only mRotY and mRotZW.
        mRotY.Multiply(mRotX);
    }
    if (nDirty & RD_ZW_PLANE)
        mRotZW.SetPlaneRotation(2, 3, dRateZW);
    if (nDirty)
        theCamera.SetStep(mRotY, mRotZW);
}
