#pragma once

#include <climits>
#include <cmath>

// Turns a floating value into an integer the way the pipeline needs:
// truncation toward zero, with values beyond the int range saturated and
// NaN giving 0, where a plain conversion would be undefined behaviour.
inline int TruncateToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 2147483648.0)
        return INT_MAX;
    if (d <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(d);
}
