#pragma once
// What a fiscal printer can print of a document's lines. Each driver checks the lines
// against its printer's limits before it sends anything, so a line the printer would
// print wrongly, or refuse half-way, stops the document with a message naming the line.
#include "PrintJob.h"

struct PrinterLineLimits {
    int priceDecimals = 2;   // decimals of the unit price the printer takes
    Money largestQuantity;   // the widest quantity its field holds
    Money largestDiscount;   // percent, inclusive
    int lowestArancel = 1;   // the tax rate identifiers it has a rate for
    int highestArancel = 4;
    // A line with a quantity or a price of zero is still sold as an item (HKA); otherwise
    // such a line prints as text or not at all.
    bool zeroAmountItems = false;
    // An item without a description is refused ("Debe colocar descripcion de ITEM").
    bool itemNeedsDescription = false;
};

// Empty when every line can be printed; otherwise the refusal for the first line that cannot.
QString unprintableLine(const QVector<PrintLine>& lines, const PrinterLineLimits& limits);
