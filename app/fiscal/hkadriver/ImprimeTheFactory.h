#pragma once
// The HKA document driver: a transaction becomes a sequence of printer commands.
#include <QString>

struct PrintJob;
class PrintContext;

// Prints the job on printer models 1 to 4; empty on success, else the failure text.
QString ImprimeTheFactory(const PrintJob& job, PrintContext& context);
// Sends the whole document; false with the reason in InterfazFiscal::errorText.
// `serial` is the printer's registration number (the address block depends on it).
bool ImpresoraFiscal(const PrintJob& job, PrintContext& context, const QString& serial);
