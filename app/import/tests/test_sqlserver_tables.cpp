// The SQL Server interface tables, on a real PostgreSQL server in their place: kind 6
// (the tips table) and kind 12 (the Interface table), polled and on demand, with their
// declared row counts, payment allocation and write-back read again from the source.
#include "ImportDesk.h"
#include "OdbcPeers.h"
#include "SourceTables.h"

#include <gtest/gtest.h>

namespace {
struct SqlServerSource {
    SqlServerSource(int kind, const QString& table) : kind(kind), table(table), connection(OdbcPeers::freshPostgresDatabase())
    {
        // The source is opened in the constructor body, after every member including connection is
        // initialised, and the table is created before any desk can read it.
        source.open({connection, {}, {}});
        if (kind == 6)
            SourceTables::createTips(source, table);
        else
            SourceTables::createInterface(source, table);
    }
    // Rows are shaped by the builder for the kind, so a case passes only the columns it cares
    // about.
    void add(const QVariantMap& values)
    {
        SourceTables::insert(source, table, kind == 6 ? SourceTables::tipsRow(values) : SourceTables::interfaceRow(values));
    }
    // Builds a new desk for the kind on the same source, with the connection under CONECCION and
    // the table name under ACTIVACION. A test can build one after adding rows.
    std::unique_ptr<ImportDesk> desk()
    {
        return std::make_unique<ImportDesk>(kind, QStringList{}, QVariantMap{{"CONECCION", connection}, {"ACTIVACION", table}});
    }
    int kind;
    QString table;
    QString connection;
    OdbcSource source{"test-sqlserver"};
};

// Lists the payments of the document with that ENLACE and TRANSACCION as "form value" pairs joined
// by "; ", in IDMOVIMIENTOPAGO order, so the order of allocation is visible, as in "1 60.00; 2
// 40.00". It gives an empty string when there are none.
QString payments(ImportDesk& d, const QString& enlace, int transaccion = 1)
{
    QStringList out;
    // VALOR is cast to text so the comparison sees the database's own decimal formatting.
    QSqlQuery q = d.env.db().exec("SELECT p.IDFORMAPAGO, CAST(p.VALOR AS VARCHAR(30)) FROM MOVIMIENTOPAGO p JOIN "
                                  "MOVIMIENTO m ON m.IDMOVIMIENTO = p.IDMOVIMIENTO WHERE m.ENLACE = ? AND "
                                  "m.TRANSACCION = ? ORDER BY p.IDMOVIMIENTOPAGO",
                                  {enlace, transaccion});
    while (q.next())
        out << q.value(0).toString() + " " + q.value(1).toString();
    return out.join("; ");
}

// Reads one MOVIMIENTO column of the document with that ENLACE, trimmed, as text. The column name
// is spliced into the SQL, so callers pass only literal column names.
QString header(ImportDesk& d, const QString& enlace, const QString& column)
{
    return d.env.dm()
        .FastQuery(QString("SELECT TRIM(CAST(%1 AS VARCHAR(200))) FROM MOVIMIENTO WHERE ENLACE = ?").arg(column), {enlace})
        .toString();
}
}

