#include "ReportOption.h"

#include "FiscalReportSender.h"
#include "TdmGeneral.h"

#include <QTextStream>

QCommandLineOption reportOption()
{
    return QCommandLineOption("report",
                              "Imprime el Reporte X o el Reporte Z en la impresora fiscal de la empresa, sin ventana; "
                              "termina con 0 si la impresora lo tomo.",
                              "x|z");
}

int runReportOption(const QString& which)
{
    QTextStream err(stderr);
    const QString name = which.trimmed().toLower();
    if (name != "x" && name != "z") {
        err << QString("Reporte desconocido \"%1\": use --report x o --report z.\n").arg(which);
        return 2;
    }
    TdmGeneral dm;
    try {
        dm.start();
    } catch (const StartupError& e) {
        err << e.message() << '\n';
        return 1;
    }
    const FiscalReportSender sender(static_cast<int>(dm.tbEmpresa->integer("IDIMPRESORA")));
    QString problem = sender.verificarImpresora();
    if (problem.isEmpty())
        problem = sender.reporteConfirmado(name == "x" ? ReportXZ::X : ReportXZ::Z);
    if (!problem.isEmpty()) {
        err << problem << '\n';
        return 1;
    }
    QTextStream(stdout) << QString("Reporte %1 impreso en la impresora fiscal (modelo %2).\n")
                               .arg(name.toUpper(), QString::number(sender.model()));
    return 0;
}
