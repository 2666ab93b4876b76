/*
 * Builds the statement that writes a printed document's number back into its source row.
 * writeBackRule picks, per import kind, the target table and the columns to set and to match.
 * readPrintedTransaction loads the stored values of the movement. buildWriteBack turns rule and
 * values into UPDATE text plus a list of values bound in placeholder order, and a table name from
 * EMPRESA.ACTIVACION enters that text only after sourceTableName accepts it.
 */
#include "WriteBack.h"

#include "Errors.h"
#include "MovimientoModel.h"
#include "TdmGeneral.h"

#include <QRegularExpression>

std::optional<WriteBackRule> writeBackRule(int tipoInterfaz)
{
    using V = PrintedValue;
    // Kinds 7 and 11 name a fixed table; kinds 6, 10 and 12 leave it empty, so the table comes
    // from ACTIVACION. Any other kind yields nullopt and nothing is written back.
    switch (tipoInterfaz) {
    case 6:
        return WriteBackRule{{},
                             {{"FechaTarnel", V::FechaYmd},
                              {"FacturaTarnel", V::Documento},
                              {"MontoIVVerificado", V::Impuesto},
                              {"MontoVerificado", V::Total}},
                             {{"ConsecutivoPcGrafico", V::Enlace}}};
    case 7:
        return WriteBackRule{"FACTURA_FISCAL",
                             {{"DOCTO", V::Documento}, {"ITBM", V::Impuesto}, {"FECHA", V::FechaYmd},
                              {"FLAG_OPERADO", V::TextOne}},
                             {{"TRANSACCION", V::TransaccionText}, {"DOCTOREF", V::Enlace},
                              {"CODIGO_CIA", V::Activacion}}};
    case 10:
        return WriteBackRule{{},
                             {{"DOCUMENTO", V::Documento}, {"ITBM", V::Impuesto}, {"FECHA", V::FechaDmy},
                              {"FLAG_OPERADO", V::NumberOne}},
                             {{"TRANSACCION", V::TransaccionText}, {"DOCTOREF", V::Enlace}}};
    case 11:
        return WriteBackRule{"factfiscal",
                             {{"docto", V::Documento}, {"itbm", V::Impuesto}, {"fecha_operado", V::FechaYmd},
                              {"flag_operado", V::TextOne}},
                             {{"transaccion", V::TransaccionText}, {"doctoref", V::Enlace},
                              {"codigo_cia", V::Activacion}}};
    case 12:
        return WriteBackRule{{},
                             {{"RetornoImpresoraFecha", V::FechaYmd}, {"RetornoImpresoraDocumento", V::Documento}},
                             // The same key may be an invoice and a credit note: only the printed one is done.
                             {{"DocumentoOrigen", V::Enlace}, {"idTransaccion", V::Transaccion}}};
    default:
        return std::nullopt;
    }
}

PrintedTransaction readPrintedTransaction(MovimientoModel& model)
{
    return readPrintedTransaction(model.dm(), model.tbMovimiento.integer("IDMOVIMIENTO"));
}

PrintedTransaction readPrintedTransaction(TdmGeneral& dm, qlonglong idMovimiento)
{
    // IMPUESTO and TOTAL are cast to text so that Money::parse reads their decimal digits; a text
    // it cannot parse becomes a zero Money rather than an error.
    QSqlQuery q = dm.DbPrincipal.exec("SELECT DOCUMENTO, CAST(IMPUESTO AS VARCHAR(40)), CAST(TOTAL AS VARCHAR(40)), "
                                      "FECHA, TRANSACCION, ENLACE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?",
                                      {idMovimiento});
    // A missing movement throws ENoDataFound instead of returning empty values.
    if (!Database::next(q))
        throw ENoDataFound();
    PrintedTransaction p;
    p.documento = q.value(0).toString();
    p.impuesto = Money::parse(q.value(1).toString()).value_or(Money());
    p.total = Money::parse(q.value(2).toString()).value_or(Money());
    p.fecha = q.value(3).toDate();
    p.transaccion = q.value(4).toInt();
    p.enlace = q.value(5).toString();
    // ACTIVACION comes from the current EMPRESA row, not from the movement.
    p.activacion = dm.tbEmpresa->text("ACTIVACION");
    return p;
}

QString sourceTableName(const QString& activacion)
{
    static const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    const QString table = activacion.trimmed();
    // The name is trimmed before the check, so " VENTAS " passes as VENTAS. "dbo.VENTAS" or an
    // empty text fail, because only letters, digits and _ may follow a leading letter or _.
    if (!identifier.match(table).hasMatch())
        throw AppError(QString("El nombre de tabla '%1' de ACTIVACION no es valido: use solo letras, numeros y _.")
                           .arg(table));
    return table;
}

namespace {
QVariant valueOf(PrintedValue v, const PrintedTransaction& p)
{
    switch (v) {
    case PrintedValue::Documento:
        return p.documento;
    case PrintedValue::Impuesto:
        return p.impuesto.toString(2);
    case PrintedValue::Total:
        return p.total.toString(2);
    case PrintedValue::FechaYmd:
        return p.fecha.toString("yyyyMMdd");
    case PrintedValue::FechaDmy:
        return p.fecha.toString("dd/MM/yy");
    case PrintedValue::TransaccionText:
        return QString::number(p.transaccion);
    case PrintedValue::Transaccion:
        return p.transaccion;
    case PrintedValue::Enlace:
        return p.enlace;
    case PrintedValue::Activacion:
        return p.activacion;
    // TextOne binds a string and NumberOne an integer; kinds 7 and 11 use the first, kind 10 the
    // second.
    case PrintedValue::TextOne:
        return QString("1");
    case PrintedValue::NumberOne:
        return 1;
    }
    return {};
}

QString tableOf(const WriteBackRule& rule, const PrintedTransaction& p)
{
    return rule.table.isEmpty() ? sourceTableName(p.activacion) : rule.table;
}

QStringList assignments(const QVector<WriteBackColumn>& columns, const PrintedTransaction& p, QVariantList& values)
{
    QStringList parts;
    for (const WriteBackColumn& c : columns) {
        // Each placeholder and its value are appended together, so the values stay in the same
        // order as the ? marks in the text.
        parts << c.column + " = ?";
        values << valueOf(c.value, p);
    }
    return parts;
}
}

WriteBackStatement buildWriteBack(const WriteBackRule& rule, const PrintedTransaction& printed)
{
    WriteBackStatement s;
    s.lines << "UPDATE " + tableOf(rule, printed);
    // SET is built before WHERE because both append to s.values. For kind 10 the six values are
    // DOCUMENTO, ITBM, FECHA and FLAG_OPERADO, then TRANSACCION and DOCTOREF, matching the
    // positions of the placeholders.
    s.lines << "SET " + assignments(rule.set, printed, s.values).join(", ");
    s.lines << "WHERE " + assignments(rule.where, printed, s.values).join(" AND ");
    return s;
}
