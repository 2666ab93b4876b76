/*
 * Prints one fiscal document through the library. It checks status, opens an invoice or a credit
 * note from the header, reads the counter, sells each line, closes with the payments and returns
 * the next number as eight digits. Each step throws AppError on a missing column or a failed call.
 * ImprimirBematech catches it, cancels whatever is open and returns the text. An empty job returns
 * the not-initialized message without touching the printer.
 */
#include "BematechCalls.h"
#include "Errors.h"
#include "PrinterCounters.h"
#include "TextHelpers.h"
#include "WaitService.h"
#include "uComandosBematech.h"

using namespace bematech_calls;

namespace {
// Widths the library takes for these fields; longer texts are cut with left() before they are
// sent.
constexpr int kRucWidth = 17;
constexpr int kCodeWidth = 13;
constexpr int kItemDescriptionWidth = 29;
constexpr int kLongDescriptionWidth = 200;

// A column the document needs: empty or blank counts as not assigned.
bool missing(const QString& value) { return Trim(value).isEmpty(); }

void openDocument(fiscal::BematechLibrary& library, const PrintHeader& h)
{
    if (missing(h.IDT))
        throw AppError("Identificacion comprador no asignada");
    if (missing(h.NOMBRECLIENTE))
        throw AppError("Nombre comprador no asignado");
    const std::string ruc = ansi(h.IDT.left(kRucWidth));
    const std::string name = ansi(h.NOMBRECLIENTE);
    if (h.IDTRANSACCIONINV == 1) {
        // An invoice without an address is sent with "Ciudad".
        const QString address = missing(h.DIRECCION) ? QString("Ciudad") : h.DIRECCION;
        check(library.Bematech_FI_AbreComprobanteDeVentaEx(ruc, name, ansi(address)));
        return;
    }
    if (missing(h.SERIEREF))
        throw AppError("Serial de devolucion no asignado");
    if (missing(h.NUMEROREFFACT))
        throw AppError("Numero de devolucion no asignado");
    // A reference date that is not set falls back to the wait service's today. It travels as
    // separate day, month and two-digit year.
    const QDate date = h.FECHAREF.isValid() ? h.FECHAREF : waitService().today();
    check(library.Bematech_FI_AbreNotaDeCredito(name, ansi(h.NUMEROREFFACT), ruc, ansi(date.toString("dd")),
                                                ansi(date.toString("MM")), ansi(date.toString("yy")), "00", "00",
                                                "00", ""));
}

void sellLine(fiscal::BematechLibrary& library, const PrintLine& line)
{
    // A line with zero quantity or price is skipped before its description is checked, so it needs
    // none.
    if (line.CANTIDAD.isZero() || line.PRECIO.isZero())
        return;
    if (missing(line.DESCRIPCION))
        throw AppError("Debe colocar descripcion de ITEM");
    // The line's own discount (gross less net, each rounded to cents), so the printer's
    // amount is the one stored; a discount of the rounded price x percent x quantity can
    // differ from it by a cent.
    check(library.Bematech_FI_ExtenderDescripcionArticulo(ansi(line.DESCRIPCION.left(kLongDescriptionWidth))));
    // Quantity goes as 7 digits with 3 decimals (1.5 gives "0001500"). Price and discount go as 8
    // digits with 2 (12.50 gives "00001250").
    check(library.Bematech_FI_VendeArticulo(ansi(line.CODIGO.left(kCodeWidth)),
                                            ansi(line.DESCRIPCION.left(kItemDescriptionWidth)),
                                            aliquota(line.ARANCEL), "F", fixedWidth(line.CANTIDAD, 3, 7), 2,
                                            fixedWidth(line.PRECIO, 2, 8), "$", fixedWidth(line.DescTotal, 2, 8)));
}

QString printDocument(fiscal::BematechLibrary& library, const PrintJob& job)
{
    verifyStatus(library);
    openDocument(library, job.header);
    // The counter is read after the document opens, and its value is kept for the number returned
    // at the end.
    const Counter counter = readCounter(library, job.header.IDTRANSACCIONINV);
    check(counter.code);
    readSerial(library);
    for (const PrintLine& line : job.lines)
        sellLine(library, line);
    check(library.Bematech_FI_IniciaCierreCupon("D", "%", "0"));
    for (const PrintPayment& payment : job.payments)
        check(library.Bematech_FI_EfectuaFormaPago(ansi(payment.DESCRIPCION),
                                                   fixedWidth(payment.TOTAL, 2, 14)));
    check(library.Bematech_FI_FinalizarCierreCupon(""));
    // numberAfter's result for the counter read above, padded with zeros to eight digits.
    return QString::number(numberAfter(PrinterFamily::Bematech, counter.lastNumber)).rightJustified(8, '0');
}
}

TResultaBematech ImprimirBematech(fiscal::BematechLibrary& library, const PrintJob& job)
{
    // The default message stands when there are no lines; success clears it.
    TResultaBematech result{{}, "Fiscal Bematech no inicializado."};
    if (job.lines.isEmpty())
        return result;
    try {
        result.Numero = printDocument(library, job);
        result.MensajeError.clear();
    } catch (const AppError& e) {
        library.Bematech_FI_AnulaCupon();
        result.MensajeError = e.message();
    }
    return result;
}
