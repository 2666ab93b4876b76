#pragma once
// What a fiscal printer tells of the documents it has numbered: its registration number and
// the last number of each document kind. Each printer family reads them its own way (HKA
// through its status answer S1, Bematech through its library's counters, the spooler
// families through the status request of their file protocol).
#include "PrinterCatalogue.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

struct PrinterCounters {
    QString serial;
    std::array<std::optional<qint64>, 3> lastNumber;  // invoice, credit note, debit note
    QDate date;

    std::optional<qint64> lastOf(int transaccion) const
    {
        return transaccion >= 1 && transaccion <= 3 ? lastNumber[static_cast<size_t>(transaccion - 1)] : std::nullopt;
    }
};

// What came of asking the printer. Without counters, it matters whether the printer answered:
// one that did not (off, out of reach, timed out, its port busy, its spooler program not
// running or killed) may tell a moment later; one that answered without them (no counters
// kept, none for that kind) never will.
struct CounterReading {
    std::optional<PrinterCounters> counters;
    bool answered = true;
    QString why;  // no counters: the reason

    static CounterReading of(PrinterCounters counters) { return {std::move(counters), true, {}}; }
    static CounterReading noAnswer(QString why) { return {std::nullopt, false, std::move(why)}; }
    static CounterReading cannotTell(QString why) { return {std::nullopt, true, std::move(why)}; }
};

// Reads the counters of printer model `idImpresora`.
using CounterReader = std::function<CounterReading(int idImpresora)>;

void setCounterReader(PrinterFamily family, CounterReader reader);
// An AppError out of the reader is an exchange that failed: no answer.
CounterReading readPrinterCounters(int idImpresora);

// The number a printer of `family` gives after `last`. Bematech counters have six digits and
// start again at 1 after 999999.
qint64 numberAfter(PrinterFamily family, qint64 last);

// Whether the counters of `family` start again (and so give a number an older document of
// the same printer holds).
bool numbersStartAgain(PrinterFamily family);

// The fiscal number as the drivers store it: registration number, one space, 8 digits.
QString fiscalNumber(const QString& serial, qint64 number);
