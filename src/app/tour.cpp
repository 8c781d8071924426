#include "app/tour.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/figure_index.h"
#include "base/quoted_text.h"

namespace {

// The speeds a tour chooses stay gentle: a turn of the figure takes some
// seconds, slow enough to follow what the figure does.
constexpr double kMinRate = 0.0015;
constexpr double kMaxRate = 0.005;
constexpr double kMaxRateZW = 0.003;

// A frame that comes much later than the last (a machine woken from sleep,
// a window long hidden) counts as one late frame, not as the whole wait.
constexpr uint64_t kMaxFrameMs = 1000;

// 0 at the start, 1 at the end, with no jolt at either: the speeds
// start and stop changing gently.
double Ease(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

const char kDefaultTourFigures[] = "twelve,polychora,prisms";

CTour::CTour(int nMsPerStop, std::vector<int> anFigures, uint32_t nSeed, uint64_t nStartMs)
    : m_nMsPerStop(nMsPerStop > 0 ? nMsPerStop : 0), m_nLastMs(nStartMs), m_nElapsedMs(0),
      m_nEaseFrame(kEaseFrames), m_from{0.0, 0.0, 0.0, 2}, m_to{0.0, 0.0, 0.0, 2},
      // xorshift never leaves 0: a seed of 0 takes another start.
      m_nState(nSeed != 0 ? nSeed : 0x9E3779B9u), m_anOrder(std::move(anFigures)), m_nNext(0)
{
    Shuffle();
}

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

void CTour::Shuffle()
{
    // Fisher-Yates, in place: a new round takes no memory.
    for (size_t i = m_anOrder.size(); i > 1; --i)
        std::swap(m_anOrder[i - 1], m_anOrder[Next() % i]);
    m_nNext = 0;
}

int CTour::NextFigure(int nCurrentFigure)
{
    if (m_nNext >= m_anOrder.size())
        Shuffle();
    // The figure on the screen is no cut: the next one instead (a new
    // round may begin with it).
    if (m_anOrder[m_nNext] == nCurrentFigure && m_anOrder.size() > 1) {
        const size_t nOther = m_nNext + 1 < m_anOrder.size() ? m_nNext + 1 : 0;
        std::swap(m_anOrder[m_nNext], m_anOrder[nOther]);
    }
    return m_anOrder[m_nNext++];
}

void CTour::ChooseRates(int nPlane)
{
    const auto Signed = [this](double dMagnitude) { return Next() & 1 ? dMagnitude : -dMagnitude; };
    m_to.m_dX = Signed(kMinRate + NextUnit() * (kMaxRate - kMinRate));
    m_to.m_dY = Signed(kMinRate + NextUnit() * (kMaxRate - kMinRate));
    m_to.m_dZW = (2.0 * NextUnit() - 1.0) * kMaxRateZW;
    m_to.m_nPlane = nPlane;
}

unsigned CTour::Frame(uint64_t nNowMs, int nCurrentFigure, CTurnRates* pRates, int* pnFigure)
{
    if (!Runs())
        return 0;
    unsigned nChanged = 0;
    const uint64_t nFrameMs = nNowMs > m_nLastMs ? nNowMs - m_nLastMs : 0;
    m_nLastMs = nNowMs;
    m_nElapsedMs += std::min(nFrameMs, kMaxFrameMs);
    if (m_nElapsedMs >= static_cast<uint64_t>(m_nMsPerStop)) {
        m_nElapsedMs = 0;
        *pnFigure = NextFigure(nCurrentFigure);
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

namespace {

// The places of a group word, or false when the word is none.
bool AddGroup(const std::string& strWord, std::vector<bool>* pabIn)
{
    struct CGroupWord
    {
        const char* pszWord;
        int nFirst; // groups of figure_index.h, first and last
        int nLast;
    };
    static const CGroupWord kWords[] = {
        {"all", 0, kFigureGroups - 1},
        {"twelve", 0, 0},
        {"polychora", 1, 4},
        {"a4", 1, 1},
        {"b4", 2, 2},
        {"f4", 3, 3},
        {"h4", 4, 4},
        {"prisms", 5, 5},
        {"duoprisms", 6, 6},
        {"antiprisms", 7, 7},
        {"antiprismatic prisms", 7, 7},
        {"stars", 8, 8},
    };
    for (const CGroupWord& word : kWords) {
        if (strWord != word.pszWord)
            continue;
        const int nEnd = word.nLast + 1 < kFigureGroups ? FigureGroupStart(word.nLast + 1) : FigureCount();
        for (int i = FigureGroupStart(word.nFirst); i < nEnd; ++i)
            (*pabIn)[static_cast<size_t>(i)] = true;
        return true;
    }
    return false;
}

std::string Lower(const std::string& str)
{
    std::string strLower = str;
    for (char& c : strLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strLower;
}

} // namespace

bool ParseTourFigures(const char* pszText, std::vector<int>* panFigures, std::string* pError)
{
    // Names may hold commas themselves ("5,8-duoprism"): at each place the
    // longest run of words that names something counts.
    std::vector<std::string> words;
    std::string strWord;
    for (const char* p = pszText;; ++p) {
        if (*p == ',' || *p == '\0') {
            words.push_back(strWord);
            strWord.clear();
            if (*p == '\0')
                break;
        } else {
            strWord += *p;
        }
    }
    std::vector<bool> abIn(static_cast<size_t>(FigureCount()), false);
    for (size_t i = 0; i < words.size();) {
        size_t nTaken = 0;
        for (size_t j = words.size(); j > i && nTaken == 0; --j) {
            std::string strItem;
            for (size_t k = i; k < j; ++k)
                strItem += (k > i ? "," : "") + words[k];
            if (j == i + 1 && AddGroup(Lower(strItem), &abIn)) {
                nTaken = 1;
                break;
            }
            CFigureChoice choice;
            std::string strWhy;
            if (!ResolveFigureNameQuietly(strItem.c_str(), &choice, &strWhy))
                continue;
            const int nIndex = FigureIndexOf(choice);
            if (nIndex < 0) {
                *pError = "'" + strItem + "' is not in the list of figures a tour shows (--list-figures)";
                return false;
            }
            abIn[static_cast<size_t>(nIndex)] = true;
            nTaken = j - i;
        }
        if (nTaken == 0) {
            std::string strWhy;
            CFigureChoice choice;
            ResolveFigureName(words[i].c_str(), &choice, &strWhy);
            *pError = QuotedText(words[i]) +
                      " is no figure and no group: give twelve, polychora, prisms, duoprisms, antiprisms, stars, "
                      "A4, B4, F4, H4, all or figures by name, joined by commas";
            const size_t nMeant = strWhy.find("; did you mean");
            if (nMeant != std::string::npos)
                *pError += strWhy.substr(nMeant);
            return false;
        }
        i += nTaken;
    }
    panFigures->clear();
    for (int i = 0; i < FigureCount(); ++i)
        if (abIn[static_cast<size_t>(i)])
            panFigures->push_back(i);
    if (panFigures->empty()) {
        *pError = "no figure to tour: give twelve, polychora, prisms, all or figures by name";
        return false;
    }
    return true;
}

CStartMotion StartMotionFor(const CViewerOptions& options, uint32_t nClockSeed)
{
    const bool bScreenSaver = options.m_eDisplay == EViewerDisplay::ForeignWindow;
    CStartMotion motion{false, {0.0, 0.0, 0.0, 2}, 0, {}, 0};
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
    motion.m_anTourFigures = options.m_anTourFigures;
    if (motion.m_anTourFigures.empty()) {
        std::string strError;
        ParseTourFigures(kDefaultTourFigures, &motion.m_anTourFigures, &strError);
    }
    motion.m_nTourSeed = options.m_bSeed ? options.m_nSeed : nClockSeed;
    return motion;
}
