#include "app/tour.h"

#include "render/figure_list.h"

namespace {

// The speeds a tour chooses stay gentle: a turn of the figure takes some
// seconds, slow enough to follow what the figure does.
constexpr double kMinRate = 0.0015;
constexpr double kMaxRate = 0.005;
constexpr double kMaxRateZW = 0.003;

// 0 at the start, 1 at the end, with no jolt at either: the speeds
// start and stop changing gently.
double Ease(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

CTour::CTour(int nFramesPerStop)
    : m_nFramesPerStop(nFramesPerStop > 0 ? nFramesPerStop : 0), m_nFrame(0),
      m_nEaseFrame(kEaseFrames), m_from{0.0, 0.0, 0.0, 2}, m_to{0.0, 0.0, 0.0, 2}, m_nState(0x9E3779B9u)
{}

uint32_t CTour::Next()
{
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return m_nState;
}

double CTour::NextUnit()
{
    return (Next() >> 8) / 16777216.0;
}

void CTour::ChooseRates(int nPlane)
{
    const auto Signed = [this](double dMagnitude) { return Next() & 1 ? dMagnitude : -dMagnitude; };
    m_to.m_dX = Signed(kMinRate + NextUnit() * (kMaxRate - kMinRate));
    m_to.m_dY = Signed(kMinRate + NextUnit() * (kMaxRate - kMinRate));
    m_to.m_dZW = (2.0 * NextUnit() - 1.0) * kMaxRateZW;
    m_to.m_nPlane = nPlane;
}

unsigned CTour::Frame(int nCurrentFigure, CTurnRates* pRates, int* pnFigure)
{
    if (!Runs())
        return 0;
    unsigned nChanged = 0;
    if (++m_nFrame >= m_nFramesPerStop) {
        m_nFrame = 0;
        // Any figure but the one on the screen.
        const int nOthers = CFigureList::kSlots - 1;
        *pnFigure = (nCurrentFigure + 1 + static_cast<int>(Next() % nOthers)) % CFigureList::kSlots;
        // The plane pair changes with the cut, where a jump in the motion
        // goes with the jump in the picture.
        pRates->m_nPlane = Next() & 1 ? 3 : 2;
        m_from = *pRates;
        ChooseRates(pRates->m_nPlane);
        m_nEaseFrame = 0;
        nChanged |= TOUR_FIGURE | TOUR_RATES;
    }
    if (m_nEaseFrame < kEaseFrames) {
        ++m_nEaseFrame;
        const double s = Ease(static_cast<double>(m_nEaseFrame) / kEaseFrames);
        pRates->m_dX = m_from.m_dX + (m_to.m_dX - m_from.m_dX) * s;
        pRates->m_dY = m_from.m_dY + (m_to.m_dY - m_from.m_dY) * s;
        pRates->m_dZW = m_from.m_dZW + (m_to.m_dZW - m_from.m_dZW) * s;
        nChanged |= TOUR_RATES;
    }
    return nChanged;
}

CStartMotion StartMotionFor(const CViewerOptions& options)
{
    const bool bScreenSaver = options.m_eDisplay == EViewerDisplay::ForeignWindow;
    CStartMotion motion{false, {0.0, 0.0, 0.0, 2}, 0};
    if (options.m_bTurn) {
        motion.m_bTurn = true;
        motion.m_rates = CTurnRates{options.m_dTurnX, options.m_dTurnY, options.m_dTurnZW, 2};
    } else if (bScreenSaver) {
        motion.m_bTurn = true;
        motion.m_rates = kScreenSaverTurn;
    }
    motion.m_nTourSeconds = options.m_nTourSeconds;
    if (motion.m_nTourSeconds < 0)
        motion.m_nTourSeconds = bScreenSaver ? kScreenSaverTourSeconds : 0;
    return motion;
}
