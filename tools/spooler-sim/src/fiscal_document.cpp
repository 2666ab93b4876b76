#include "fiscal_document.h"

std::string documentKindTitle(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Invoice: return "FACTURA";
    case DocumentKind::CreditNote: return "NOTA DE CREDITO";
    case DocumentKind::DebitNote: return "NOTA DE DEBITO";
  }
  return "DOCUMENTO";
}

std::int64_t ItemLine::amountCents() const {
  const std::int64_t amount = (quantityThousandths * priceCents + 500) / 1000;
  return isDiscount ? -amount : amount;
}
