/*
 * Turns values read from other programs into the forms a document stores. Text numbers are checked
 * and rounded once by their own digits, tax rates are mapped to ARANCEL codes, and seller names
 * are mapped to VENDEDOR rows, adding any that are missing. Text-only lines, customer names and
 * references are shaped according to the interface kind. readTaxRates builds the list that
 * findTaxCode and taxCodeForRate search. sellerId is the only function here that writes to the
 * database.
 */
#include "ConversionRules.h"

#include "Database.h"
#include "Rounding.h"
#include "TdmGeneral.h"

#include <QRegularExpression>
#include <cmath>

// Example: "2.345" with 2 decimals keeps "2.34", and the first dropped digit 5 adds one unit of
// the last kept decimal, giving 2.35.
std::optional<Money> parseSourceNumber(const QString& input, int decimals)
{
    Q_ASSERT(decimals >= 0 && decimals <= Money::kScale);
    // Accepts "5.", ".5" and "+3"; rejects "1,5", "1e3" and an empty text.
    static const QRegularExpression form("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$");
    const QString text = input.trimmed();
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString kept = text;
    int firstDropped = 0;
    const qsizetype point = text.indexOf('.');
    if (point >= 0 && text.size() - point - 1 > decimals) {
        kept = text.left(point + 1 + decimals);
        firstDropped = text[point + 1 + decimals].digitValue();
    }
    const std::optional<Money> value = Money::parse(kept);
    // Far beyond any amount a document holds, and small enough to add up safely.
    constexpr std::int64_t kLimit = 1'000'000'000'000 * Money::kUnit;
    // The limit is tested on the kept digits, before any rounding up.
    if (!value || value->units() >= kLimit || value->units() <= -kLimit)
        return std::nullopt;
    if (firstDropped < 5)
        return value;
    // 10 to the power (kScale - decimals) Money units make one unit of the last kept decimal.
    std::int64_t lastKeptUnit = 1;
    for (int d = decimals; d < Money::kScale; ++d)
        lastKeptUnit *= 10;
    // The sign comes from the text, because the kept value can be zero: "-0.005" with 2 decimals
    // keeps "-0.00" and becomes -0.01.
    return *value + Money::fromUnits(text.startsWith('-') ? -lastKeptUnit : lastKeptUnit);
}

