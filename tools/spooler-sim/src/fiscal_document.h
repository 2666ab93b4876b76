#pragma once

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

struct ItemLine {
  bool isDiscount = false;
  std::string description;
  std::string code;
  std::int64_t quantityThousandths = 0;
  std::int64_t priceCents = 0;
  int taxCode = 0;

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
};
