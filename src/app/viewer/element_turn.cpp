#include "app/viewer/element_turn.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Dot(const double a[4], const double b[4])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Takes from v its parts along the first nBasis vectors of basis and scales
// what is left to length 1; false when too little is left to give a
// direction of its own.
bool Orthonormalize(double v[4], const double basis[][4], int nBasis)
{
    // Twice: the second pass takes what rounding left of the first.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (int i = 0; i < nBasis; ++i) {
            const double d = Dot(v, basis[i]);
            for (int k = 0; k < 4; ++k)
                v[k] -= d * basis[i][k];
        }
    const double dLength = std::sqrt(Dot(v, v));
    if (!(dLength > 1e-6))
        return false;
    for (int k = 0; k < 4; ++k)
        v[k] /= dLength;
    return true;
}

double Determinant(const double m[4][4])
{
    // By the first row's cofactors, each a 3x3 determinant.
    double dDet = 0.0;
    for (int c = 0; c < 4; ++c) {
        double s[3][3];
        for (int r = 1; r < 4; ++r)
            for (int k = 0, j = 0; k < 4; ++k)
                if (k != c)
                    s[r - 1][j++] = m[r][k];
        const double dMinor = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
                              s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                              s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
        dDet += (c % 2 == 0 ? 1.0 : -1.0) * m[0][c] * dMinor;
    }
    return dDet;
}

// The row-vector rotation about the unit 3-D axis a by dAngle, fixing w:
// the transpose of the column form cos I + sin [a]x + (1 - cos) a a^T.
COrientation4 Spin(const double a[3], double dAngle)
{
    const double c = std::cos(dAngle), s = std::sin(dAngle);
    const double m[3][3] = {
        {c + (1 - c) * a[0] * a[0], (1 - c) * a[0] * a[1] - s * a[2], (1 - c) * a[0] * a[2] + s * a[1]},
        {(1 - c) * a[1] * a[0] + s * a[2], c + (1 - c) * a[1] * a[1], (1 - c) * a[1] * a[2] - s * a[0]},
        {(1 - c) * a[2] * a[0] - s * a[1], (1 - c) * a[2] * a[1] + s * a[0], c + (1 - c) * a[2] * a[2]},
    };
    COrientation4 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m_d[i][j] = m[j][i];
    r.m_d[3][3] = 1.0;
    return r;
}

COrientation4 FromMatrix(const CMatrix5& m)
{
    COrientation4 o;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            o.m_d[r][c] = m.m_fCell[r][c];
    return o;
}

} // namespace

COrientation4 Multiply(const COrientation4& a, const COrientation4& b)
{
    COrientation4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += a.m_d[i][k] * b.m_d[k][j];
            r.m_d[i][j] = d;
        }
    return r;
}

COrientation4 PlaneTurn(const double a[4], const double b[4], double dAngle)
{
    double u[4] = {b[0], b[1], b[2], b[3]};
    Orthonormalize(u, reinterpret_cast<const double(*)[4]>(a), 1);
    const double c = std::cos(dAngle) - 1.0, s = std::sin(dAngle);
    COrientation4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m_d[i][j] = (i == j ? 1.0 : 0.0) + c * (a[i] * a[j] + u[i] * u[j]) + s * (a[i] * u[j] - u[i] * a[j]);
    return r;
}

COrientation4 CanonicalOrientation(const double c[4], const double* pN1, const double* pN2, bool bFar,
                                   const CMatrix5& mStart)
{
    // The model directions that the start shows up, to the right and
    // towards the back, and the axes: what stands in for a neighbour the
    // element lacks, and what completes the basis.
    const float(*o)[5] = mStart.m_fCell;
    double aCandidates[9][4] = {};
    int nCandidates = 0;
    auto add = [&](double x, double y, double z, double w) {
        double* p = aCandidates[nCandidates++];
        p[0] = x, p[1] = y, p[2] = z, p[3] = w;
    };
    if (pN1 != nullptr)
        add(pN1[0], pN1[1], pN1[2], pN1[3]);
    if (pN2 != nullptr)
        add(pN2[0], pN2[1], pN2[2], pN2[3]);
    add(-o[0][1], -o[1][1], -o[2][1], -o[3][1]);
    add(o[0][0], o[1][0], o[2][0], o[3][0]);
    add(o[0][2], o[1][2], o[2][2], o[3][2]);
    add(1, 0, 0, 0);
    add(0, 1, 0, 0);
    add(0, 0, 1, 0);
    add(0, 0, 0, 1);

    double b[4][4] = {{c[0], c[1], c[2], c[3]}};
    Orthonormalize(b[0], b, 0);
    int nBasis = 1;
    for (int i = 0; i < nCandidates && nBasis < 4; ++i) {
        double v[4] = {aCandidates[i][0], aCandidates[i][1], aCandidates[i][2], aCandidates[i][3]};
        if (Orthonormalize(v, b, nBasis)) {
            std::copy(v, v + 4, b[nBasis]);
            ++nBasis;
        }
    }
    // The last vector's sign is free: a rotation keeps the handedness.
    if (Determinant(b) < 0)
        for (double& d : b[3])
            d = -d;
    double t[4][4] = {
        {0, 0, 0, bFar ? -1.0 : 1.0},
        {0, -1, 0, 0},
        {1, 0, 0, 0},
        {0, 0, 1, 0},
    };
    if (Determinant(t) < 0)
        t[3][2] = -1.0;
    // b_k x O = t_k for every k: O = B^T T, B's rows being orthonormal.
    COrientation4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += b[k][i] * t[k][j];
            r.m_d[i][j] = d;
        }
    return r;
}

