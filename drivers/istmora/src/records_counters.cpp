// The fiscal counters record: 282 bytes in the answer, 472 binary, 749 text.
// Labels are the ones the diagnostic dump prints.
#include "records_fields.h"

namespace istmora::records {
namespace {

using namespace rows;

constexpr const char* kPaymentCounts[10] = {
    "NumPagosEfectivo", "NumPagosTDebito", "NumPagosTCredito",     "NumPagosCheque",  "NumPagosClubes",
    "NumPagosBonos",    "NumPagosCertificados", "NumPagosNotasCR", "NumPagosOtros2", "NumPagosOtros3"};
constexpr const char* kInvoiceCalc[4] = {"Total 7% facturaCalc", "Total 10% facturaCalc",
                                         "Total 15% facturaCalc", "Total X% facturaCalc"};
constexpr const char* kDebitCalc[4] = {"Total 7% notas DBCalc", "Total 10% notas DBCalc",
                                       "Total 15% notas DBCalc", "Total X% notas DBCalc"};
constexpr const char* kCreditCalc[4] = {"Total 7% notas CRCalc", "Total 10% notas CRCalc",
                                        "Total 15% notas CRCalc", "Total X% notas CRCalc"};

constexpr auto kFields = [] {
  std::array<Field, 69> f{};
  int i = 0;
  f[i++] = time(0, 0, 0, "Fecha Hora ultimo Z");
  f[i++] = count(4, 4, 17, "Numero ultimo Z");
  f[i++] = count(8, 8, 25, "Numero Factura Inicial");
  f[i++] = count(12, 12, 33, "Numero Factura Final");
  f[i++] = shortCount(16, 16, 41, "Numero Facturas anuladas");
  f[i++] = count(18, 20, 49);
  f[i++] = amount(22, 24, 57, "Total Descuento Factura");
  f[i++] = amount(27, 32, 69, "Total ventas factura");
  f[i++] = amount(32, 40, 81, "Total exento factura");
  f[i++] = amount(37, 48, 93, "Total 7% factura");
  f[i++] = amount(42, 56, 105, "Total 10% factura");
  f[i++] = amount(47, 64, 117, "Total 15% factura");
  f[i++] = amount(52, 72, 129, "Total X% factura");
  f[i++] = amount(61, 80, 141, "Total notas debito");
  f[i++] = amount(66, 88, 153, "Total exento notas DB");
  f[i++] = amount(71, 96, 165, "Total 7% notas DB");
  f[i++] = amount(76, 104, 177, "Total 10% notas DB");
  f[i++] = amount(81, 112, 189, "Total 15% notas DB");
  f[i++] = amount(86, 120, 201, "Total X% notas DB");
  f[i++] = sum({96, 104, 112, 120}, 128, 213, "Total ISC notas DB");
  f[i++] = sum({48, 56, 64, 72}, 136, 225, "Total ISC factura");
  f[i++] = amount(95, 144, 237, "Total Notas Credito");
  f[i++] = amount(100, 152, 249, "Total exento notas credito");
  f[i++] = amount(105, 160, 261, "Total 7% notas CR");
  f[i++] = amount(110, 168, 273, "Total 10% notas CR");
  f[i++] = amount(115, 176, 285, "Total 15% notas CR");
  f[i++] = amount(120, 184, 297, "Total X% notas CR");
  f[i++] = sum({160, 168, 176, 184}, 192, 309, "Total ISC% notas CR");
  f[i++] = amount(125, 200, 321, "TotalPagosEfectivo");
  f[i++] = count(91, 208, 333, "Numero Notas Credito");
  f[i++] = count(57, 212, 341, "Numero de notas Debito");
  f[i++] = {nullptr, Wire::Zero, 0, Binary::Real, 216, Text::Amount012, 349};
  f[i++] = amount(134, 224, 361, "TotalPagosTDebito");
  f[i++] = amount(143, 232, 373, "TotalPagosTCredito");
  f[i++] = {"TotalPagosCheque", Wire::Amount, 152, Binary::Real, 240, Text::None, 0};
  f[i++] = amount(161, 248, 385, "TotalPagosClubes");  // text 397-408 stays blank
  f[i++] = amount(170, 256, 409, "TotalPagoBonos");
  f[i++] = amount(179, 264, 421, "TotalPagoCertificados");
  f[i++] = amount(188, 272, 433, "TotalPagosNotasCR");
  f[i++] = amount(197, 280, 445, "TotalPagosOtros2");
  f[i++] = amount(206, 288, 457, "TotalPagosOtros3");
  for (int k = 0; k < 10; ++k) f[i++] = count(130 + 9 * k, 296 + 4 * k, 469 + 8 * k, kPaymentCounts[k]);
  for (int k = 0; k < 4; ++k) f[i++] = amount(215 + 5 * k, 336 + 8 * k, 549 + 12 * k, kInvoiceCalc[k]);
  f[i++] = sum({336, 344, 352, 360}, 368, -1, "Total ISC facturaCalc");
  f[i++] = sum({360}, -1, 597);  // the text form repeats the X% amount here
  for (int k = 0; k < 4; ++k) f[i++] = amount(235 + 5 * k, 376 + 8 * k, 609 + 12 * k, kDebitCalc[k]);
  f[i++] = sum({376, 384, 392, 400}, 408, 657, "Total ISC% notas DBCalc");
  for (int k = 0; k < 4; ++k) f[i++] = amount(255 + 5 * k, 416 + 8 * k, 669 + 12 * k, kCreditCalc[k]);
  f[i++] = sum({416, 424, 432, 440}, 448, 717, "Total ISC% notas CRCalc");
  f[i++] = amount(277, 456, 729);
  f[i++] = shortCount(275, 464, 741);
  return complete(f, i);
}();

}  // namespace

const Layout counters{kFields, 282, 472, 749};

}  // namespace istmora::records
