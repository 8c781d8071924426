#include "figures/uniform/point_index.h"

#include <cmath>

namespace {

// The grid: 2^24 cells per unit, far finer than the points' spacing.
constexpr double kGrid = 16777216.0;
// A coordinate this close (in cells) to the half-way line between two
// cells may have been rounded into either by a different path of the
// construction; both are then searched.
constexpr double kNearBorder = 1e-3;

} // namespace

size_t CPointIndex::CCellHash::operator()(const CCell& c) const
{
    uint64_t h = 1469598103934665603ull;
    for (int64_t n : c.m_an)
        h = (h ^ static_cast<uint64_t>(n)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

CPointIndex::CPointIndex(std::vector<double>* pCoordinates) : m_pCoordinates(pCoordinates)
{}

void CPointIndex::Reserve(size_t nPoints)
{
    m_cells.reserve(nPoints);
    m_pCoordinates->reserve(4 * nPoints);
}

int CPointIndex::FindInCell(const CCell& cell, const double p[4]) const
{
    const auto it = m_cells.find(cell);
    if (it == m_cells.end())
        return -1;
    const double* q = &(*m_pCoordinates)[4 * static_cast<size_t>(it->second)];
    for (int k = 0; k < 4; ++k)
        if (std::fabs(p[k] - q[k]) > kSamePoint)
            return -1;
    return it->second;
}

int CPointIndex::Find(const double p[4]) const
{
    CCell cell;
    int64_t anOther[4];
    int nBorderMask = 0;
    for (int k = 0; k < 4; ++k) {
        const double dScaled = p[k] * kGrid;
        cell.m_an[k] = std::llround(dScaled);
        const double dFraction = dScaled - std::floor(dScaled);
        anOther[k] = cell.m_an[k];
        if (std::fabs(dFraction - 0.5) < kNearBorder) {
            nBorderMask |= 1 << k;
            anOther[k] = dScaled - static_cast<double>(cell.m_an[k]) < 0 ? cell.m_an[k] - 1 : cell.m_an[k] + 1;
        }
    }
    // Every choice of cell for the coordinates that lie on a border.
    for (int nChoice = nBorderMask;; nChoice = (nChoice - 1) & nBorderMask) {
        CCell probe = cell;
        for (int k = 0; k < 4; ++k)
            if (nChoice & (1 << k))
                probe.m_an[k] = anOther[k];
        const int nFound = FindInCell(probe, p);
        if (nFound >= 0 || nChoice == 0)
            return nFound;
    }
}

int CPointIndex::Add(const double p[4])
{
    const int nIndex = static_cast<int>(m_pCoordinates->size() / 4);
    m_pCoordinates->insert(m_pCoordinates->end(), p, p + 4);
    CCell cell;
    for (int k = 0; k < 4; ++k)
        cell.m_an[k] = std::llround(p[k] * kGrid);
    m_cells.emplace(cell, nIndex);
    return nIndex;
}
