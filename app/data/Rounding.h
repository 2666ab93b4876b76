#pragma once
// Rounding rules the documents and printers rely on. Every rule works on exact decimals:
// a binary fraction never decides a cent.
#include "Decimal.h"

// Half away from zero, decided by the first dropped digit only: 0.1249 -> 0.12, 0.125 -> 0.13.
Money RoundHalfUp(int decimals, const Decimal& x);
// The same for a value that arrives as a binary number (a floating-point column, a scaled
// printer figure): it is read first as the decimal it stands for.
long double RoundHalfUp(int decimals, long double x);

// The rounding of the Bematech driver: modes 1..4 round the value scaled to `decimals`
// through RoundHalfUp; any other mode is plain half-away-from-zero to `decimals`.
long double RoundModo(int decimals, int mode, long double x);

// The money of one document line, as the header's totals, the grid and the printers see
// it: gross = CANTIDAD x PRECIO and net = gross x (100 - DESCUENTO) / 100, each rounded
// half up to 2 decimals.
struct LineAmount {
    Money gross;
    Money net;
    Money discount() const { return gross - net; }
};
LineAmount lineAmount(Money precio, Money cantidad, Money descuento);
