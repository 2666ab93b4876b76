#pragma once
// The write-back of ActualizaEnlaces: once a document is printed, one update statement
// puts the printed number into the source row it came from. One table says, per import
// kind, which table and columns; the values are always bound, only a table name from
// the settings goes into the text, and only when it is a plain identifier.
#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

class MovimientoModel;
class TdmGeneral;

// What of the printed transaction a column receives or is matched on.
enum class PrintedValue {
    Documento,        // DOCUMENTO, the printed number
    Impuesto,         // IMPUESTO with two decimals
    Total,            // TOTAL with two decimals
    FechaYmd,         // FECHA as "YYYYMMDD"
    FechaDmy,         // FECHA as "DD/MM/YY"
    TransaccionText,  // the transaction kind as text
    Transaccion,      // the transaction kind as a number
    Enlace,           // ENLACE, the source key
    Activacion,       // EMPRESA.ACTIVACION, the company code
    TextOne,          // the text '1'
    NumberOne,        // the number 1
};

struct WriteBackColumn {
    QString column;
    PrintedValue value;
};

struct WriteBackRule {
    QString table;  // empty: the table EMPRESA.ACTIVACION names
    QVector<WriteBackColumn> set;
    QVector<WriteBackColumn> where;
};

// The kinds that write nothing back get nothing: files are removed instead, and the
// sources read on demand are guarded by ENLACE alone.
std::optional<WriteBackRule> writeBackRule(int tipoInterfaz);

// The stored values of the printed transaction.
struct PrintedTransaction {
    QString documento;
    Money impuesto;
    Money total;
    QDate fecha;
    int transaccion = 0;
    QString enlace;
    QString activacion;
};
PrintedTransaction readPrintedTransaction(MovimientoModel& model);
PrintedTransaction readPrintedTransaction(TdmGeneral& dm, qlonglong idMovimiento);

struct WriteBackStatement {
    QStringList lines;  // the statement as Memo1 shows it
    QVariantList values;
    QString sql() const { return lines.join(' '); }
};
// The table EMPRESA.ACTIVACION names, which goes into statement text: AppError unless it
// is a plain identifier (letters, digits, _).
QString sourceTableName(const QString& activacion);
// AppError when the table named by ACTIVACION is not a plain identifier.
WriteBackStatement buildWriteBack(const WriteBackRule& rule, const PrintedTransaction& printed);
