/*
 * Helpers shared by the Bematech routines: turning result codes into AppError, shaping arguments
 * into the fixed forms the library takes, and reading answers. Each read helper fills a buffer of
 * the library's width, then parses it, so an answer that cannot be parsed throws instead of giving
 * a date or number.
 */
#include "BematechCalls.h"

#include "Ansi.h"
#include "Errors.h"
#include "Rounding.h"
#include "uComandosBematech.h"

#include <cmath>

namespace bematech_calls {

void check(int code)
{
    if (code != fiscal::BematechCode::Ok)
        throw AppError(TextoErrorBematech(code));
}

std::string ansi(const QString& text) { return toAnsi(text).toStdString(); }

std::string fixedWidth(const Decimal& value, int decimals, int width)
{
    // scaledInteger gives value x 10^decimals as an integer, so 12.50 with 2 decimals and width 8
    // gives "00001250". A number longer than the width is left whole, not cut.
    return QString::number(value.scaledInteger(decimals)).rightJustified(width, '0').toStdString();
}

std::string aliquota(int arancel)
{
    // Arancel 1 maps to "FF", and 2 to 4 map to "1" to "3"; for example, arancel 3 reads codes[2],
    // which is "2".
    static const char* const codes[] = {"FF", "1", "2", "3"};
    if (arancel < 1 || arancel > 4)
        throw AppError(QString("El arancel %1 no tiene alicuota en la impresora Bematech (aranceles 1 a 4).").arg(arancel));
    return codes[arancel - 1];
}

QDate printerDateOf(const std::string& ddmmyy)
{
    const QString text = QString::fromLatin1(ddmmyy.c_str());
    // Characters 0-1 are the day, 2-3 the month and 4-5 the year after 2000, so "150324" gives
    // 2024-03-15. Non-digits give 0, which makes the date invalid.
    const QDate date(text.mid(4, 2).toInt() + 2000, text.mid(2, 2).toInt(), text.left(2).toInt());
    if (!date.isValid())
        throw AppError(QString("Fecha de la impresora invalida: '%1'").arg(text));
    return date;
}

QString serialOf(const std::string& buffer) { return QString::fromLatin1(buffer.c_str()).remove(' '); }

int counterOf(const std::string& buffer)
{
    const QString text = QString::fromLatin1(buffer.c_str()).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 0)
        throw AppError(QString("Contador de la impresora ilegible: '%1'").arg(text));
    return number;
}

void verifyStatus(fiscal::BematechLibrary& library)
{
    int ack = 0, st1 = 0, st2 = 0;
    check(library.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2));
}

QString readSerial(fiscal::BematechLibrary& library)
{
    std::string buffer(fiscal::kBematechSerialWidth, ' ');
    check(library.Bematech_FI_NumeroSerie(buffer));
    return serialOf(buffer);
}

Counter readCounter(fiscal::BematechLibrary& library, int kind)
{
    std::string buffer(fiscal::kBematechCounterWidth, ' ');
    Counter counter;
    if (kind == 1)
        counter.code = library.Bematech_FI_ContadorCuponFiscalMFD(buffer);
    else if (kind == 2)
        counter.code = library.Bematech_FI_ContadorNotaDeCreditoMFD(buffer);
    else
        throw AppError("Transaccion no soportada en impresora fiscal");
    // Only a successful call's buffer is parsed. On failure lastNumber stays 0, and the code is
    // returned for the caller to judge.
    if (counter.code == fiscal::BematechCode::Ok)
        counter.lastNumber = counterOf(buffer);
    return counter;
}

}  // namespace bematech_calls