TEST(SqlServerTables, Kind6TakesADocumentOnceAllItsRowsAreThereAndAllocatesItsPayments)
{
    // Four rows of T1 are declared but only three are added here, so the first pass must leave T1
    // alone; T2 and T3 below are one-row documents.
    SqlServerSource s(6, "tips_pos");
    // Four rows of 25.00 declared; tax 0 %, so the total is 100.00.
    for (int row = 1; row <= 3; ++row)
        s.add({{"dsgRegistro", row}, {"ConsecutivoPcGrafico", "T1"}, {"NumeroRegistros", 4}, {"Cantidad", -1.0},
               {"PrecioUnitario", 25.0}, {"ITBM", 0}, {"Efectivo", 60.0}, {"Tarjeta", 50.0},
               {"NombreCliente", "JOSE ``EL TORO`` O'NEIL"}, {"Referencia", "SERIE-A 000456"},
               {"ClienteRazonSocial", "TORO S.A."}, {"DescripcionProducto", "CAFE ``DOBLE``"}});
    // T2 declares no row count and pays 30.00 cash against a total of 100.00.
    s.add({{"dsgRegistro", 10}, {"ConsecutivoPcGrafico", "T2"}, {"PrecioUnitario", 100.0}, {"Cantidad", 1.0},
           {"ITBM", 0}, {"Efectivo", 30.0}});
    // T3 has no payment columns at all.
    s.add({{"dsgRegistro", 11}, {"ConsecutivoPcGrafico", "T3"}, {"PrecioUnitario", 100.0}, {"Cantidad", 1.0},
           {"ITBM", 0}});
    auto d = s.desk();
    // The kind 6 engine runs a polled pass named Timer5 that is already waiting when the desk is
    // built; no explicit open is needed before ticking.
    ASSERT_EQ(d->engine->pass()->timerName(), "Timer5");
    ASSERT_EQ(d->engine->pass()->state(), PolledPass::State::Waiting) << "started as soon as the window is set up";
    // On failure the notes are printed, since they hold the reason a document was refused.
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    // T2 and T3 are numbered 1 and 2 in the order they were added, while T1 is skipped.
    EXPECT_EQ(d->printed, (QStringList{"T2 -> VIRTUAL000001 00000001", "T3 -> VIRTUAL000001 00000002"}))
        << "T1 has three of its four rows";
    EXPECT_EQ(payments(*d, "T2"), "1 100.00") << "cash 30.00 raised to the total";
    EXPECT_EQ(payments(*d, "T3"), "1 100.00") << "no amount at all: cash";

    // The fourth row completes T1. Its quantity is positive, while the first three rows use -1.
    s.add({{"dsgRegistro", 4}, {"ConsecutivoPcGrafico", "T1"}, {"NumeroRegistros", 4}, {"Cantidad", 1.0},
           {"PrecioUnitario", 25.0}, {"ITBM", 0}, {"Efectivo", 60.0}, {"Tarjeta", 50.0}});
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    // T1 takes the next number in the same series, 3.
    EXPECT_EQ(d->printed.last(), "T1 -> VIRTUAL000001 00000003");
    // Cash 60.00 plus card 50.00 is 110.00 against a total of 100.00. Cash is kept whole and the
    // card is cut to what is left: 100.00 - 60.00 = 40.00.
    EXPECT_EQ(payments(*d, "T1"), "1 60.00; 2 40.00");
    // Doubled backquotes turn into a double quote and the apostrophe is dropped.
    EXPECT_EQ(header(*d, "T1", "NOMBRECLIENTE"), "JOSE \"EL TORO\" ONEIL");
    EXPECT_EQ(header(*d, "T1", "CLIENTEALIAS"), "TORO S.A.");
    // Referencia is split at the space: the first part is the series and the rest the document
    // number.
    EXPECT_EQ(header(*d, "T1", "SERIEREF"), "SERIE-A");
    EXPECT_EQ(header(*d, "T1", "DOCUMENTOREF"), "000456");
    // Only the first three rows carry the description, each with -1, so three lines have quantity
    // 1 under it.
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE DESCRIPCION = 'CAFE \"DOBLE\"' AND CANTIDAD = 1"), 3)
        << "a negative quantity is taken as its size";
    // The write-back is checked on the row that completed the document.
    const SourceRow written = s.source.rows("SELECT * FROM tips_pos WHERE dsgRegistro = 4").first();
    EXPECT_EQ(written.text("FacturaTarnel"), "VIRTUAL000001 00000003");
    // 4 rows x 25.00 with 0 % tax gives 100.00, and the tax amount 0.00.
    EXPECT_EQ(written.number("MontoVerificado").toString(2), "100.00");
    EXPECT_EQ(written.number("MontoIVVerificado").toString(2), "0.00");
    EXPECT_EQ(written.text("FechaTarnel"), d->env.clock.now().date().toString("yyyyMMdd"));
    // With every document written back, the next pass finds nothing to take.
    EXPECT_EQ(d->tick(), PassEnd::Idle);
}

