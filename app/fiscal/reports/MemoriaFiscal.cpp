#include "MemoriaFiscal.h"

#include "Errors.h"

MemoriaFiscal::MemoriaFiscal(int idImpresora, const QDate& today)
    : fechaInicial(today.addDays(-1)), fechaFinal(today), sender_(idImpresora)
{
}

QString MemoriaFiscal::abrir()
{
    const QString problem = sender_.verificarImpresora();
    ready_ = problem.isEmpty();
    return problem;
}

QString MemoriaFiscal::send(const QString& command) { return sender_.enviarComando(command); }

QString MemoriaFiscal::imprimirPorFechas() { return send(memoriaFiscalPorFechas(tipo, fechaInicial, fechaFinal)); }

QString MemoriaFiscal::imprimirPorNumeros()
{
    try {
        return send(memoriaFiscalPorNumeros(tipo, rangeNumber(rangoInicial, 6), rangeNumber(rangoFinal, 6)));
    } catch (const AppError& e) {
        return "ERROR: " + e.message();
    }
}

QString MemoriaFiscal::imprimirUltimoDocumento() { return send(kUltimoDocumento); }
