/*
 * Holds the one HKA driver of the process and carries each request to the printer library, keeping
 * the last command, status, error and their texts for callers to read. The library is built on
 * first use: a vendor library when a path is configured, otherwise a virtual printer in the data
 * folder with settings for its serial, decimals and injected faults. EnviarComando and
 * ConsultarEstado reset the texts, then fill them from the library's status and error.
 * VerificarImpresora opens the port when the printer reports a problem and cancels an open
 * document. Callers test errorText after each call.
 */
#include "InterfazFiscal.h"

#include "Ansi.h"
#include "Errors.h"
#include "HkaLibrary.h"
#include "HkaLibraryLoader.h"
#include "HkaStatus.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "VirtualHkaPrinter.h"
#include "WaitService.h"

#include <QDir>
#include <QFile>

namespace {
std::unique_ptr<fiscal::HkaLibrary> makeLibrary()
{
    Settings& s = settings();
    // A configured path loads the vendor library, and a load failure becomes an AppError with the
    // loader's text.
    const QString vendor = s.text("printer/hkaLibrary");
    if (!vendor.isEmpty()) {
        std::string problem;
        auto library = fiscal::loadHkaLibrary(QFile::encodeName(vendor).toStdString(), problem);
        if (!library)
            throw AppError(QString::fromStdString(problem));
        return library;
    }
    fiscal::VirtualHkaSettings v;
    v.folder = QFile::encodeName(s.dataFolder() + "/hka").toStdString();
    const QString serial = s.text("printer/virtualSerial");
    if (!serial.isEmpty())
        v.serial = serial.toStdString();
    // Decimals follow the company table only when it is open; otherwise the virtual printer keeps
    // its own default.
    if (TdmGeneral* dm = dmGeneral(); dm && dm->tbEmpresa && dm->tbEmpresa->isActive())
        v.priceDecimals = dm->tbEmpresa->integer("FLAGTRESDECIMALES") == 1 ? 3 : 2;
    // These settings let the virtual printer run out of paper, lose answers or fail at a given
    // command, with error 96 when no error is set.
    v.faults.paperOut = s.integer("printer/virtualPaperOut", 0) == 1;
    v.faults.noAnswer = s.integer("printer/virtualNoAnswer", 0) == 1;
    v.faults.portOpenFails = s.integer("printer/virtualPortOpenFails", 0) == 1;
    v.exclusivePort = s.integer("printer/virtualExclusivePort", 0) == 1;
    v.faults.failAtCommand = s.integer("printer/virtualFailAtCommand", 0);
    v.faults.failError = s.integer("printer/virtualFailError", 96);
    v.faults.loseAnswerAtCommand = s.integer("printer/virtualLoseAnswerAtCommand", 0);
    // The virtual printer's clock follows the wait service, so simulated waits move its time.
    v.clock = [] {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(waitService().now().toMSecsSinceEpoch()));
    };
    try {
        return std::make_unique<fiscal::VirtualHkaPrinter>(v);
    } catch (const std::exception& e) {
        throw AppError(QString("No se puede usar la impresora virtual: %1").arg(QString::fromStdString(e.what())));
    }
}
}

InterfazFiscal& InterfazFiscal::instance()
{
    // A function-local static: it is built on the first call and shared by every document and
    // report.
    static InterfazFiscal driver;
    return driver;
}

fiscal::HkaLibrary& InterfazFiscal::library()
{
    // The library is built on first use, and again after setLibrary(nullptr).
    if (!library_)
        library_ = makeLibrary();
    return *library_;
}

void InterfazFiscal::setLibrary(std::unique_ptr<fiscal::HkaLibrary> library) { library_ = std::move(library); }

QString InterfazFiscal::answerFilePath() { return settings().dataFolder() + "/tfhka.res"; }

void InterfazFiscal::EnviarComando(const QString& command)
{
    // The command is kept in the printer's code page, and that byte form is what reaches the
    // library.
    currentCommand = toAnsi(command);
    errorText.clear();
    statusText.clear();
    answered = true;
    fiscal::HkaLibrary& printer = library();  // a library that cannot be loaded sent nothing
    answered = printer.SendCmd(status, error, currentCommand.toStdString());
    // No answer gives errorText "Desconocido"; otherwise errorText is the text for the error code,
    // empty on success.
    errorText = answered ? TextoError(error) : QString("Desconocido");
    statusText = TextoEstado(status);
}

QString InterfazFiscal::ConsultarEstado(const QString& command)
{
    currentCommand = toAnsi(command);
    errorText.clear();
    statusText.clear();
    const QString file = answerFilePath();
    QFile::remove(file);  // a stale answer must never be read as this one
    const bool done =
        library().UploadStatusCmd(status, error, currentCommand.toStdString(), QFile::encodeName(file).toStdString());
    errorText = done ? TextoError(error) : QString("Desconocido");
    // On failure the caller gets an empty answer and reads the reason in errorText.
    if (!errorText.isEmpty())
        return {};
    QFile answer(file);
    // A missing answer file after a reported success throws, because an empty return already means
    // a failed request.
    if (!answer.open(QIODevice::ReadOnly))
        throw AppError(QString("No se puede leer la respuesta de la impresora %1: %2").arg(file, answer.errorString()));
    // Only the first line is read and decoded.
    return firstAnswerLine(answer.readLine());
}

QString InterfazFiscal::VerificarImpresora(int model)
{
    // Outside models 1 to 4, or without a port, it reports ready without touching the library.
    if (model < 1 || model > 4 || port.isEmpty())
        return {};
    fiscal::HkaLibrary& hka = library();
    // A printer that does not answer gets its port closed and half a second before the status
    // read.
    if (!hka.CheckFprinter()) {
        hka.CloseFpctrl();
        waitService().wait(500);
    }
    hka.ReadFpStatus(status, error);
    errorText = TextoError(error);
    // An idle status leaves statusText empty, so only errors or a busy state count as a problem.
    statusText = isIdleStatus(status) ? QString() : TextoEstado(status);
    if (!errorText.isEmpty() || !statusText.isEmpty()) {
        // The port is opened only when the status shows a problem; if that fails, the in-use text
        // becomes the result.
        if (!hka.OpenFpctrl(toAnsi(port).toStdString())) {
            errorText = portInUse();
            return errorText;
        }
        hka.ReadFpStatus(status, error);
        errorText = TextoError(error);
        statusText = TextoEstado(status);
    }
    // Status 0 and the idle states count as no open document; any other state, together with an
    // error or status text, gets command 7.
    const bool documentOpen = status != 0 && !isIdleStatus(status);
    if ((!errorText.isEmpty() || !statusText.isEmpty()) && documentOpen)
        EnviarComando("7");
    // An idle status after the retry is reported as ready.
    if (isIdleStatus(status))
        statusText.clear();
    return statusText.isEmpty() ? errorText : errorText + " " + statusText;
}

// The port is there but another program has it: the print service, another window, the Z
// report timer. A vendor library opens it for one program only.
QString InterfazFiscal::portInUse() const
{
    return QString("No se pudo abrir el puerto %1 de la impresora fiscal: puede estar en uso por otro programa (el "
                   "servicio de impresion, otra ventana del programa o el Reporte Z programado). Espere a que termine, "
                   "o detengalo, e intente de nuevo.")
        .arg(port);
}

void InterfazFiscal::CloseFpctrl()
{
    // Does nothing when no library has been built, so closing never loads one.
    if (library_)
        library_->CloseFpctrl();
}
