#pragma once
// A one-line invoice of a dropped file, captured and entered in the print journal as sent
// to the virtual HKA printer, as the program leaves it just before the first byte goes out.
#include "PrintJournal.h"

class Database;
class MovimientoModel;

JournalEntry openSentDocument(MovimientoModel& model, const Database& db, const QString& file,
                              const QString& customer, qint64 lastInvoice);
