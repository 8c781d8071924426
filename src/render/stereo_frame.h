#pragma once

// A frame as a stereo pair: the figure turned one step, as every frame
// turns it, then drawn once for each eye, from a 3-D eye moved sideways by
// half the separation, with an off-axis projection that keeps the figure's
// centre (the plane z = 0) at zero parallax. The two pictures go side by
// side, each in its half of the frame at the full frame's aspect
// (cross-eyed: the right eye's picture on the left; parallel: the left
// eye's), or into one red-cyan picture (the left eye's red over the right
// eye's green and blue, so that each keeps the pens' depth grading). The
// pixels are exact integers throughout: native and WebAssembly agree to the
// bit. A frame with stereo off is the plain frame of render/frame.h.

#include <string>

#include "gfx/gdi.h"

class CDC;
class CFigure;

enum class EStereoMode
{
    Off,
    Cross,
    Parallel,
    Anaglyph,
};

constexpr int kStereoModes = 4;

// "off", "cross", "parallel", "anaglyph": the words of --stereo, the
// picture tool's steps and the view string.
const char* StereoModeName(EStereoMode eMode);
bool ParseStereoMode(const std::string& strName, EStereoMode* pMode);

// The distance between the eyes as a fraction of the 3-D eye's distance
// from the figure's centre, which is the distance to the zero-parallax
// plane: 1/20, in the middle of the 1/30 to 1/10 that viewers of stereo
// pairs find comfortable, and enough to give the figure's depth of about
// its own size a clear relief at a glance.
constexpr float kDefaultSeparation = 0.05f;
// The keys' steps and the bounds of the separation.
constexpr float kSeparationStep = 0.01f;
constexpr float kMaxSeparation = 0.2f;

// Whether a separation is one the viewer takes: 0 to kMaxSeparation.
bool IsSeparation(float fSeparation);

// The eyes of a pair, left first.
constexpr int kStereoEyes = 2;

class CStereoFrame
{
public:
    // One frame of pFigure (null for a frame with nothing drawn) as eMode
    // pairs it, eMode not Off, with the eyes fSeparation x the 3-D eye
    // distance apart; then, when pWindowDC is not null, the frame copied to
    // the window's pixels, as DrawFigureFrame does. The camera is left as
    // the plain frame leaves it (its orientation one step on).
    void Draw(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigure* pFigure, EStereoMode eMode,
              float fSeparation);

    // The eye's picture of the last side-by-side frame, or the right eye's
    // of the last red-cyan one (the left eye's is drawn into the frame
    // before its green and blue are replaced).
    const CBitmap& EyePicture(int nEye) const { return m_aEye[nEye]; }

    // The sideways place of an eye (0 left, 1 right) in 3-D space, and the
    // pixels its picture moves back by, for the camera as it stands.
    static double EyeX(int nEye, float fSeparation);
    static double EyeShift(int nEye, float fSeparation);

private:
    // Makes the eye's bitmap nWidth x nHeight, keeping it when it is so.
    void FitEye(int nEye, int nWidth, int nHeight);
    // Draws one eye's picture of the figure into bitmap, all of it
    // cleared first; the camera's centre and scale are the picture's.
    static void DrawEye(CBitmap& bitmap, CFigure* pFigure, int nEye, float fSeparation);

    CBitmap m_aEye[kStereoEyes];
};
