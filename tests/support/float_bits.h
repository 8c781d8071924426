#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The bit pattern of a float, so that tests can assert exact values
// (including the sign of zero) and print them readably.
inline uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Length of a 4-vector of floats, in double.
inline double Length4(const float p[4])
{
    return std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2] + double(p[3]) * p[3]);
}