TEST(SqlServerTables, Kind12PrintsTheInvoiceAndTheCreditNoteOfOneKeyAsTwoDocuments)
{
    SqlServerSource s(12, "interfaz_fe");
    // Rows 1 and 2 form the I1 invoice (two rows declared). Row 3 carries idTransaccion 2, a
    // credit note of the same key.
    s.add({{"Correlativo", 1}, {"DocumentoOrigen", "I1"}, {"NumRegistros", 2}, {"DetalleITEMidImpuesto", 2},
           {"FormaPagoTarjeta", 5.0}, {"ClienteNombre", "ANA ``LA BELLA``"}});
    s.add({{"Correlativo", 2}, {"DocumentoOrigen", "I1"}, {"NumRegistros", 2}, {"DetalleITEMCantidad", 0.0},
           {"DetalleITEMDescripcion", "NOTA DEL PEDIDO"}, {"DetalleITEMCodigo", "N-1"}});
    s.add({{"Correlativo", 3}, {"DocumentoOrigen", "I1"}, {"idTransaccion", 2}, {"NCDocumentoReferencia", "FAC 0001"},
           {"FormaPagoEfectivo", 50.0}});
    auto d = s.desk();
    ASSERT_EQ(d->engine->pass()->timerName(), "tmInterface");
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    // Both documents print as number 00000001, each the first of its own series.
    ASSERT_EQ(d->printed, (QStringList{"I1 -> VIRTUAL000001 00000001", "I1 -> VIRTUAL000001 00000001"}))
        << "an invoice and a credit note, each numbered in its own series";
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTO WHERE ENLACE = 'I1'"), 2);
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE l JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = l.IDMOVIMIENTO "
                       "WHERE m.ENLACE = 'I1' AND m.TRANSACCION = 1 AND l.IDARANCEL = 2"),
              1);
    // Row 2 has quantity 0 and only a description, yet its code survives on a line without tax.
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE CODIGO = 'N-1' AND IDARANCEL = 0"), 1)
        << "a text-only line keeps its code";
    // The invoice total is read back from the database, so the payment check does not fix its
    // value.
    const QString invoiceTotal =
        d->env.dm().FastQuery("SELECT CAST(TOTAL AS VARCHAR(20)) FROM MOVIMIENTO WHERE ENLACE = 'I1' AND TRANSACCION = 1")
            .toString();
    EXPECT_EQ(payments(*d, "I1", 1), "2 " + invoiceTotal) << "card 5.00 raised to the total";
    // Only the payment form of the credit note is checked, not its amount.
    EXPECT_EQ(payments(*d, "I1", 2).left(2), "1 ");
    // NCDocumentoReferencia "FAC 0001" is split into series and document number like Referencia in
    // kind 6.
    EXPECT_EQ(d->env.dm().FastQuery("SELECT TRIM(SERIEREF) || '/' || TRIM(DOCUMENTOREF) FROM MOVIMIENTO WHERE ENLACE = "
                                    "'I1' AND TRANSACCION = 2").toString(),
              "FAC/0001");
    // Every source row of I1, the credit-note row included, receives the printed number.
    for (const SourceRow& row : s.source.rows("SELECT * FROM interfaz_fe"))
        EXPECT_EQ(row.text("RetornoImpresoraDocumento"), "VIRTUAL000001 00000001");
    EXPECT_EQ(d->tick(), PassEnd::Idle);
}

