#include "geometry/matrix5.h"

#include <cmath>

CMatrix5& CMatrix5::Identity(float d)
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m_fCell[r][c] = (r == c) ? d : 0.0f;
    m_fCell[4][4] = 1.0f;
    return *this;
}

void CMatrix5::SetPlaneRotation(int i, int j, double angle)
{
    Identity(1.0f);
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    m_fCell[i][i] = c;
    m_fCell[i][j] = -s;
    m_fCell[j][i] = s;
    m_fCell[j][j] = c;
}

void CMatrix5::Multiply(const CMatrix5& other)
{
    const CMatrix5 a = *this;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Each term is formed in double and the running sum is rounded
            // to float after every term, as the orientation expects.
            float sum = 0.0f;
            for (int k = 0; k < 5; ++k)
                sum = static_cast<float>(static_cast<double>(a.m_fCell[i][k]) * other.m_fCell[k][j] + sum);
            m_fCell[i][j] = sum;
        }
}
