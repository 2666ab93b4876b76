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

namespace {

// rate (hundredths of a percent) of `cents`, to the cent; whole ten-thousandths are taken
// apart so that the product stays within 64 bits.
std::int64_t taxOf(std::int64_t cents, std::int64_t rate) {
  const std::int64_t rest = cents % 10000 * rate;
  return cents / 10000 * rate + (rest >= 0 ? rest + 5000 : rest - 5000) / 10000;
}

}  // namespace

std::int64_t FiscalDocument::taxCents() const {
  std::int64_t tax = 0;
  for (std::size_t code = 0; code < kTaxRates.size(); ++code) tax += taxOf(taxableCents[code], kTaxRates[code]);
  return tax;
}
