/*
 * Prints the X or Z report from the command line without a window. refuseUnclearReport runs first
 * on the raw arguments and the --report values; runReportOption then starts TdmGeneral, checks the
 * printer and waits for a spooler's answer. Exit status 2 means the request was refused before
 * anything started, 1 a startup or printer failure, 0 success.
 */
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

std::optional<int> refuseUnclearReport(const QStringList& arguments, const QStringList& names, bool withService)
{
    QString reason;
    QStringList different;
    // Names are compared trimmed and lower-cased, so "Z" and " z" count as one request and
    // repeating the same name passes.
    for (const QString& name : names)
        if (!different.contains(name.trimmed().toLower()))
            different << name.trimmed().toLower();
    // Only a --report that is the last argument counts as missing its name.
    if (arguments.size() > 1 && arguments.constLast() == "--report")
        reason = "Falta el nombre del reporte: use --report x o --report z.";
    else if (different.size() > 1)
        reason = QString("Se pidieron reportes distintos (%1): pida uno solo, --report x o --report z.")
                     .arg(different.join(", "));
    else if (!names.isEmpty() && withService)
        reason = "--report no se combina con --service: ejecute el reporte y el servicio por separado.";
    if (reason.isEmpty())
        return std::nullopt;
    QTextStream(stderr) << reason << " No se envio nada a la impresora.\n";
    // Status 2 is returned before TdmGeneral or the printer is touched.
    return 2;
}

int runReportOption(const QString& which)
{
    QTextStream err(stderr);
    const QString name = which.trimmed().toLower();
    // Example: " X " passes as x, while the message quotes the name as it was typed.
    if (name != "x" && name != "z") {
        err << QString("Reporte desconocido \"%1\": use --report x o --report z.\n").arg(which);
        return 2;
    }
    TdmGeneral dm;
    try {
        // A startup failure ends with status 1 before any printer call.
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
    // Success goes to standard output, failures to standard error.
    QTextStream(stdout) << QString("Reporte %1 impreso en la impresora fiscal (modelo %2).\n")
                               .arg(name.toUpper(), QString::number(sender.model()));
    return 0;
}
