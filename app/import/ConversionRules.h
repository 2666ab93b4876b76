#pragma once
// The rules every importer applies to source values: numbers as other programs write
// them, rounding, the tax rate to tax code, the seller, text-only lines, the customer
// name, the reference with a series, and the payment form codes.
#include "ImportedDocument.h"
#include "Money.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Database;
class TdmGeneral;

// FORMAPAGO rows the importers assign; a new database has them.
namespace FormaPago {
inline constexpr int Efectivo = 1;
inline constexpr int Tarjeta = 2;
inline constexpr int Cheque = 7;
inline constexpr int Credito = 10;
}

// An optional sign, digits and an optional '.' with decimals, blanks around allowed.
// Kept to `decimals` (0 to 4), rounded half away from zero by the first dropped digit of
// the text itself, so a value is rounded once to the decimals it is stored with.
// Nothing when the text is no such number or is a trillion or more.
std::optional<Money> parseSourceNumber(const QString& text, int decimals = Money::kScale);
// An optional sign and digits only.
std::optional<qint64> parseWholeNumber(const QString& text);

// RoundHalfUp to `decimals`.
Money roundedTo(int decimals, Money value);
// Prices keep 3 decimals with FLAGTRESDECIMALES, else 2.
int priceDecimals(bool tresDecimales);
// The decimals a document line keeps of its quantity (CANTIDAD) and discount (DESCUENTO).
inline constexpr int kQuantityDecimals = 3;
inline constexpr int kDiscountDecimals = 2;
// The whole part, towards zero: 2.75 gives 2.
Money wholePart(Money value);

// One ARANCEL row as the tax rule reads it.
struct TaxRate {
    int idArancel = 0;
    double valor = 0;
};
// ARANCEL in key order.
QVector<TaxRate> readTaxRates(const Database& db);
// The rate truncated to a whole number picks the first row whose VALOR, truncated,
// is the same; without one the code is 2.
int taxCodeForRate(const QVector<TaxRate>& rates, Money rate);
// The same look-up, nothing when no row has that rate.
std::optional<int> findTaxCode(const QVector<TaxRate>& rates, Money rate);

// "No Asignado" (and an empty name when it means none) is seller 0; any other name
// is looked up by NOMBRE and added to VENDEDOR when missing.
int sellerId(TdmGeneral& dm, const SellerName& seller);

// PRECIO x CANTIDAD rounded to 2 decimals is 0: the source line is a text-only line.
bool amountRoundsToZero(Money precio, Money cantidad);

// A quantity given with a sign is taken as its size.
Money absoluteValue(Money value);

// Every run of blanks made one blank.
QString reduceBlankRuns(const QString& text);

// A source line without quantity or price: a text-only line. Some kinds keep the
// source code on it, some cut the text into lines of 38 characters.
QVector<ImportedLine> textOnlyLines(int tipoInterfaz, const QString& codigo, const QString& text);
// The text in pieces of at most `width` characters; nothing for an empty text.
QStringList splitText(const QString& text, int width);

// Apostrophes removed; some kinds first turn paired quote characters into one double
// quote, the spreadsheets drop double quotes as well.
QString cleanCustomerName(int tipoInterfaz, const QString& name);

// "A-12 000345": the text before the first blank and the text after it (at most 100
// characters); without a blank, the whole text is both.
struct ReferenceParts {
    QString beforeBlank;
    QString afterBlank;
};
ReferenceParts splitReference(const QString& reference);
