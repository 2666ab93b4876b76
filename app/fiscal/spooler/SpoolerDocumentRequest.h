#pragma once
// The request records of one fiscal document, from "<ABRIR_CF,...>" to "<CERRAR_CF>", laid out
// for a spooler model. Throws AppError with the operator's text when the transaction lacks
// what the document needs; nothing is written then.
#include "PrintJob.h"
#include "SpoolerModel.h"

#include <QStringList>

QStringList documentRequest(const PrintJob& job, const SpoolerModel& model);

// "<BUSQUEDA_REIMPRESION,1,kind,number>": kind "0", "1" or "2" (may be empty), number with 8 digits.
QString reprintRecord(const QString& kind, long long number);

// The reprint kind of a transaction kind: "0" invoice, "1" credit note, "2" debit note.
QString reprintKind(int transaccion);
