/*
 * Formats scaled integers using integer arithmetic only. The magnitude is rescaled to the format's
 * decimals, rounded half up, and split into whole and fraction by a power of ten. Grouping and the
 * sign are added last.
 */
#include "ScaledNumber.h"

namespace {
ScaledSum power10(int n)
{
    ScaledSum p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

QString digitsOf(ScaledSum magnitude)
{
    if (magnitude == 0)
        return "0";
    QString digits;
    for (; magnitude > 0; magnitude /= 10)
        digits.prepend(QChar('0' + static_cast<int>(magnitude % 10)));
    return digits;
}

QString grouped(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Puts a comma before each group of three counted from the right: "1234567" gives
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}
}

int formatDecimals(const QString& format)
{
    const QString positive = format.section(';', 0, 0);
    const qsizetype point = positive.indexOf('.');
    // For "#,##0.00" the point is at 5 of 8 characters, giving 2 decimals.
    return point < 0 ? 0 : static_cast<int>(positive.size() - point - 1);
}

QString formatScaled(ScaledSum units, int scale, const QString& format)
{
    const int decimals = format.isEmpty() ? scale : formatDecimals(format);
    ScaledSum magnitude = units < 0 ? -units : units;
    if (decimals < scale) {
        const ScaledSum divisor = power10(scale - decimals);
        // Rounding the magnitude rounds half away from zero. For example, at scale 4 with two
        // decimals, 12345 gives (12345+50)/100 = 123, which is "1.23".
        magnitude = (magnitude + divisor / 2) / divisor;
    } else {
        magnitude *= power10(decimals - scale);
    }
    const ScaledSum unit = power10(decimals);
    const QString whole = digitsOf(magnitude / unit);
    QString text = format.contains(',') ? grouped(whole) : whole;
    if (decimals > 0)
        text += '.' + digitsOf(magnitude % unit).rightJustified(decimals, '0');
    // A negative that rounds to zero prints without a sign: -40 at scale 4 with two decimals gives
    // "0.00".
    return units < 0 && magnitude != 0 ? "-" + text : text;
}

double scaledToDouble(ScaledSum units, int scale)
{
    return static_cast<double>(static_cast<long double>(units) / static_cast<long double>(power10(scale)));
}
