#pragma once
// What a printer driver may do to the transaction window while it prints. The dispatch
// implements it over the transaction model; tests implement it over plain values.
#include <QDate>
#include <QString>
#include <optional>

class PrintContext {
public:
    virtual ~PrintContext() = default;
    // Called once the printer's counter was read and before the first byte of the document
    // goes out: the print journal commits its entry. A non-empty result is the failure; the
    // driver then sends nothing. `lastNumber` is the printer's last number of the document's
    // kind (none when the printer did not tell).
    virtual QString documentStarting(const QString& serial, std::optional<qint64> lastNumber, const QDate& printerDate)
    {
        (void)serial, (void)lastNumber, (void)printerDate;
        return {};
    }
    // Stores DOCUMENTO and FECHA (and FLAGIMPRESO = 1 when asked) in MOVIMIENTO and posts it.
    virtual void storeFiscalNumber(const QString& documento, const QDate& fecha, bool flagImpreso) = 0;
    // The write-back to the source system; empty on success, else the failure text.
    virtual QString actualizaEnlaces() = 0;
    // Sets the process-wide print outcome flag.
    virtual void setImpresionCompletada() = 0;
    // Enables actNuevo, disables actImportar, actImprimir, actCancelar, hides the wait message.
    virtual void finishPrintActions() = 0;
    // Hides the wait message (failure paths).
    virtual void hideWaitMessage() = 0;
    // Appends one line to the command log (Memo1).
    virtual void logCommand(const QString& command) = 0;
};