TEST(SqlServerTables, OnDemandChecksTheReferenceAndTheDeclaredCount)
{
    struct Case {
        int kind;
        const char* enlace;
        const char* message;
    };
    const Case cases[] = {
        {6, "", "Debe ingresar documento de enlace."},
        {6, "NADA", "ERROR: Referencia invalida."},
        {12, "NADA", "Referencia invalida."},
        {12, "CORTO", "Error Cantidad de Registros Invalida"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the kind and the reference.
        SCOPED_TRACE(QString("%1 '%2'").arg(c.kind).arg(c.enlace).toStdString());
        SqlServerSource s(c.kind, "fuente");
        // The one row declares two rows, so the key CORTO is short by one.
        s.add({{c.kind == 6 ? "ConsecutivoPcGrafico" : "DocumentoOrigen", "CORTO"},
               {c.kind == 6 ? "NumeroRegistros" : "NumRegistros", 2}});
        auto d = s.desk();
        d->model->actNuevoExecute();
        d->model->tbMovimiento.setValue("TRANSACCION", 1);
        d->model->tbMovimiento.setValue("ENLACE", c.enlace);
        // A refusal may arrive either as a note or as an AppError. Both end up in the notes, so
        // every case is compared the same way.
        try {
            d->model->actImportarExecute();
        } catch (const AppError& e) {
            d->env.notes.messages << e.message();
        }
        EXPECT_EQ(d->env.notes.messages.join("|"), c.message);
        // No refused case may leave any detail line behind.
        EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 0);
    }
}

TEST(SqlServerTables, Kind12OnDemandReadsTheDocumentOfTheChosenKind)
{
    SqlServerSource s(12, "interfaz_fe");
    // One row declared and present, so the on-demand import takes it.
    s.add({{"DocumentoOrigen", "I7"}, {"NumRegistros", 1}, {"DetalleITEMidImpuesto", 1}});
    auto d = s.desk();
    d->model->actNuevoExecute();
    d->model->tbMovimiento.setValue("TRANSACCION", 1);
    d->model->tbMovimiento.setValue("ENLACE", "I7");
    d->model->actImportarExecute();
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1) << d->env.notes.messages.join("|").toStdString();
    // Printing on demand also writes the number back to the source row.
    d->model->actImprimirExecute();
    EXPECT_EQ(s.source.rows("SELECT * FROM interfaz_fe").first().text("RetornoImpresoraDocumento"),
              "VIRTUAL000001 00000001");
}

// NULL in every column but the key, the kind and the count: the pass stops on the document
// with a clear cause; nothing is stored or printed and the row stays pending.
TEST(SqlServerTables, Kind12ADocumentOfNullsStopsThePassAndStaysPending)
{
    SqlServerSource s(12, "interfaz_fe");
    QVariantMap nulls;
    // Every listed column is set to NULL; the row builder supplies the rest.
    for (const char* column :
         {"NCDocumentoReferencia", "NombreVendedor", "Obervaciones", "ClienteCodigo", "ClienteNombre",
          "ClienteDireccion", "DetalleITEMCodigo", "DetalleITEMDescripcion", "DetalleITEMCantidad",
          "DetalleITEMPrecioUnitario", "DetalleITEMDescuentoValor", "DetalleITEMidImpuesto", "FormaPagoEfectivo",
          "FormaPagoTarjeta", "FormaPagoCheque", "FormaPagoCredito"})
        nulls[column] = QVariant();
    s.add(nulls);
    auto d = s.desk();
    // The pass halts instead of skipping the document.
    EXPECT_EQ(d->tick(), PassEnd::Halted);
    EXPECT_EQ(d->env.notes.messages.join("|"),
              "ERROR. al Importar informacion. Documento I1: Debe ingresar un valor en el campo Nombre.");
    EXPECT_TRUE(d->printed.isEmpty());
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTO"), 0);
    // The row still has no printer return, so it stays pending for a later pass.
    EXPECT_EQ(s.source.rows("SELECT * FROM interfaz_fe WHERE RetornoImpresoraDocumento IS NULL").size(), 1);
}
