/*
 * Turns HKA printer codes into Spanish texts and reads the S1 and S2 status answer lines into
 * tgIFS1 and tgIFS2. Fields are read at fixed 1-based positions. An answer shorter than its layout
 * gives a struct without valid set. A non-numeric field or an impossible date throws AppError.
 * firstAnswerLine takes the line to parse from an answer file's raw bytes.
 */
#include "HkaStatus.h"

#include "Ansi.h"
#include "Errors.h"
#include "Rounding.h"

#include <QMap>

QString TextoEstado(int status)
{
    // Indexed by status code, 0 to 12.
    static const char* const texts[] = {
        "Status desconocido",
        "En modo de prueba y espera",
        "En modo de prueba y emision de documentos fiscales",
        "En modo de prueba y emision de documentos no fiscales",
        "En modo fiscal y espera",
        "En modo fiscal y emision de documentos fiscales",
        "En modo fiscal y emision de documentos no fiscales",
        "En modo fiscal y cercana carga completa de la memoria fiscal y en espera",
        "En modo fiscal y cercana carga completa de la memoria fiscal y en emision de documentos fiscales",
        "En modo fiscal y cercana carga completa de la memoria fiscal y en emision de documentos no fiscales",
        "En modo fiscal y carga completa de la memoria fiscal y en espera",
        "En modo fiscal y carga completa de la memoria fiscal y en emision de documentos fiscales",
        "En modo fiscal y carga completa de la memoria fiscal y en emision de documentos no fiscales",
    };
    // Codes outside 0 to 12 give an empty string.
    return status >= 0 && status <= 12 ? QString(texts[status]) : QString();
}

QString TextoError(int error)
{
    static const QMap<int, QString> texts = {
        {1, "Fin de la entrega del papel."},
        {2, "Error de indole mecanico en la entrega del papel"},
        {3, "Fin de la entrega del papel y error mecanico"},
        {80, "Comando invalido/Valor invalido"},
        {84, "Tasa invalida"},
        {88, "No hay asignadas directivas"},
        {92, "Comando Invalido"},
        {96, "Error fiscal"},
        {100, "Error de la memoria fiscal"},
        {108, "Memoria fiscal llena"},
        {112, "Buffer completo (Debe enviar el comando de reinicio)"},
        {128, "Error en la comunicacion"},
        {137, "No hay respuesta, Intente nuevamente."},
        {144, "Error LRC"},
        {145, "Error interno API / Verifique la conexion de la impresora, entrega de papel y si esta encendida."},
        {153, "Error en la apertura del archivo"},
    };
    // Unknown codes give an empty QString.
    return texts.value(error);
}

// These are the table's four waiting states, one for each mode and memory level.
bool isIdleStatus(int status) { return status == 1 || status == 4 || status == 7 || status == 10; }

namespace {
// 1-based positions, as the answer layouts are given.
QString field(const QString& answer, int position, int length) { return answer.mid(position - 1, length); }

long long number(const QString& answer, int position, int length)
{
    const QString text = field(answer, position, length);
    bool ok = false;
    // Trimming lets space-padded fields parse; "00000124" gives 124, and "12x" throws.
    const long long value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(QString("'%1' no es un valor entero valido").arg(text));
    return value;
}

// A document number: kept as the printer wrote it, but it must be a number.
QString documentNumber(const QString& answer, int position)
{
    // Only checks the text; the leading zeros are kept, so 124 stays "00000124".
    number(answer, position, 8);
    return field(answer, position, 8);
}

long double amount(const QString& answer, int position, int length)
{
    // Cents to units rounded to two places: "0000000003900" gives 39.00.
    return RoundHalfUp(2, static_cast<long double>(number(answer, position, length)) / 100.0L);
}
}

QString firstAnswerLine(const QByteArray& fileContent)
{
    const qsizetype end = fileContent.indexOf('\n');
    // Cuts at the first newline and drops carriage returns after converting from the ANSI code
    // page.
    return fromAnsi(end < 0 ? fileContent : fileContent.left(end)).remove('\r');
}

tgIFS1 LeerS1(const QString& answer)
{
    tgIFS1 s;
    if (answer.size() < 128)
        return s;
    s.Comando = field(answer, 1, 2);
    s.NumeroCajero = field(answer, 3, 2);
    // Divided by 100 but not rounded, unlike the S2 amounts.
    s.TotalVentas = static_cast<long double>(number(answer, 5, 17)) / 100.0L;
    s.UltimaFactura = documentNumber(answer, 22);
    s.NumFacturas = static_cast<int>(number(answer, 30, 5));
    s.UltimaNC = documentNumber(answer, 35);
    s.NumNC = static_cast<int>(number(answer, 43, 5));
    s.UltimaND = documentNumber(answer, 48);
    s.NumND = static_cast<int>(number(answer, 56, 5));
    // Kept as text without the number check the other document numbers get.
    s.UltimoDoctoNoFiscal = field(answer, 61, 8);
    s.NumDoctosNoFiscal = static_cast<int>(number(answer, 69, 5));
    s.ContadorCierres = static_cast<int>(number(answer, 74, 4));
    s.ContadorReporte = static_cast<int>(number(answer, 78, 4));
    s.RUC = field(answer, 82, 20);
    s.DV = field(answer, 102, 2);
    s.Serial = field(answer, 104, 13);
    s.Hora = QTime(static_cast<int>(number(answer, 117, 2)), static_cast<int>(number(answer, 119, 2)),
                   static_cast<int>(number(answer, 121, 2)));
    // The date is ddmmyy from position 123, so "140326" gives 14 March 2026.
    s.Fecha = QDate(static_cast<int>(number(answer, 127, 2)) + 2000, static_cast<int>(number(answer, 125, 2)),
                    static_cast<int>(number(answer, 123, 2)));
    // A day or month out of range, such as 31/02, is rejected here rather than returned.
    if (!s.Fecha.isValid())
        throw AppError(QString("'%1' no es una fecha valida").arg(field(answer, 123, 6)));
    s.valid = true;
    return s;
}

tgIFS2 LeerS2(const QString& answer)
{
    tgIFS2 s;
    // 69 is the length of the layout; Condicion is its last character.
    if (answer.size() < 69)
        return s;
    s.Comando = field(answer, 1, 2);
    s.SubTotalBaseImponible = amount(answer, 4, 13);
    s.SubTotalImpuesto = amount(answer, 18, 13);
    s.DataDummy = field(answer, 32, 13);
    s.Flag28 = field(answer, 45, 6);
    s.MotoPorPagar = amount(answer, 52, 13);
    s.NumeroDePagosRealizados = static_cast<int>(number(answer, 65, 4));
    s.Condicion = static_cast<int>(number(answer, 69, 1));
    s.valid = true;
    return s;
}
