#pragma once

// The tour a screen saver makes: every so many frames another figure (a
// cut) and other turning speeds, eased in from the speeds before over a
// second and a half so that the change can be watched. It counts frames,
// not the clock, and draws its choices from a fixed sequence, so a run is
// the same every time: in the tests, in vexlor-snap and on the screen.

#include <cstdint>

#include "app/options.h"

// The three turning speeds of the viewer, radians a frame, and the second
// axis of the pointer-driven pair of planes (2 or 3).
struct CTurnRates
{
    double m_dX;
    double m_dY;
    double m_dZW;
    int m_nPlane;
};

// A screen saver gets no pointer to set its speeds: it starts turning as if
// the pointer rested a little off the centre and Down had been pressed,
// and tours the figures every half minute.
constexpr CTurnRates kScreenSaverTurn = {0.004, 0.0025, 0.001, 2};
constexpr int kScreenSaverTourSeconds = 30;

// What a tour frame changed.
constexpr unsigned TOUR_RATES = 1;  // the speeds (or the plane pair)
constexpr unsigned TOUR_FIGURE = 2; // the figure

class CTour
{
public:
    static constexpr int kEaseFrames = 300; // 1.5 s of 5 ms frames

    // nFramesPerStop 0: no tour; Frame then changes nothing.
    explicit CTour(int nFramesPerStop = 0);

    bool Runs() const { return m_nFramesPerStop > 0; }

    // One frame. At the end of a stop it chooses another figure than
    // nCurrentFigure into *pnFigure and new speeds, which it then eases
    // *pRates towards over the following frames. Returns TOUR_* bits.
    unsigned Frame(int nCurrentFigure, CTurnRates* pRates, int* pnFigure);

    // The user set the speeds: the easing towards the tour's gives way
    // until the next stop.
    void StopEasing() { m_nEaseFrame = kEaseFrames; }

private:
    // The next number of a fixed pseudo-random sequence (xorshift32), and
    // one between 0 and 1.
    uint32_t Next();
    double NextUnit();
    void ChooseRates(int nPlane);

    int m_nFramesPerStop;
    int m_nFrame;     // frames into this stop
    int m_nEaseFrame; // frames into the easing; kEaseFrames when done
    CTurnRates m_from;
    CTurnRates m_to;
    uint32_t m_nState;
};

// How a viewer starts moving: the speeds it starts with, when m_bTurn, and
// the seconds of the tour's stops (0: no tour), as the options ask, or for
// a screen saver's window (which nobody steers) as kScreenSaverTurn and
// kScreenSaverTourSeconds say.
struct CStartMotion
{
    bool m_bTurn;
    CTurnRates m_rates;
    int m_nTourSeconds;
};
CStartMotion StartMotionFor(const CViewerOptions& options);
