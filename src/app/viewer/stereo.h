#pragma once

// The viewer's stereo pairs: the mode (off, a cross-eyed or parallel pair
// side by side, a red-cyan picture), the eyes' separation, and the frame
// that draws them (render/stereo_frame.h). S cycles the modes; - and =
// narrow and widen the separation.

#include <string>

#include "render/stereo_frame.h"

class CStereo
{
public:
    EStereoMode m_eMode = EStereoMode::Off;
    float m_fSeparation = kDefaultSeparation; // of the 3-D eye's distance

    bool On() const { return m_eMode != EStereoMode::Off; }
    // Off, cross, parallel, anaglyph, off again.
    void Cycle();
    // The separation nSteps hundredths of the eye distance wider (narrower
    // for a negative count), from the nearest hundredth, kept within 0 to
    // kMaxSeparation. False when it stays as it was.
    bool Widen(int nSteps);
    // A note that says what the mode or separation now is.
    std::string Describe() const;

    void Draw(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigure* pFigure)
    {
        m_frame.Draw(pWindowDC, bitmap, rcClient, pFigure, m_eMode, m_fSeparation);
    }

private:
    CStereoFrame m_frame;
};
