#pragma once

// Finds points of the 3-sphere again by their coordinates in constant
// time: each point is filed under its coordinates rounded to a fine grid,
// so the orbits of the large figures (14,400 vertices) are found without
// comparing every pair.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CPointIndex
{
public:
    // Points closer than this are the same point; the family's points lie
    // at least 0.01 apart, and the construction's rounding is far below.
    static constexpr double kSamePoint = 1e-9;

    explicit CPointIndex(std::vector<double>* pCoordinates);

    // The index of the filed point at p, or -1.
    int Find(const double p[4]) const;
    // Appends p to the coordinates and files it; returns its index.
    int Add(const double p[4]);
    void Reserve(size_t nPoints);

private:
    struct CCell
    {
        int64_t m_an[4];
        bool operator==(const CCell& o) const
        {
            return m_an[0] == o.m_an[0] && m_an[1] == o.m_an[1] && m_an[2] == o.m_an[2] && m_an[3] == o.m_an[3];
        }
    };
    struct CCellHash
    {
        size_t operator()(const CCell& c) const;
    };

    int FindInCell(const CCell& cell, const double p[4]) const;

    std::vector<double>* m_pCoordinates;
    std::unordered_map<CCell, int, CCellHash> m_cells;
};
