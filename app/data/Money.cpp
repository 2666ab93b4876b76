/*
 * Converts Money to and from text and long double. Parsing builds the integer count of
 * ten-thousandths digit by digit and refuses anything that would lose a digit or overflow.
 * toString rounds to the requested number of decimals, and toShortString and format both rework
 * its output.
 */
#include "Money.h"

#include "Decimal.h"

#include <cmath>
#include <limits>

Money Money::fromLongDouble(long double value)
{
    return Decimal::fromBinary(value).toMoney();
}

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    // Only one leading sign is taken; a second sign later fails the digit test.
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++pos;
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool seenDigit = false;
    bool inFraction = false;
    // This is the largest whole part whose units, plus four fraction digits, still fit in 64 bits.
    // Checking after each digit also keeps the next `whole * 10` from overflowing.
    constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / kUnit - 1;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        // Either '.' or ',' is the decimal separator, so "1234,5" and "1234.5" are read alike; a
        // second separator of either kind fails.
        if (c == '.' || c == ',') {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, so the ASCII bound keeps only '0' to '9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        const int digit = c.unicode() - '0';
        seenDigit = true;
        if (!inFraction) {
            whole = whole * 10 + digit;
            if (whole > kMaxWhole)
                return std::nullopt;
        } else if (fractionDigits < kScale) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (digit != 0) {
            return std::nullopt;
        }
    }
    // Text with no digit at all, such as "-" or ",", gives nothing.
    if (!seenDigit)
        return std::nullopt;
    // The fraction is scaled to four digits: "1234,5" has fraction 5 after one digit, which
    // becomes 5000, so units = 1234 * 10000 + 5000 = 12345000.
    for (; fractionDigits < kScale; ++fractionDigits)
        fraction *= 10;
    const std::int64_t units = whole * kUnit + fraction;
    return fromUnits(negative ? -units : units);
}

QString Money::toString(int decimals) const
{
    // The divisor is 10^(4 - decimals). For example, with decimals = 2 and units 12345, divisor =
    // 100 and magnitude = (12345 + 50) / 100 = 123, which prints as "1.23".
    std::int64_t divisor = 1;
    for (int i = decimals; i < kScale; ++i)
        divisor *= 10;
    // Rounds half away from zero when fewer decimals are asked for.
    std::int64_t magnitude = units_ < 0 ? -units_ : units_;
    magnitude = (magnitude + divisor / 2) / divisor;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString result = QString::number(magnitude / unit);
    if (decimals > 0)
        result += '.' + QString::number(magnitude % unit).rightJustified(decimals, '0');
    // The sign is tested on the rounded magnitude, so units -1 at two decimals prints "0.00" and
    // not "-0.00".
    return (units_ < 0 && magnitude != 0 ? "-" : "") + result;
}

QString Money::toShortString() const
{
    QString text = toString();
    // toString() always has four decimals and a point, so the loop never strips whole-part zeros:
    // "10.0000" becomes "10." and then "10".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QString Money::format(int decimals) const
{
    const QString plain = toString(decimals);
    const bool negative = plain.startsWith('-');
    const qsizetype point = plain.indexOf('.');
    // The sign is taken off before grouping so that no comma lands directly after the minus.
    QString whole = plain.mid(negative ? 1 : 0, (point < 0 ? plain.size() : point) - (negative ? 1 : 0));
    // Commas go in every three digits counted from the right: "1234567" becomes "1,234,567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, ',');
    return (negative ? "-" : "") + whole + (point < 0 ? QString() : plain.mid(point));
}
