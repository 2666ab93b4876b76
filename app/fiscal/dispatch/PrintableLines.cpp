/*
 * Checks a document's lines against one printer's limits and names the first line that fails.
 * problemOf tests the signs of quantity, price and discount first, then lets non-item lines
 * through, then tests the tax rate, the price decimals, the largest quantity and the largest
 * discount, in that order. unprintableLine walks the lines in order and stops at the first
 * refusal. It also refuses an item with a blank description when the limits ask for one.
 */
#include "PrintableLines.h"

#include "Rounding.h"
#include "TextHelpers.h"

namespace {
// A price with the decimals it has, never fewer than two: "1.235", "12.50".
QString priceText(Money price)
{
    // Example: "12.5" has one digit after the point, so it is rewritten as toString(2) "12.50". A
    // value with no point at all also takes the two-decimal form.
    const QString shortest = price.toShortString();
    const qsizetype point = shortest.indexOf('.');
    return point < 0 || shortest.size() - point - 1 < 2 ? price.toString(2) : shortest;
}

bool isItem(const PrintLine& line, const PrinterLineLimits& limits)
{
    // With zeroAmountItems, quantity 0 at price 5 is still an item; without it, both values must
    // be non-zero.
    if (limits.zeroAmountItems)
        return !line.CANTIDAD.isZero() || !line.PRECIO.isZero();
    return !line.CANTIDAD.isZero() && !line.PRECIO.isZero();
}

// Why the line cannot be printed; empty when it can.
QString problemOf(const PrintLine& line, const PrinterLineLimits& limits)
{
    // The sign checks run before isItem, so a line that would not print as an item is still
    // refused when it carries a negative value.
    if (line.CANTIDAD < Money())
        return QString("la cantidad %1 es negativa (una devolucion se emite como nota de credito)")
            .arg(line.CANTIDAD.toString(3));
    if (line.PRECIO < Money())
        return QString("el precio %1 es negativo").arg(priceText(line.PRECIO));
    if (line.DESCUENTO < Money())
        return QString("el descuento %1 % es negativo").arg(line.DESCUENTO.toString(2));
    // A line that is not an item skips every printer limit below.
    if (!isItem(line, limits))
        return {};
    if (line.ARANCEL < limits.lowestArancel || line.ARANCEL > limits.highestArancel)
        return QString("el impuesto %1 no existe en la impresora fiscal (use los impuestos 1 a 4)").arg(line.ARANCEL);
    // The price must already be rounded at the printer's decimals: with priceDecimals 2, 1.235
    // rounds to 1.24, differs, and is refused.
    if (RoundHalfUp(limits.priceDecimals, line.PRECIO) != line.PRECIO)
        return QString("el precio %1 tiene mas de %2 decimales, los que imprime la impresora fiscal")
            .arg(priceText(line.PRECIO))
            .arg(limits.priceDecimals);
    // Both limits are inclusive: a value equal to largestQuantity or largestDiscount passes.
    if (line.CANTIDAD > limits.largestQuantity)
        return QString("la cantidad %1 pasa de %2, la mayor que imprime la impresora fiscal")
            .arg(line.CANTIDAD.toString(3), limits.largestQuantity.toString(3));
    if (line.DESCUENTO > limits.largestDiscount)
        return QString("el descuento %1 % pasa de %2 %, el mayor que admite la impresora fiscal")
            .arg(line.DESCUENTO.toString(2), limits.largestDiscount.toString(2));
    return {};
}
}

QString unprintableLine(const QVector<PrintLine>& lines, const PrinterLineLimits& limits)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PrintLine& line = lines[i];
        const QString problem = problemOf(line, limits);
        if (problem.isEmpty()) {
            // The description is checked only when problemOf passed the line, after quotes and
            // commas are removed and the text is trimmed; this message does not name the line.
            if (limits.itemNeedsDescription && isItem(line, limits) &&
                Trim(QuitarComillasComas(line.DESCRIPCION)).isEmpty())
                return "Debe colocar descripcion de ITEM";
            continue;
        }
        // The line is named by its trimmed code, or by the first 30 characters of its trimmed
        // description when the code is blank.
        const QString name = Trim(line.CODIGO).isEmpty() ? Trim(line.DESCRIPCION).left(30) : Trim(line.CODIGO);
        // The line number is one-based for the user: index 0 is reported as "La linea 1".
        return QString("La linea %1 (%2) no se puede imprimir: %3. Corrijala y guarde de nuevo.")
            .arg(i + 1)
            .arg(name, problem);
    }
    return {};
}
