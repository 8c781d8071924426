/*
 * Cycles the stereo mode, steps the eyes' separation within its limits, and words the note that
 * reports both; the note's text for each mode is found by indexing with the mode's number.
 */
#include "app/viewer/stereo.h"

#include <cmath>
#include <cstdio>

void CStereo::Cycle()
{
    // The modulo wraps the last mode back to 0, which is Off.
    m_eMode = static_cast<EStereoMode>((static_cast<int>(m_eMode) + 1) % kStereoModes);
}

bool CStereo::Widen(int nSteps)
{
    const long nMax = std::lround(kMaxSeparation / kSeparationStep);
    // Starts from the nearest whole step, so a drifted float still lands on a step.
    long n = std::lround(m_fSeparation / kSeparationStep) + nSteps;
    n = n < 0 ? 0 : n > nMax ? nMax : n;
    // In hundredths, as the default is written: 5 hundredths is 0.05f.
    const float fNew = static_cast<float>(static_cast<double>(n) / 100.0);
    // At a limit the clamp leaves n as it was, so the call reports no change.
    if (fNew == m_fSeparation)
        return false;
    m_fSeparation = fNew;
    return true;
}

std::string CStereo::Describe() const
{
    static const char* const kModeWords[kStereoModes] = {
        "Stereo off",
        "Stereo: cross-eyed pair (right eye's picture on the left)",
        "Stereo: parallel pair (left eye's picture on the left)",
        "Stereo: red-cyan (red for the left eye)",
    };
    char szSeparation[64];
    std::snprintf(szSeparation, sizeof szSeparation, ", eyes %.2f of the eye distance apart",
                  static_cast<double>(m_fSeparation));
    // The separation is told only while a mode is on.
    return std::string(kModeWords[static_cast<int>(m_eMode)]) + (On() ? szSeparation : "");
}
