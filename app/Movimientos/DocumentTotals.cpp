/*
 * Sums each line's net per tax rate, then adds one tax per rate rounded half up to cents, so
 * rounding happens once per rate instead of once per line; fitsTheHeader tests each total against
 * plus or minus kLargestDocumentAmount, bounds included.
 */
#include "DocumentTotals.h"

#include "Rounding.h"

#include <map>

bool DocumentTotals::fitsTheHeader() const
{
    for (const Money m : {subtotal, impuesto, total})
        if (m > kLargestDocumentAmount || m < -kLargestDocumentAmount)
            return false;
    return true;
}

DocumentTotals documentTotals(const QVector<TaxedLine>& lines)
{
    std::map<Decimal, Money> netByRate;
    for (const TaxedLine& line : lines)
        netByRate[line.rate] += lineAmount(line.precio, line.cantidad, line.descuento).net;
    DocumentTotals t;
    for (const auto& [rate, net] : netByRate) {
        t.subtotal += net;
        t.impuesto += RoundHalfUp(2, (rate * net).shifted(2));
    }
    t.total = t.subtotal + t.impuesto;
    return t;
}
