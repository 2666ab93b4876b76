/*
 * Prints a fiscal job on a spooler-model printer by writing request files for an external spooler
 * program, running it, and reading its answer files. The driver checks the lines against the
 * spooler's limits, clears old files, and queries status, date and serial number. It then lets the
 * print context approve the start, sends the document, records its number and prints any copies.
 * Every failure inside the driver is raised as AppError. EnviaOskara2 turns that error into the
 * returned text and hides the wait message; an empty string means the document printed.
 */
#include "EnviaOskara2.h"

#include "Errors.h"
#include "Globals.h"
#include "Notifier.h"
#include "PrintableLines.h"
#include "SpoolerAnswer.h"
#include "SpoolerCounters.h"
#include "SpoolerDocumentRequest.h"
#include "SpoolerExchange.h"
#include "WaitService.h"

namespace {
const char* const kNotCompleted =
    "Proceso no Completado. Impresion se cancelara! Apagar y volver a encender la Impresora";
const char* const kReprintError = "Error. Reimprimiendo Documento.";

// One query request: its pauses around the run and its two failure texts.
struct Query {
    // Each query is written, run and read with a pause of pauseMs both before and after the run.
    const char* record;
    int pauseMs;
    const char* notStarted;
    const char* noAnswer;
};
const Query kStatus{"<OBTENER_ESTADO_IMP>", 1000, "Obteniendo estado.", "No se Puede Verificar el Status "};
const Query kDate{"<OBTENER_FECHA_HORA>", 1000, "Obteniendo fecha.", "No se Puede Verificar la Fecha"};
const Query kSerial{"<OBTENER_SERIAL>", 500, "Obteniendo estado.", "No se Puede Verificar la Fecha "};

// What the spooler printers take: prices with two decimals, quantities of nine digits with
// three, tax codes 0 to 3 (rates 1 to 4); a line without an amount prints as text, an item
// needs a description.
const PrinterLineLimits kSpoolerLineLimits{.priceDecimals = 2,
                                           .largestQuantity = *Money::parse("999999.999"),
                                           .largestDiscount = Money::fromInt(100),
                                           .itemNeedsDescription = true};

class SpoolerDocumentDriver {
public:
    // The exchange works in the system folder with the spooler program chosen by the model's
    // family.
    SpoolerDocumentDriver(const PrintJob& job, PrintContext& context, const SpoolerModel& model)
        : job_(job), context_(context), model_(model), exchange_(gRutaSistema, spoolerProgram(model.family))
    {
    }

    void print()
    {
        // Lines are checked before any file is touched, so a job the printer cannot take sends
        // nothing.
        if (const QString refusal = unprintableLine(job_.lines, kSpoolerLineLimits); !refusal.isEmpty())
            throw AppError(refusal);
        // Clearing both files first means the first query cannot read an answer left over from an
        // earlier run.
        exchange_.deleteRequest();
        exchange_.deleteAnswer();
        const QString statusAnswer = ask(kStatus);
        // Field 2 of the status answer is a status code; any code with a non-empty text stops the
        // job before the document is sent.
        if (const QString text = spoolerStatusText(answerInteger(statusAnswer, 2)); !text.isEmpty())
            throw AppError(text);
        const QDate printerDate = answerDate(ask(kDate), 2);
        const QString registration = answerField(ask(kSerial), 2);

        // The counters come from the same status answer. When they cannot be read, the context
        // gets nullopt instead of a last number for this transaction kind.
        const std::optional<PrinterCounters> counters = spoolerCounters(statusAnswer).counters;
        // The context may refuse the start, given the printer's registration, last number and
        // date; a non-empty text aborts.
        if (const QString refused = context_.documentStarting(
                registration, counters ? counters->lastOf(job_.header.IDTRANSACCIONINV) : std::nullopt, printerDate);
            !refused.isEmpty())
            throw AppError(refused);
        const QString number = sendDocument();
        // The stored fiscal number is the registration and the document number joined by a space.
        const QString documento = registration + " " + number;
        context_.storeFiscalNumber(documento, printerDate, true);
        context_.setImpresionCompletada();
        // The number is already stored and the job marked complete, so a failure here is returned
        // even though the document printed.
        if (const QString failure = context_.actualizaEnlaces(); !failure.isEmpty())
            throw AppError(failure);
        waitService().wait(4000);

        // Copies follow only when the job's automatic-copy flag is exactly 1.
        if (job_.FLAGCOPIAAUTOMATICA == 1)
            printCopies(number, documento);
        context_.finishPrintActions();
    }

private:
    // The first answer line of a query request.
    QString ask(const Query& query)
    {
        exchange_.writeRequest({query.record});
        waitService().wait(query.pauseMs);
        if (!exchange_.run())
            throw AppError(query.notStarted);
        waitService().wait(query.pauseMs);
        const auto answer = exchange_.readAnswer();
        // A failed read and an empty answer are both treated as no answer.
        if (!answer || answer->isEmpty())
            throw AppError(query.noAnswer);
        return answer->first();
    }

