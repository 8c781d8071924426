#pragma once

#include <climits>
#include <cmath>

// Turns a floating value into an integer the way the pipeline needs:
// truncation toward zero, with values beyond the int range saturated and
// NaN giving 0, where a plain conversion would be undefined behaviour.
inline int TruncateToInt(double d)
{
    // One comparison for the values that fit, which are nearly all of them
    // and which it is false for when d is NaN.
    if (std::fabs(d) < 2147483648.0)
        return static_cast<int>(d);
    if (std::isnan(d))
        return 0;
    if (d >= 2147483648.0)
        return INT_MAX;
    if (d <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(d);
}
