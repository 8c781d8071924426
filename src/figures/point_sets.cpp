#include "figures/point_sets.h"

void CFigure::AddCorners(CVertex*& pVertex)
{
    static const float kHalf[2] = {-0.5f, 0.5f};
    m_pCorners = pVertex;
    for (int w = 0; w < 2; ++w)
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    (pVertex++)->SetModel(kHalf[x], kHalf[y], kHalf[z], kHalf[w]);
}

void CFigure::AddAxisPoints(CVertex*& pVertex)
{
    static const float kUnit[2] = {-1.0f, 1.0f};
    m_pAxisPoints = pVertex;
    for (float v : kUnit) {
        (pVertex++)->SetModel(0.0f, 0.0f, 0.0f, v);
        (pVertex++)->SetModel(0.0f, 0.0f, v, 0.0f);
        (pVertex++)->SetModel(0.0f, v, 0.0f, 0.0f);
        (pVertex++)->SetModel(v, 0.0f, 0.0f, 0.0f);
    }
}

CVertex* CFigure::Corner(int a, int b, int c, int d) const
{
    return m_pCorners + (SignBit(d) << 3 | SignBit(c) << 2 | SignBit(b) << 1 | SignBit(a));
}

CVertex* CFigure::CornerAt(const int p[4]) const
{
    return Corner(p[0], p[1], p[2], p[3]);
}

CVertex* CFigure::AxisPoint(int nAxis, int nSign) const
{
    return m_pAxisPoints + (SignBit(nSign) << 2 | (3 - nAxis));
}
