#pragma once

// Slices (X): instead of the figure, its section by the hyperplane
// orthogonal to the 4-D eye's axis at the height h along it (h = 0: the
// great 2-sphere through the centre), turned with the figure, so that
// turning the figure sweeps the section through it. Cut edges are drawn as
// small discs, cut 2-faces as arcs, both with the depth pens. The window
// holds one of these and asks it for the mesh to draw each frame.

#include <memory>
#include <string>

#include "figures/elements.h"
#include "figures/section.h"

class CFigure;
class CMatrix5;
struct CUniformChoice;

class CSliceView
{
public:
    static constexpr float kStep = 0.05f;  // a press of ',' or '.', a notch of the wheel
    static constexpr float kLimit = 0.95f; // the keys keep h within +-kLimit

    bool m_bOn;
    float m_fHeight; // h, -1 < h < 1

    CSliceView();
    ~CSliceView();
    CSliceView(const CSliceView&) = delete;
    CSliceView& operator=(const CSliceView&) = delete;

    void Toggle() { m_bOn = !m_bOn; }
    // Moves h by nSteps steps (',' down, '.' up), within +-kLimit.
    void Move(int nSteps);
    // Whether h can be a slice's height: finite and -1 < h < 1.
    static bool ValidHeight(double h) { return h > -1.0 && h < 1.0; }

    // The elements of the figure shown, found again only when its number
    // (CViewerWnd::ShownFigureNumber) changes: one of the twelve by its
    // slot and mesh, or one of the family by its choice.
    void FollowFigure(int nNumber, int nSlot, const CFigure* pSlotFigure, const CUniformChoice* pChoice);

    // The section for the figure's orientation, and the same as a mesh to
    // draw, which lives until the next call.
    const CFigureSection& Cut(const CMatrix5& orientation);
    CFigure* SectionMesh(const CMatrix5& orientation);
    const CFigureSection& Section() const { return m_section; }

    // "section: P points, A arcs" for the last section made.
    std::string StatusText() const;

private:
    int m_nFigure; // the number whose elements are held, -1 for none
    CFigureElements m_elements;
    CFigureSection m_section;
    std::unique_ptr<CFigure> m_pMesh;
};
