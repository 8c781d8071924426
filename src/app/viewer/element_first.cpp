#include "app/viewer/element_first.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

double Dot(const double a[4], const double b[4])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// A value in steps of 1e-9, so that values equal but for rounding compare
// equal and the element's index decides between them.
int64_t Quantized(double d)
{
    return static_cast<int64_t>(std::llround(d * 1e9));
}

} // namespace

void CElementFirst::Cancel()
{
    m_turn.Stop();
    m_bKnown = false;
}

void CElementFirst::Order(const CMatrix5& mOrientation)
{
    // Nearness to the axis: the centre's w as the orientation shows it
    // (for the far side, its -w).
    std::vector<std::pair<int64_t, int>> ranked;
    ranked.reserve(m_centres.size());
    for (size_t i = 0; i < m_centres.size(); ++i) {
        const double* c = m_centres[i].m_d;
        double dW = 0.0;
        for (int k = 0; k < 4; ++k)
            dW += c[k] * static_cast<double>(mOrientation.m_fCell[k][3]);
        ranked.emplace_back(-Quantized(m_bFar ? -dW : dW), static_cast<int>(i));
    }
    std::sort(ranked.begin(), ranked.end());
    m_anOrder.clear();
    for (const auto& entry : ranked)
        m_anOrder.push_back(entry.second);
    m_nNext = 0;
}

void CElementFirst::Neighbours(int nChosen, int* pFirst, int* pSecond) const
{
    *pFirst = -1;
    *pSecond = -1;
    const double* c = m_centres[static_cast<size_t>(nChosen)].m_d;
    // Nearest: the greatest cosine, ties to the lower index; the element
    // itself and its opposite give no direction.
    auto better = [&](int i, int nBest) {
        if (nBest < 0)
            return true;
        return Quantized(Dot(m_centres[static_cast<size_t>(i)].m_d, c)) >
               Quantized(Dot(m_centres[static_cast<size_t>(nBest)].m_d, c));
    };
    const int n = static_cast<int>(m_centres.size());
    for (int i = 0; i < n; ++i) {
        const double dCos = Dot(m_centres[static_cast<size_t>(i)].m_d, c);
        if (i != nChosen && std::fabs(dCos) < 1.0 - 1e-9 && better(i, *pFirst))
            *pFirst = i;
    }
    if (*pFirst < 0)
        return;
    // The second must leave the plane of the element and the first.
    const double* f = m_centres[static_cast<size_t>(*pFirst)].m_d;
    const double dCf = Dot(c, f);
    for (int i = 0; i < n; ++i) {
        if (i == nChosen || i == *pFirst)
            continue;
        const double* p = m_centres[static_cast<size_t>(i)].m_d;
        // What is left of p outside span(c, f), by its squared length.
        const double a = Dot(p, c), b = Dot(p, f);
        const double dDet = 1.0 - dCf * dCf;
        const double x = (a - b * dCf) / dDet, y = (b - a * dCf) / dDet;
        const double dLeft = Dot(p, p) - (x * a + y * b);
        if (dLeft > 1e-9 && better(i, *pSecond))
            *pSecond = i;
    }
}

bool CElementFirst::Press(EElementKind eKind, bool bFar, const CFigureElements& elements, int nFigure,
                          const CMatrix5& mOrientation, std::string* pNote)
{
    const bool bSameKey = m_bKnown && eKind == m_eKind && bFar == m_bFar && nFigure == m_nFigure;
    if (!bSameKey) {
        std::vector<CElementCentre> centres;
        if (!ElementCentres(elements, eKind, &centres)) {
            *pNote = std::string("This figure has no ") + ElementKindPlural(eKind) + " to put first";
            return false;
        }
        m_centres.swap(centres);
        m_eKind = eKind;
        m_bFar = bFar;
        m_nFigure = nFigure;
        Order(mOrientation);
        m_bKnown = true;
    }
    m_nChosen = m_anOrder[static_cast<size_t>(m_nNext)];
    m_nNext = (m_nNext + 1) % static_cast<int>(m_anOrder.size());
    int nFirst = -1, nSecond = -1;
    Neighbours(m_nChosen, &nFirst, &nSecond);
    m_turn.Start(mOrientation, m_centres[static_cast<size_t>(m_nChosen)].m_d,
                 nFirst >= 0 ? m_centres[static_cast<size_t>(nFirst)].m_d : nullptr,
                 nSecond >= 0 ? m_centres[static_cast<size_t>(nSecond)].m_d : nullptr, bFar);
    return true;
}
