#pragma once

// The tour a screen saver makes: every so many seconds of the clock another
// figure (a cut) and other turning speeds, eased in from the speeds before
// over a second and a half so that the change can be watched. The figures
// come from a list (the twelve, the polychora, the prisms, ... as
// --tour-figures says) in a random order, all of them once before any
// comes again; the order and the speeds come from a seed, so that one seed
// gives one tour. A stop lasts its seconds on the clock however fast the
// frames come; the clock of a paused viewer stands.

#include <cstdint>
#include <string>
#include <vector>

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

    // nMsPerStop 0: no tour; Frame then changes nothing. anFigures: the
    // places in the whole list (figure_index.h) the tour shows; nStartMs:
    // the clock when the tour starts.
    CTour(int nMsPerStop = 0, std::vector<int> anFigures = {}, uint32_t nSeed = 1, uint64_t nStartMs = 0);

    bool Runs() const { return m_nMsPerStop > 0 && !m_anOrder.empty(); }

    // One frame at the clock's nNowMs. At the end of a stop it chooses the
    // next figure of its order other than nCurrentFigure (a place in the
    // whole list, -1 for none of it) into *pnFigure and new speeds, which it
    // then eases *pRates towards over the following frames. Returns TOUR_*
    // bits.
    unsigned Frame(uint64_t nNowMs, int nCurrentFigure, CTurnRates* pRates, int* pnFigure);
    // A frame that does not count (a paused viewer): the stop's clock stands.
    void Hold(uint64_t nNowMs) { m_nLastMs = nNowMs; }

    // The user set the speeds: the easing towards the tour's gives way
    // until the next stop.
    void StopEasing() { m_nEaseFrame = kEaseFrames; }

private:
    // The next number of the seed's sequence (xorshift32), and one between
    // 0 and 1.
    uint32_t Next();
    double NextUnit();
    void ChooseRates(int nPlane);
    void Shuffle();
    int NextFigure(int nCurrentFigure);

    int m_nMsPerStop;
    uint64_t m_nLastMs;    // the clock at the last frame
    uint64_t m_nElapsedMs; // the clock's time into this stop
    int m_nEaseFrame;      // frames into the easing; kEaseFrames when done
    CTurnRates m_from;
    CTurnRates m_to;
    uint32_t m_nState;
    std::vector<int> m_anOrder; // the figures in this round's order
    size_t m_nNext;             // the next of m_anOrder to show
};

// The figures a tour shows: "twelve", "polychora" (the 47 of A4, B4, F4
// and H4), "prisms", "duoprisms", "antiprisms" (the antiprismatic prisms),
// a group's name (A4, B4, F4, H4), "all", or figures by any name
// --figure takes, joined by commas ("twelve,prisms", "600-cell,gap,5,8-duoprism").
// The places in the whole list, in list order, each once; false with the
// reason in one line.
bool ParseTourFigures(const char* pszText, std::vector<int>* panFigures, std::string* pError);
// The figures of the default tour: the twelve, the 47 polychora and the 17
// prisms.
extern const char kDefaultTourFigures[];

// How a viewer starts moving: the speeds it starts with, when m_bTurn, the
// seconds of the tour's stops (0: no tour), the figures it tours and its
// seed, as the options ask, or for a screen saver's window (which nobody
// steers) as kScreenSaverTurn and kScreenSaverTourSeconds say.
struct CStartMotion
{
    bool m_bTurn;
    CTurnRates m_rates;
    int m_nTourSeconds;
    std::vector<int> m_anTourFigures;
    uint32_t m_nTourSeed;
};
// nClockSeed seeds a tour when the options give no --seed: a number that
// differs from run to run.
CStartMotion StartMotionFor(const CViewerOptions& options, uint32_t nClockSeed);
