/*
 * Holds what both memory report windows share: dates that start at yesterday and today, and a
 * ready flag that keeps the buttons off until abrir finds the printer ready.
 */
#include "MemoryReport.h"

MemoryReport::MemoryReport(int idImpresora, const QDate& today)
    : fechaInicial(today.addDays(-1)), fechaFinal(today), sender_(idImpresora)
{
}

QString MemoryReport::abrir()
{
    const QString problem = sender_.verificarImpresora();
    // A later abrir that finds a problem turns the buttons off again.
    ready_ = problem.isEmpty();
    return problem;
}
