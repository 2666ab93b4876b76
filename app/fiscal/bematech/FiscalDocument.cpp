/*
 * Holds the open document and computes its totals on demand. Items and payments are appended in
 * call order, and startClosing records the closing adjustment. totals groups item net amounts by
 * aliquota, taxes each group once and then adds the adjustment.
 */
#include "FiscalDocument.h"

#include "FixedWidthNumbers.h"

namespace fiscal::bematech {

FiscalDocument::FiscalDocument(DocumentKind kind, int number, DocumentHeader header, TaxRates rates)
    : kind_(kind), number_(number), header_(std::move(header)), rates_(std::move(rates)) {}

void FiscalDocument::startClosing(long long adjustmentCents) {
    closing_ = true;
    adjustmentCents_ = adjustmentCents;
}

void FiscalDocument::addPayment(Payment payment) { payments_.push_back(std::move(payment)); }

DocumentTotals FiscalDocument::totals() const {
    std::map<std::string, long long> baseByAliquota;
    for (const SaleItem& item : items_) baseByAliquota[item.aliquota] += item.netCents();

    DocumentTotals totals;
    for (const auto& [aliquota, base] : baseByAliquota) {
        // at() throws for an aliquota missing from rates_; parseSaleItem refuses such items.
        const long long rate = rates_.at(aliquota);
        // Example: a base of 10000 cents at 1200 (12.00%) gives 10000*1200/10000 = 1200 cents of
        // tax.
        const long long tax = divideRounded(base * rate, 10000);
        totals.byAliquota.push_back({aliquota, rate, base, tax});
        totals.subtotalCents += base + tax;
    }
    totals.adjustmentCents = adjustmentCents_;
    totals.totalCents = totals.subtotalCents + adjustmentCents_;
    return totals;
}

long long FiscalDocument::paidCents() const {
    long long paid = 0;
    for (const Payment& payment : payments_) paid += payment.amountCents;
    return paid;
}

}  // namespace fiscal::bematech
