/*
 * Sends fiscal report requests to the printer of one model, choosing a path by its printer family:
 * HKA printers through the shared InterfazFiscal instance, spooler models through the spooler
 * functions, Bematech through ReporteBematech. Each public method returns an empty string on
 * success or the text to show, turning AppError and the wrapper's errorText into that text. The
 * HKA X and Z path reads the printer's report counter before and after sending, so a reply that
 * never came can still be judged. The wrapper's errorText and answered are read right after each
 * call.
 */
#include "FiscalReportSender.h"

#include "Errors.h"
#include "Globals.h"
#include "HkaStatus.h"
#include "ImprimeBematech.h"
#include "InterfazFiscal.h"
#include "SpoolerReports.h"

#include <optional>

namespace {
SpoolerReport spoolerReport(ReportXZ r) { return r == ReportXZ::X ? SpoolerReport::X : SpoolerReport::Z; }
BematechReport bematechReport(ReportXZ r) { return r == ReportXZ::X ? BematechReport::X : BematechReport::Z; }
QString reportName(ReportXZ r) { return r == ReportXZ::X ? "Reporte X" : "Reporte Z"; }

// The printer's count of `report` (status S1); nullopt when it does not tell.
std::optional<int> hkaReportCounter(ReportXZ report)
{
    InterfazFiscal& hka = InterfazFiscal::instance();
    try {
        const QString answer = hka.ConsultarEstado("S1");
        // A reply that comes with errorText set is not read as a status.
        if (!hka.errorText.isEmpty())
            return std::nullopt;
        const tgIFS1 s1 = LeerS1(answer);
        if (!s1.valid)
            return std::nullopt;
        // Z reports are counted by ContadorCierres, X reports by ContadorReporte.
        return report == ReportXZ::Z ? s1.ContadorCierres : s1.ContadorReporte;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

// The counters have four digits and start over after 9999.
bool movedByOne(int before, int after) { return after == (before + 1) % 10000; }
}

FiscalReportSender::FiscalReportSender(int idImpresora) : model_(idImpresora)
{
    // The port is set on the shared wrapper, so it holds for every later HKA call, also those of
    // other senders.
    InterfazFiscal::instance().port = gPuerto;
}

QString FiscalReportSender::noPrinter() const
{
    return QString("ERROR: El modelo de impresora %1 no corresponde a ninguna impresora fiscal. Elija el modelo en "
                   "Empresa.")
        .arg(model_);
}

QString FiscalReportSender::verificarImpresora() const
{
    // Only HKA models are checked; every other family counts as ready.
    if (family() != PrinterFamily::Hka)
        return {};
    try {
        const QString problem = InterfazFiscal::instance().VerificarImpresora(model_);
        return problem.isEmpty() ? QString() : "ERROR : " + problem;
    } catch (const AppError& e) {
        return "ERROR : " + e.message();
    }
}

QString FiscalReportSender::enviarComando(const QString& command) const
{
    InterfazFiscal& hka = InterfazFiscal::instance();
    try {
        hka.EnviarComando(command);
    } catch (const AppError& e) {
        return "ERROR: " + e.message();
    }
    // The wrapper can report a failure in errorText without throwing; both ways end as "ERROR: "
    // text.
    return hka.errorText.isEmpty() ? QString() : "ERROR: " + hka.errorText;
}

QString FiscalReportSender::reporte(ReportXZ report) const
{
    switch (family()) {
    case PrinterFamily::Hka: return reporteHka(report);
    case PrinterFamily::Spooler: return ReporteSpooler(model_, spoolerReport(report));
    case PrinterFamily::Bematech: return ReporteBematech(bematechReport(report));
    case PrinterFamily::None: break;
    }
    // PrinterFamily::None, or a value outside the enum, ends here with the message about the
    // model.
    return noPrinter();
}

QString FiscalReportSender::reporteHka(ReportXZ report) const
{
    // Read before sending, since once the command is out the count may already have moved.
    const std::optional<int> before = hkaReportCounter(report);
    const QString failure = enviarComando(report == ReportXZ::X ? "I0X" : "I0Z");
    // Success, or a failure the printer did answer, is returned as it is; only an unanswered
    // failure goes on to the counter check.
    if (failure.isEmpty() || InterfazFiscal::instance().answered)
        return failure;
    // The command went out and no answer came back: the printer may have printed it, and
    // a second Z would close a day with no sales.
    const std::optional<int> after = hkaReportCounter(report);
    // Example: before 9999 and after 0 is a move by one through the wrap, so the report counts as
    // printed and success is returned.
    if (before && after && movedByOne(*before, *after))
        return {};
    // An unchanged count means the report was not printed, so trying again cannot print it twice.
    if (before && after && *after == *before)
        return QString("ERROR: La impresora no respondio y el %1 no se imprimio (su contador sigue en %2). Revise "
                       "que este encendida y conectada e intentelo de nuevo.")
            .arg(reportName(report))
            .arg(*after);
    // Reached when either reading is missing or the count moved by other than one.
    return QString("ERROR: La impresora no respondio al %1 y no dice si lo imprimio: puede haberse impreso. Revise "
                   "el papel de la impresora antes de intentarlo de nuevo.")
        .arg(reportName(report));
}

QString FiscalReportSender::reporteConfirmado(ReportXZ report) const
{
    // Only the spooler has a waiting variant; every other family goes through reporte.
    if (family() == PrinterFamily::Spooler)
        return ReporteSpoolerConfirmado(model_, spoolerReport(report));
    return reporte(report);
}

QString FiscalReportSender::reimprimir(const QString& kind, qint64 number) const
{
    // Goes to the spooler whatever the family; the caller picks this path for models 5 and above.
    return ReimprimirSpooler(model_, kind, number);
}
