#pragma once

// The view string: one short, URL-safe line of text that holds everything
// that decides the viewer's next pictures, so that a view can be handed on
// (a link, a picture's text chunk, the command line) and opened again at
// exactly the same pixels on any of the viewer's platforms.
//
//   v1.<figure>.<data>
//
// <figure> is the figure's short name as --figure takes it ("600-cell",
// "snub-24-cell" of the uniform family, "5-8-duoprism");
// <data> is base64url without padding of a fixed little-endian record:
// the orientation's 16 float cells that act on points (rows and columns 0
// to 3, row-major; its fifth row and column are always the identity's, as
// the viewer's steps never change them); the rates x, y and (z, w) as
// doubles; the 4-D eye, the 3-D eye distance, the range and the aperture as
// floats; the plane the step turns in, the plane the pointer sets next; and
// one byte of flags (1: paused). Numbers travel as their bits, never as
// rounded decimals.
//
// Sections may follow the data, each ".<word>-<value>", in a fixed order
// and only when not at their default, so that a view of the viewer as it
// starts is written as it always was: ".edges-<classes>" (the classes of
// edges drawn as digits, "02"), ".cap-<float bits>" (the depth cap's
// distance, base64url of its 4 little-endian bytes).

#include <string>

#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"
#include "geometry/matrix5.h"

constexpr unsigned VS_PAUSED = 1;

struct CViewState
{
    int m_nFigure = 0;         // the catalogue's slot, or -1 for m_uniform
    CUniformChoice m_uniform;  // the figure of the uniform family, when m_nFigure is -1
    CMatrix5 m_mOrientation{}; // of the picture the view shows; row and column 4 as the identity's
    double m_dRateX = 0;
    double m_dRateY = 0;
    double m_dRateZW = 0;
    int m_nStepPlane = 2; // the plane pair the step in effect turns in, 2 or 3
    int m_nPlane = 2;     // the pair the pointer's next move sets, 2 or 3
    float m_fEyeW = 0;
    float m_fEyeDist = 0;
    float m_fRange = 0;
    float m_fAperture = 0;
    bool m_bPaused = false;
    // Thinning, off unless set: the classes of edges drawn of a figure of
    // the family (edge_classes.h), and the 4-D depth cap (depth_cap.h).
    unsigned m_nEdgeClasses = kAllEdgeClasses;
    bool m_bDepthCap = false;
    float m_fDepthCap = 0;
};

// The longest text ParseViewString looks at; longer text is refused at once.
constexpr size_t kMaxViewStringLength = 1024;

std::string FormatViewString(const CViewState& view);

// The <figure> part of the view's string: the one text for its figure, in
// letters, digits and '-', which --figure takes back (the page's address
// names the figure shown with it too).
std::string FigureText(const CViewState& view);

// Reads a view string; false with *pError saying in one line what is wrong
// with it (never thrown, never a crash, whatever the text). A view the
// controls could not have given (view_limits.h: an orientation that is no
// rotation, a value past the controls' reach) is refused too, so that every
// view read turns as the viewer's own do.
bool ParseViewString(const std::string& strText, CViewState* pView, std::string* pError);

// Equal to the bit: the same string would be written for both.
bool SameView(const CViewState& a, const CViewState& b);
