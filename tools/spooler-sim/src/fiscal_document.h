#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calendar.h"

// The kind digit of the opening and reprint records; each kind has its own number series.
enum class DocumentKind { Invoice = 0, CreditNote = 1, DebitNote = 2 };
inline constexpr int kDocumentKindCount = 3;

std::string documentKindTitle(DocumentKind kind);  // "FACTURA", "NOTA DE CREDITO", ...

struct InvoiceReference {  // what a credit or debit note corrects
  std::string number;
  CalendarDate date;
  std::string registrationNumber;
};

struct DocumentHeader {
  DocumentKind kind = DocumentKind::Invoice;
  std::string customerName;
  std::string identification;
  std::string checkDigits;
  std::optional<InvoiceReference> reference;
};

// The printer's tax rates by tax code, in hundredths of a percent: exempt, 7 %, 10 %, 15 %.
inline constexpr std::array<std::int64_t, 4> kTaxRates = {0, 700, 1000, 1500};
inline constexpr int kTaxCodeCount = static_cast<int>(kTaxRates.size());

struct ItemLine {
  bool isDiscount = false;
  std::string description;
  std::string code;
  std::int64_t quantityThousandths = 0;
  std::int64_t priceCents = 0;
  int taxCode = 0;  // 0 .. kTaxCodeCount - 1

  // quantity/1000 x price/100 to the cent, half up; negative for a discount.
  std::int64_t amountCents() const;
};

struct TextLine {
  std::string text;
  bool endsWithDash = false;
};

struct SubtotalLine {};

struct PaymentLine {
  std::string code;
  std::string term;
  std::int64_t amountCents = 0;
};

using DocumentLine = std::variant<ItemLine, TextLine, SubtotalLine, PaymentLine>;

struct FiscalDocument {
  DocumentHeader header;
  std::vector<DocumentLine> lines;  // in the order of the request
  std::int64_t subtotalCents = 0;   // sum of the item amounts
  std::array<std::int64_t, kTaxRates.size()> taxableCents{};  // the same sum, by tax code

  // The tax of each code is its rate on that code's sum, to the cent, half away from zero.
  std::int64_t taxCents() const;
  std::int64_t totalCents() const { return subtotalCents + taxCents(); }
};
