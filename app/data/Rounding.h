#pragma once
// Rounding rules the documents and printers rely on. Extended precision on purpose.

// Half away from zero, decided by the first dropped digit only: 0.1249 -> 0.12, 0.125 -> 0.13.
long double RoundHalfUp(int decimals, long double x);

// The rounding of the Bematech driver: modes 1..4 round the value scaled to `decimals`
// through RoundHalfUp; any other mode is plain half-away-from-zero to `decimals`.
long double RoundModo(int decimals, int mode, long double x);
