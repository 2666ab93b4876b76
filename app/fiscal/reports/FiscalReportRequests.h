#pragma once
// The requests of the fiscal report windows, as text: the HKA commands of the fiscal
// memory and audit memory reports, the document kinds of the audit memory, and the
// range fields those reports read. No printer is touched here.
#include <QChar>
#include <QDate>
#include <QString>
#include <array>

// "Tipo de Reporte" of the fiscal memory window.
enum class TipoReporte { Detallado, ResumenTotales, ResumenMensual };

// "I2" + type + start DDMMYY + end DDMMYY.
QString memoriaFiscalPorFechas(TipoReporte tipo, const QDate& inicio, const QDate& fin);
// "I3" + type + start and end with 6 digits each.
QString memoriaFiscalPorNumeros(TipoReporte tipo, qint64 inicio, qint64 fin);
inline const QString kUltimoDocumento = "RU00000000000000";

struct AuditKind {
    const char* caption;
    QChar numberLetter;
    QChar dateLetter;
};
// The 15 document kinds of "Tipo de Documento", in the window's order.
const std::array<AuditKind, 15>& auditKinds();
// "R" + date letter + "0" + start DDMMYY + "0" + end DDMMYY.
QString auditoriaPorFechas(int kind, const QDate& inicio, const QDate& fin);
// "R" + number letter + start and end with 7 digits each.
QString auditoriaPorNumeros(int kind, qint64 inicio, qint64 fin);
// "RK" + the identification as typed.
QString auditoriaPorRuc(const QString& ruc);
inline const QString kEstadoMemoria = "E";
// The document kind of a spooler reprint: "0", "1", "2" for the first three kinds, else empty.
QString spoolerKind(int kind);

// A range field ("Rango Inicial", "Rango Final"): only the digits 0 to 9 may be typed.
bool isRangeText(const QString& text);
// The number a range field holds; empty counts as 0. A value that is not a number or
// does not fit in `digits` digits throws AppError with the text to show.
qint64 rangeNumber(const QString& text, int digits);