void ToMatrix(const COrientation4& o, CMatrix5* pMatrix)
{
    pMatrix->Identity(1.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pMatrix->m_fCell[r][c] = static_cast<float>(o.m_d[r][c]);
}

double CElementTurn::Ease(int nFrame, int nFrames)
{
    return (1.0 - std::cos(kPi * nFrame / nFrames)) / 2.0;
}

void CElementTurn::Start(const CMatrix5& mStart, const double c[4], const double* pN1, const double* pN2, bool bFar)
{
    m_start = FromMatrix(mStart);
    m_final = CanonicalOrientation(c, pN1, pN2, bFar, mStart);
    m_nFrame = 0;

    // Where the start shows the centre, and the axis it goes to.
    for (int j = 0; j < 4; ++j) {
        m_adFrom[j] = 0.0;
        for (int k = 0; k < 4; ++k)
            m_adFrom[j] += c[k] * m_start.m_d[k][j];
    }
    const double adAxis[4] = {0, 0, 0, bFar ? -1.0 : 1.0};
    m_dTurnAngle = 0.0;
    if (Orthonormalize(m_adFrom, nullptr, 0)) {
        const double dCos = std::max(-1.0, std::min(1.0, Dot(m_adFrom, adAxis)));
        m_dTurnAngle = std::acos(dCos);
        std::copy(adAxis, adAxis + 4, m_adTo);
        if (!Orthonormalize(m_adTo, reinterpret_cast<const double(*)[4]>(m_adFrom), 1)) {
            // The centre is on the axis's other side: any plane through
            // the axis will do; the one with the screen's up.
            const double adUp[4] = {0, -1, 0, 0}, adRight[4] = {1, 0, 0, 0};
            std::copy(adUp, adUp + 4, m_adTo);
            if (!Orthonormalize(m_adTo, reinterpret_cast<const double(*)[4]>(m_adFrom), 1))
                std::copy(adRight, adRight + 4, m_adTo);
            Orthonormalize(m_adTo, reinterpret_cast<const double(*)[4]>(m_adFrom), 1);
        }
        if (m_dTurnAngle < 1e-12)
            m_dTurnAngle = 0.0;
    }

    // The spin that takes the end of the turn to the final orientation: Q
    // with mid x Q = final, a rotation that fixes the axis, so one about a
    // 3-D axis.
    const COrientation4 mid =
        m_dTurnAngle > 0.0 ? Multiply(m_start, PlaneTurn(m_adFrom, m_adTo, m_dTurnAngle)) : m_start;
    COrientation4 midT;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            midT.m_d[i][j] = mid.m_d[j][i];
    const COrientation4 q = Multiply(midT, m_final);
    // The column form M = Q^T.
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = q.m_d[j][i];
    const double dCos = std::max(-1.0, std::min(1.0, (m[0][0] + m[1][1] + m[2][2] - 1.0) / 2.0));
    double a[3] = {m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]};
    const double dTwiceSin = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    m_dSpinAngle = 0.0;
    if (dTwiceSin > 1e-9) {
        m_dSpinAngle = std::atan2(dTwiceSin / 2.0, dCos);
        for (double& d : a)
            d /= dTwiceSin;
    } else if (dCos < 0.0) {
        // Half a turn: the axis is the column of (M + M^T) / 2 + I that is
        // longest, a a^T times two.
        int nBest = 0;
        for (int i = 1; i < 3; ++i)
            if (m[i][i] > m[nBest][nBest])
                nBest = i;
        for (int i = 0; i < 3; ++i)
            a[i] = (m[i][nBest] + m[nBest][i]) / 2.0 + (i == nBest ? 1.0 : 0.0);
        const double dLength = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        if (dLength > 1e-9) {
            for (double& d : a)
                d /= dLength;
            m_dSpinAngle = kPi;
        }
    }
    std::copy(a, a + 3, m_adSpinAxis);
}

bool CElementTurn::NextFrame(CMatrix5* pOrientation)
{
    if (!Running())
        return false;
    ++m_nFrame;
    if (m_nFrame >= kFrames) {
        ToMatrix(m_final, pOrientation);
    } else if (m_nFrame <= kTurnFrames) {
        const double dAngle = m_dTurnAngle * Ease(m_nFrame, kTurnFrames);
        ToMatrix(dAngle > 0.0 ? Multiply(m_start, PlaneTurn(m_adFrom, m_adTo, dAngle)) : m_start, pOrientation);
    } else {
        // Back from the final orientation by the spin still to come.
        const double dLeft = m_dSpinAngle * (1.0 - Ease(m_nFrame - kTurnFrames, kSpinFrames));
        ToMatrix(Multiply(m_final, Spin(m_adSpinAxis, -dLeft)), pOrientation);
    }
    return true;
}
