#include "ImprimeBematech.h"

#include "BematechAccess.h"
#include "Errors.h"
#include "PrintableLines.h"
#include "WaitService.h"
#include "uComandosBematech.h"

namespace {
// What the printer takes: quantities of seven digits with three decimals, prices with two,
// aliquotas for the rates 1 to 4, discounts up to the item's amount; a line without an
// amount is not printed, an item needs a description.
const PrinterLineLimits kBematechLineLimits{.priceDecimals = 2,
                                            .largestQuantity = *Money::parse("9999.999"),
                                            .largestDiscount = Money::fromInt(100),
                                            .itemNeedsDescription = true};

// Prints and numbers the document. A failure before the number is stored may leave a
// document open; `printed` tells whether it got that far.
QString printAndStore(fiscal::BematechLibrary& library, const PrintJob& job, PrintContext& context, bool& printed)
{
    const int kind = job.header.IDTRANSACCIONINV;
    const BematechStatus status = ConsultarBematech(library, kind);
    if (!status.Comando.isEmpty())
        return status.Comando;
    const int number = kind == 1 ? status.NumFacturas : status.NumNC;
    const std::optional<qint64> last = status.counterRead ? std::optional<qint64>(status.lastNumber) : std::nullopt;
    if (const QString refused = context.documentStarting(status.Serial, last, status.Fecha); !refused.isEmpty())
        return refused;
    const TResultaBematech result = ImprimirBematech(library, job);
    if (!result.MensajeError.isEmpty())
        return result.MensajeError;
    printed = true;
    context.storeFiscalNumber(status.Serial + " " + QString::number(number).rightJustified(8, '0'), status.Fecha, true);
    AbrirGavetaBematech(library);
    if (const QString failure = context.actualizaEnlaces(); !failure.isEmpty())
        return failure;
    context.setImpresionCompletada();
    return {};
}

void printCopies(fiscal::BematechLibrary& library, const PrintJob& job)
{
    if (job.FLAGCOPIAAUTOMATICA != 1)
        return;
    for (int copy = 1; copy <= job.NUMCOPIAS; ++copy)
        CopiarBematech(library, copy);  // a copy that fails is not worth stopping for
}
}

QString ImprimeBematech(const PrintJob& job, PrintContext& context)
{
    QString failure = unprintableLine(job.lines, kBematechLineLimits);
    if (!failure.isEmpty()) {
        context.hideWaitMessage();
        return failure;
    }
    try {
        fiscal::BematechLibrary& library = bematechLibrary();
        bool printed = false;
        failure = printAndStore(library, job, context, printed);
        if (failure.isEmpty()) {
            printCopies(library, job);
            waitService().wait(1000);
            context.finishPrintActions();
            return {};
        }
        // A printed and numbered document must stay as it is.
        if (!printed)
            if (const QString cancel = AnularBematech(library); !cancel.isEmpty())
                failure = cancel;
    } catch (const AppError& e) {
        failure = e.message();
    }
    context.hideWaitMessage();
    return failure;
}

QString ReporteBematech(BematechReport report)
{
    try {
        fiscal::BematechLibrary& library = bematechLibrary();
        if (const QString failure = TextoErrorBematech(library.Bematech_FI_AbrePuertaSerial()); !failure.isEmpty())
            return failure;
        const int code =
            report == BematechReport::X ? library.Bematech_FI_LecturaX() : library.Bematech_FI_ReduccionZ("", "");
        // The library reads no report counter: a report whose answer was lost may have printed.
        if (code == fiscal::BematechCode::CommunicationError || code == fiscal::BematechCode::PrinterOffline)
            return TextoErrorBematech(code) + " La impresora no respondio al reporte y no dice si lo imprimio: puede "
                                              "haberse impreso. Revise el papel de la impresora antes de intentarlo de "
                                              "nuevo.";
        if (const QString failure = TextoErrorBematech(code); !failure.isEmpty())
            return failure;
        AbrirGavetaBematech(library);
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
