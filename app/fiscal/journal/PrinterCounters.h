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

struct PrinterCounters {
    QString serial;
    std::array<std::optional<qint64>, 3> lastNumber;  // invoice, credit note, debit note
    QDate date;

    std::optional<qint64> lastOf(int transaccion) const
    {
        return transaccion >= 1 && transaccion <= 3 ? lastNumber[static_cast<size_t>(transaccion - 1)] : std::nullopt;
    }
};

// Reads the counters of printer model `idImpresora`; none, with the reason in `why`, when the
// printer does not answer or does not keep them.
using CounterReader = std::function<std::optional<PrinterCounters>(int idImpresora, QString& why)>;

void setCounterReader(PrinterFamily family, CounterReader reader);
std::optional<PrinterCounters> readPrinterCounters(int idImpresora, QString& why);

// The fiscal number as the drivers store it: registration number, one space, 8 digits.
QString fiscalNumber(const QString& serial, qint64 number);
