/*
 * Builds the command strings of the fiscal memory and audit memory reports from a report type or
 * audit kind index plus a date or number range, and checks the text of the range fields before it
 * becomes a number. Dates are written as DDMMYY and numbers are zero-padded on the left to a fixed
 * width. The padding never shortens a number, so callers pass numbers that rangeNumber has already
 * held to that width.
 */
#include "FiscalReportRequests.h"

#include "Errors.h"

namespace {
QChar typeLetter(TipoReporte tipo)
{
    switch (tipo) {
    case TipoReporte::Detallado: return 'A';
    case TipoReporte::ResumenTotales: return 'S';
    case TipoReporte::ResumenMensual: return 'M';
    }
    // Reached only when tipo holds a value outside the three enumerators; it falls back to the
    // Detallado letter.
    return 'A';
}

QString ddmmyy(const QDate& d) { return d.toString("ddMMyy"); }
// Example: digits(42, 6) gives "000042"; a number wider than width comes out whole and longer.
QString digits(qint64 n, int width) { return QString::number(n).rightJustified(width, '0'); }
}

QString memoriaFiscalPorFechas(TipoReporte tipo, const QDate& inicio, const QDate& fin)
{
    return QString("I2") + typeLetter(tipo) + ddmmyy(inicio) + ddmmyy(fin);
}

QString memoriaFiscalPorNumeros(TipoReporte tipo, qint64 inicio, qint64 fin)
{
    return QString("I3") + typeLetter(tipo) + digits(inicio, 6) + digits(fin, 6);
}

const std::array<AuditKind, 15>& auditKinds()
{
    static const std::array<AuditKind, 15> kinds = {{
        {"Facturas", 'F', 'f'},
        {"Notas de Credito", 'C', 'c'},
        {"Notas de Debito", 'D', 'd'},
        {"Facturas y Notas de Credito", 'T', 't'},
        {"Reporte X", 'X', 'x'},
        {"Reporte Z", 'Z', 'z'},
        {"Ram Clear", 'r', 'r'},
        {"Copias", 'w', 'w'},
        {"Error de Hardware", 'Y', 'y'},
        {"Lectura de Memoria Fiscal", 'E', 'e'},
        {"Documento no Fiscal (Excepto RAM Clear, Copias y Reporte X)", 'S', 's'},
        {"Documento No Fiscal", 'A', 'a'},
        {"Todos Los Documentos, Excepto  Copias y Bloqueos", 'N', 'n'},
        {"Todos los Documentos", '*', '@'},
        {"Ultimo Documento", 'U', 'U'},
    }};
    return kinds;
}

QString auditoriaPorFechas(int kind, const QDate& inicio, const QDate& fin)
{
    // at() throws std::out_of_range for a kind outside 0 to 14. The date form uses the third
    // letter of the entry, for example 'f' for kind 0, and puts a "0" before each date.
    return QString("R") + auditKinds().at(kind).dateLetter + "0" + ddmmyy(inicio) + "0" + ddmmyy(fin);
}

QString auditoriaPorNumeros(int kind, qint64 inicio, qint64 fin)
{
    // Example: kind 0 with 1 to 25 gives "RF00000010000025", using the second letter of the entry.
    return QString("R") + auditKinds().at(kind).numberLetter + digits(inicio, 7) + digits(fin, 7);
}

QString auditoriaPorRuc(const QString& ruc) { return "RK" + ruc; }

// The first three entries of auditKinds are Facturas, Notas de Credito and Notas de Debito; any
// other index gives an empty kind.
QString spoolerKind(int kind) { return kind >= 0 && kind <= 2 ? QString::number(kind) : QString(); }

bool isRangeText(const QString& text)
{
    // An empty text passes, since it has no character to reject.
    for (QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

qint64 rangeNumber(const QString& text, int digits)
{
    // A cleared field counts as 0 instead of failing the conversion.
    const QString value = text.isEmpty() ? "0" : text;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    // toLongLong alone would take a sign such as "-1"; isRangeText rejects every character but a
    // digit, and ok is false for digit strings too long for qint64.
    if (!ok || !isRangeText(value))
        throw AppError(QString("'%1' no es un numero valido.").arg(value));
    // limit is 10 to the power digits: for 7 it is 10000000, so 9999999 passes and 10000000
    // throws.
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    if (n >= limit)
        throw AppError(QString("El rango admite numeros de hasta %1 digitos; '%2' no cabe.").arg(digits).arg(value));
    return n;
}
