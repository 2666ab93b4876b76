#pragma once
// Exact numbers of a report: integers counting units of 10^-scale, shown in the
// "#,##0.00" style of the grids, rounded half away from zero.
#include <QString>

using ScaledSum = __int128;

// `units` at `scale` shown with `format` ("#,##0.00", "#,##0.000", "0.00"; empty = all
// the decimals of the scale, no grouping).
QString formatScaled(ScaledSum units, int scale, const QString& format);

// The decimals a number format shows ("#,##0.00" -> 2).
int formatDecimals(const QString& format);

// The value as a double, for a spreadsheet cell.
double scaledToDouble(ScaledSum units, int scale);