std::optional<qint64> parseWholeNumber(const QString& input)
{
    static const QRegularExpression form("^[+-]?[0-9]+$");
    const QString text = input.trimmed();
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

Money roundedTo(int decimals, Money value) { return Money::fromLongDouble(RoundHalfUp(decimals, value.toLongDouble())); }

int priceDecimals(bool tresDecimales) { return tresDecimales ? 3 : 2; }

// Integer division truncates towards zero, so -2.75 gives -2.
Money wholePart(Money value) { return Money::fromUnits(value.units() / Money::kUnit * Money::kUnit); }

QVector<TaxRate> readTaxRates(const Database& db)
{
    QVector<TaxRate> rates;
    QSqlQuery q = db.exec("SELECT IDARANCEL, VALOR FROM ARANCEL ORDER BY IDARANCEL");
    while (Database::next(q))
        rates.append({q.value(0).toInt(), q.value(1).toDouble()});
    return rates;
}

// The rate 12.5 looks for 12 and takes the first row in list order whose VALOR truncates to 12,
// such as 12.0 or 12.99.
std::optional<int> findTaxCode(const QVector<TaxRate>& rates, Money rate)
{
    const qint64 whole = rate.units() / Money::kUnit;
    for (const TaxRate& r : rates)
        if (static_cast<qint64>(std::trunc(r.valor)) == whole)
            return r.idArancel;
    return std::nullopt;
}

int taxCodeForRate(const QVector<TaxRate>& rates, Money rate) { return findTaxCode(rates, rate).value_or(2); }

Money absoluteValue(Money value) { return value < Money() ? -value : value; }

int sellerId(TdmGeneral& dm, const SellerName& seller)
{
    const bool unassigned = seller.name == "No Asignado";
    // An empty name is looked up like any other unless emptyMeansNone; "No Asignado" with
    // recordUnassigned is still looked up or added, but gives 0.
    if ((unassigned && !seller.recordUnassigned) || (seller.name.isEmpty() && seller.emptyMeansNone))
        return 0;
    Dataset& vendedor = *dm.tbVendedor;
    // Looked up as it will be stored, so a long name is found again next time.
    const QString name = seller.name.left(vendedor.info().column("NOMBRE").length);
    // When several rows share a name, the lowest IDVENDEDOR wins.
    QSqlQuery q = dm.DbPrincipal.exec("SELECT FIRST 1 IDVENDEDOR FROM VENDEDOR WHERE NOMBRE = ? ORDER BY IDVENDEDOR",
                                      {name});
    if (Database::next(q))
        return unassigned ? 0 : q.value(0).toInt();
    vendedor.append();
    vendedor.setValue("NOMBRE", name);
    vendedor.post();
    return unassigned ? 0 : static_cast<int>(vendedor.integer("IDVENDEDOR"));
}

bool amountRoundsToZero(Money precio, Money cantidad)
{
    // Below half a cent, in units squared; exact even where the product would overflow.
    const __int128 product = static_cast<__int128>(precio.units()) * cantidad.units();
    // Half a cent is kUnit squared divided by 200. For example, price 0.01 times quantity 0.4 is
    // 0.004, which is true here; times 0.5 it is 0.005, which is false.
    const __int128 halfCent = static_cast<__int128>(Money::kUnit) * Money::kUnit / 200;
    return product < halfCent && product > -halfCent;
}

QString reduceBlankRuns(const QString& text)
{
    // Only runs of spaces are reduced; tabs are left as they are.
    static const QRegularExpression runs(" {2,}");
    return QString(text).replace(runs, " ");
}

// For example, an 80-character text with width 38 gives pieces of 38, 38 and 4 characters.
QStringList splitText(const QString& text, int width)
{
    QStringList parts;
    for (qsizetype at = 0; at < text.size(); at += width)
        parts << text.mid(at, width);
    return parts;
}

QVector<ImportedLine> textOnlyLines(int tipoInterfaz, const QString& codigo, const QString& text)
{
    static const QList<int> keepCode = {3, 6, 8, 9, 12};
    static const QList<int> cutTo38 = {7, 10, 11};
    const QString code = keepCode.contains(tipoInterfaz) ? codigo : QString();
    // In the cut kinds an empty text gives no line; in the other kinds it gives one empty line.
    // Each piece gets tax code 0.
    const QStringList pieces = cutTo38.contains(tipoInterfaz) ? splitText(text, 38) : QStringList{text};
    QVector<ImportedLine> lines;
    for (const QString& piece : pieces) {
        ImportedLine line;
        line.codigo = code;
        line.descripcion = piece;
        line.idArancel = 0;
        lines << line;
    }
    return lines;
}

QString cleanCustomerName(int tipoInterfaz, const QString& name)
{
    QString clean = name;
    if (tipoInterfaz == 4 || tipoInterfaz == 6 || tipoInterfaz == 12)
        clean.replace("``", "\"");
    if (tipoInterfaz == 5)
        clean.replace("''", "\"");
    // Pairs are turned into quotes before apostrophes are removed: with kind 5, O''Brien becomes
    // O"Brien and then OBrien.
    clean.remove('\'');
    if (tipoInterfaz == 5)
        clean.remove('"');
    return clean;
}

ReferenceParts splitReference(const QString& reference)
{
    const qsizetype blank = reference.indexOf(' ');
    if (blank < 0)
        return {reference, reference};
    // Only the first blank splits: "A B C" gives "A" and "B C".
    return {reference.left(blank), reference.mid(blank + 1, 100)};
}
