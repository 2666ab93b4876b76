#include "Rounding.h"

#include <cmath>

namespace {
long double powerOfTen(int exponent)
{
    long double f = 1.0L;
    for (int i = 0; i < exponent; ++i)
        f *= 10.0L;
    for (int i = 0; i > exponent; --i)
        f /= 10.0L;
    return f;
}
}

long double RoundHalfUp(int decimals, long double x)
{
    const bool negative = x < 0;
    const long double f = powerOfTen(decimals);
    const long double y = std::fabs(x) * f;
    const long double integral = std::trunc(y);
    const long double firstDropped = std::trunc((y - integral) * 10.0L);
    const long double r = firstDropped >= 5 ? std::trunc(y + 1.0L) : integral;
    const long double result = r / f;
    return negative ? -result : result;
}

long double RoundModo(int decimals, int mode, long double x)
{
    const long double f = powerOfTen(decimals);
    if (mode >= 1 && mode <= 4) {
        const long double n = std::nearbyint(x * f * 10000.0L);
        return RoundHalfUp(0, n / 10000.0L) / f;
    }
    const long double step = powerOfTen(-decimals);
    if (x >= 0)
        return std::trunc(x / step + 0.5L) * step;
    return std::trunc(x / step - 0.5L) * step;
}