    // The document number the spooler answered, as it wrote it.
    QString sendDocument()
    {
        exchange_.writeRequest(documentRequest(job_, model_));
        // The spooler program is started 2.5 seconds after the document request is written.
        waitService().wait(500);
        waitService().wait(2000);
        if (!exchange_.run())
            throw AppError(QString("No se pudo iniciar el programa spooler %1. El documento no se imprimio.")
                               .arg(spoolerProgram(model_.family).path));
        waitService().wait(1000);
        const auto answer = exchange_.readAnswer();
        if (!answer || answer->isEmpty())
            throw AppError("El programa spooler termino sin respuesta. Verifique en la impresora si el documento "
                           "se imprimio antes de repetirlo.");
        const QString last = answer->last();
        // Only a last answer line containing CERRAR_CF counts as a completed document; anything
        // else raises kNotCompleted.
        if (!last.contains("CERRAR_CF"))
            throw AppError(kNotCompleted);
        // The document number is field 3 of that closing line.
        return answerField(last, 3);
    }

    void printCopies(const QString& number, const QString& documento)
    {
        const QString kind = reprintKind(job_.header.IDTRANSACCIONINV);
        // On single-copy-run models, one reprint runs for the last 8 characters of the registered
        // number. A failed run only shows an error message and does not abort the job.
        if (model_.singleCopyRun) {
            exchange_.writeRequest({reprintRecord(kind, documentNumber(documento.right(8)))});
            waitService().wait(500);
            if (!exchange_.run())
                notifier().message(kReprintError, Notifier::Kind::Error);
            waitService().wait(1000);
            return;
        }
        exchange_.writeRequest({reprintRecord(kind, documentNumber(number))});
        waitService().wait(1000);
        // Otherwise the same reprint request runs NUMCOPIAS times and each run's result is
        // ignored; a count of zero or less runs nothing.
        for (int copy = 0; copy < job_.NUMCOPIAS; ++copy) {
            exchange_.run();
            waitService().wait(4000);
        }
    }

    static long long documentNumber(const QString& text)
    {
        bool ok = false;
        // The text is trimmed before it is parsed, so for example " 00000057" gives 57; text that
        // is not an integer throws.
        const long long value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw AppError(QString("'%1' no es un valor entero valido").arg(text));
        return value;
    }

    const PrintJob& job_;
    PrintContext& context_;
    const SpoolerModel& model_;
    SpoolerExchange exchange_;
};
}

QString EnviaOskara2(const PrintJob& job, PrintContext& context)
{
    const auto model = spoolerModel(job.IDIMPRESORA);
    QString failure;
    if (!model) {
        failure = QString("La impresora %1 no es un modelo de spooler.").arg(job.IDIMPRESORA);
    } else {
        try {
            SpoolerDocumentDriver(job, context, *model).print();
        } catch (const AppError& e) {
            failure = e.message();
        }
    }
    // The wait message is hidden only on failure; on success finishPrintActions has already run.
    if (!failure.isEmpty())
        context.hideWaitMessage();
    return failure;
}
