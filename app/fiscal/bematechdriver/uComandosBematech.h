#pragma once
// The routines that drive the Bematech printer library for one document or report. Every
// library result other than 1 becomes its operator text through TextoErrorBematech.
#include "BematechLibrary.h"
#include "PrintJob.h"

#include <QDate>
#include <QString>

// The text of a library result; empty for 1 (success).
QString TextoErrorBematech(int code);

// What ConsultarBematech reads of the printer. Comando is the failure text (empty = ready).
struct BematechStatus {
    QString Comando;
    QString Serial;
    QDate Fecha;
    int NumFacturas = 0;  // both: the number the next document of the asked kind gets (1 after 999999)
    int NumNC = 0;
    int lastNumber = 0;  // the counter as read: the last document of the asked kind
    bool counterRead = false;  // the counter call answered (else the numbers above count from 0)
};

// Status (closing and reopening the port once when the first check fails), date,
// registration number and the counter of `kind` (1 invoice, 2 credit note; anything else
// is refused). A counter call that fails is shown and counts as 0; a counter answer that is
// not a number is a failure. On a failure the open document is cancelled and Serial is empty.
BematechStatus ConsultarBematech(fiscal::BematechLibrary& library, int kind);

struct TResultaBematech {
    QString Numero;        // the number the document takes, 8 digits
    QString MensajeError;  // empty = printed
};

// Prints the job as one invoice or credit note; on a failure the open document is cancelled.
TResultaBematech ImprimirBematech(fiscal::BematechLibrary& library, const PrintJob& job);

// Copy `copyNumber` (from 1) of the last document: pauses 4 s before the first copy and
// 12 s before each further one, then prints and cuts. Empty or the failure text.
QString CopiarBematech(fiscal::BematechLibrary& library, int copyNumber);

// Cancels the open document. Empty or the failure text.
QString AnularBematech(fiscal::BematechLibrary& library);

// Opens the cash drawer. Empty or the failure text.
QString AbrirGavetaBematech(fiscal::BematechLibrary& library);
