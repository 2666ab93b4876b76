#pragma once

// The document the printer has open: its header, items, closing and payments, and the
// totals computed from them in cents.

#include <map>
#include <string>
#include <vector>

namespace fiscal::bematech {

enum class DocumentKind { Invoice, CreditNote };

// Tax rate in hundredths of a percent, by aliquota.
using TaxRates = std::map<std::string, long long>;

// Texts are kept as received (Windows-1252).
struct DocumentHeader {
    std::string ruc;
    std::string name;
    std::string address;
    std::string referenceNumber;  // credit notes only
    std::string referenceDate;    // credit notes only, "DD/MM/YY"
};

struct SaleItem {
    std::string code;
    std::string description;
    std::string extendedDescription;
    std::string aliquota;
    long long quantityThousandths = 0;
    long long unitPrice = 0;  // with priceDecimals implied decimals
    int priceDecimals = 2;
    long long grossCents = 0;
    long long discountCents = 0;

    long long netCents() const { return grossCents - discountCents; }
};

struct Payment {
    std::string formName;
    long long amountCents = 0;
};

struct AliquotaTotal {
    std::string aliquota;
    long long rateHundredths = 0;
    long long baseCents = 0;
    long long taxCents = 0;
};

struct DocumentTotals {
    std::vector<AliquotaTotal> byAliquota;
    long long subtotalCents = 0;    // items after their discounts, plus taxes
    long long adjustmentCents = 0;  // closing surcharge (above zero) or discount (below)
    long long totalCents = 0;
};

class FiscalDocument {
public:
    FiscalDocument(DocumentKind kind, int number, DocumentHeader header, TaxRates rates);

    DocumentKind kind() const { return kind_; }
    int number() const { return number_; }
    const DocumentHeader& header() const { return header_; }
    const std::vector<SaleItem>& items() const { return items_; }
    bool closing() const { return closing_; }

    void addItem(SaleItem item) { items_.push_back(std::move(item)); }
    void startClosing(long long adjustmentCents);
    void addPayment(Payment payment);

    // Tax per aliquota is the rate applied to the sum of that aliquota's items, rounded
    // half away from zero to the cent.
    DocumentTotals totals() const;
    long long paidCents() const;
    bool paymentsCoverTotal() const { return paidCents() >= totals().totalCents; }

private:
    DocumentKind kind_;
    int number_;
    DocumentHeader header_;
    TaxRates rates_;
    std::vector<SaleItem> items_;
    bool closing_ = false;
    long long adjustmentCents_ = 0;
    std::vector<Payment> payments_;
};

}  // namespace fiscal::bematech
