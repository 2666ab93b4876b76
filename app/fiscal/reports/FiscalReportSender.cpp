#include "FiscalReportSender.h"

#include "Errors.h"
#include "Globals.h"
#include "ImprimeBematech.h"
#include "InterfazFiscal.h"
#include "SpoolerReports.h"

namespace {
SpoolerReport spoolerReport(ReportXZ r) { return r == ReportXZ::X ? SpoolerReport::X : SpoolerReport::Z; }
BematechReport bematechReport(ReportXZ r) { return r == ReportXZ::X ? BematechReport::X : BematechReport::Z; }
}

FiscalReportSender::FiscalReportSender(int idImpresora) : model_(idImpresora)
{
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
    return hka.errorText.isEmpty() ? QString() : "ERROR: " + hka.errorText;
}

QString FiscalReportSender::reporte(ReportXZ report) const
{
    switch (family()) {
    case PrinterFamily::Hka: return enviarComando(report == ReportXZ::X ? "I0X" : "I0Z");
    case PrinterFamily::Spooler: return ReporteSpooler(model_, spoolerReport(report));
    case PrinterFamily::Bematech: return ReporteBematech(bematechReport(report));
    case PrinterFamily::None: break;
    }
    return noPrinter();
}

QString FiscalReportSender::reporteConfirmado(ReportXZ report) const
{
    if (family() == PrinterFamily::Spooler)
        return ReporteSpoolerConfirmado(model_, spoolerReport(report));
    return reporte(report);
}

QString FiscalReportSender::reimprimir(const QString& kind, qint64 number) const
{
    return ReimprimirSpooler(model_, kind, number);
}
