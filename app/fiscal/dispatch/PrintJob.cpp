#include "PrintJob.h"

#include "Rounding.h"

Money descTotal(Money cantidad, Money precio, Money descuento)
{
    const long double gross = RoundHalfUp(2, cantidad.toLongDouble() * precio.toLongDouble());
    const long double net = RoundHalfUp(2, gross * (100.0L - descuento.toLongDouble()) / 100.0L);
    return Money::fromLongDouble(gross) - Money::fromLongDouble(net);
}
