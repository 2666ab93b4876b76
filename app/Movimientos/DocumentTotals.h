#pragma once
// The header's totals from its lines, exactly: each line's net amount, summed per tax
// rate, the tax of each rate rounded half up to cents.
#include "Decimal.h"
#include "Money.h"

#include <QVector>

struct TaxedLine {
    Money precio;
    Money cantidad;
    Money descuento;
    Decimal rate;  // percent, as ARANCEL.VALOR stores it
};

struct DocumentTotals {
    Money subtotal;
    Money impuesto;
    Money total;
    // Every total within what the header's NUMERIC(9,2) columns hold.
    bool fitsTheHeader() const;
};

inline constexpr Money kLargestDocumentAmount = Money::fromUnits(99999999900LL);  // 9,999,999.99

DocumentTotals documentTotals(const QVector<TaxedLine>& lines);
