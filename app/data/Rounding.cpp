#include "Rounding.h"

#include <cmath>

Money RoundHalfUp(int decimals, const Decimal& x)
{
    return x.rounded(decimals).toMoney();
}

long double RoundHalfUp(int decimals, long double x)
{
    return Decimal::fromBinary(x).rounded(decimals).toLongDouble();
}

long double RoundModo(int decimals, int mode, long double x)
{
    if (mode >= 1 && mode <= 4) {
        // The value in ten-thousandths of its last decimal, to the nearest (ties to even),
        // then half up to whole units of that decimal.
        const long double n = std::nearbyint(x * std::pow(10.0L, decimals + 4));
        return Decimal::fromUnits(static_cast<__int128>(n), 4).rounded(0).shifted(decimals).toLongDouble();
    }
    return Decimal::fromBinary(x).rounded(decimals).toLongDouble();
}

LineAmount lineAmount(Money precio, Money cantidad, Money descuento)
{
    const Money gross = RoundHalfUp(2, Decimal(precio) * cantidad);
    const Decimal rest = Decimal(Money::fromInt(100)) - descuento;
    return {gross, RoundHalfUp(2, (Decimal(gross) * rest).shifted(2))};
}
