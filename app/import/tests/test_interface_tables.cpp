// FACTURA_FISCAL end to end on a real PostgreSQL server (kind 7), its Oracle twin on
// SQLite (kind 10) and MySQL's factfiscal on MariaDB (kind 11): the real print dispatch,
// the virtual HKA printer, and the write-back read again from the source.
#include "ImportDesk.h"
#include "OdbcPeers.h"
#include "SourceTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using SourceTables::facturaFiscalRow;

struct Kind7 {
    Kind7() : connection(OdbcPeers::freshPostgresDatabase())
    {
        source.open({connection, {}, {}});
        SourceTables::createFacturaFiscal(source, SourceTables::Flavour::FacturaFiscal);
    }
    void add(const QVariantMap& values) { SourceTables::insert(source, "FACTURA_FISCAL", facturaFiscalRow(values)); }
    QStringList flags(const QString& key)
    {
        return SourceTables::column(source, "FACTURA_FISCAL", "FLAG_OPERADO", "DOCTOREF", key);
    }
    std::unique_ptr<ImportDesk> desk()
    {
        return std::make_unique<ImportDesk>(7, QStringList{},
                                            QVariantMap{{"CONECCION", connection}, {"ACTIVACION", "CIA1"}});
    }
    QString connection;
    OdbcSource source{"test-source"};
};

QString header(ImportDesk& d, const QString& enlace, const QString& column)
{
    return d.env.dm()
        .FastQuery(QString("SELECT TRIM(CAST(%1 AS VARCHAR(200))) FROM MOVIMIENTO WHERE ENLACE = ?").arg(column), {enlace})
        .toString();
}

QStringList lines(ImportDesk& d, const QString& enlace)
{
    QStringList out;
    QSqlQuery q = d.env.db().exec("SELECT l.DESCRIPCION, CAST(l.CANTIDAD AS VARCHAR(30)), CAST(l.PRECIO AS "
                                  "VARCHAR(30)), CAST(l.DESCUENTO AS VARCHAR(30)), l.IDARANCEL FROM MOVIMIENTODETALLE l "
                                  "JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = l.IDMOVIMIENTO WHERE m.ENLACE = ? "
                                  "ORDER BY l.IDMOVIMIENTODETALLE",
                                  {enlace});
    while (q.next())
        out << QString("%1|%2|%3|%4|%5").arg(q.value(0).toString().trimmed(), q.value(1).toString(),
                                              q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    return out;
}

QString payments(ImportDesk& d, const QString& enlace)
{
    QStringList out;
    QSqlQuery q = d.env.db().exec("SELECT p.IDFORMAPAGO, CAST(p.VALOR AS VARCHAR(30)), p.OBSERVACION FROM MOVIMIENTOPAGO "
                                  "p JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = p.IDMOVIMIENTO WHERE m.ENLACE = ? "
                                  "ORDER BY p.IDMOVIMIENTOPAGO",
                                  {enlace});
    while (q.next())
        out << QString("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed());
    return out.join("; ");
}
}

TEST(InterfaceTables, Kind7PrintsEveryPendingDocumentOfItsCompanyAndWritesTheNumberBack)
{
    Kind7 k;
    const QString longText = QString("TEXTO ").repeated(15);  // 90 characters
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"NOMBRE", "ANA O'HARA"},
           {"FACREF", "000123 A"}, {"VENDEDOR", "PEDRO"}, {"COMENTARIOL1", "GRACIAS"}, {"DESCUENTO", 150.0},
           {"DESCRIPCION", "TORNILLO   DE    ACERO"}, {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"CANTIDAD", 1.0}, {"PRECIO", 10.0},
           {"DESCUENTO", 12.345}, {"DESCRIPCION", "TUERCA"}, {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"CANTIDAD", 0.0}, {"DESCRIPCION", longText},
           {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    k.add({{"DOCTOREF", "F-2"}, {"SECUENCIA", 2}, {"TRANSACCION", "2"}, {"FACREF", "F-1"}, {"CHEQUE", 5.0}, {"FORMA_PAGO", "CHEQUE"}});
    k.add({{"DOCTOREF", "OTRA"}, {"SECUENCIA", 3}, {"CODIGO_CIA", "CIA2"}});
    k.add({{"DOCTOREF", "HECHO"}, {"SECUENCIA", 4}, {"FLAG_OPERADO", "1"}});

    auto d = k.desk();
    ASSERT_EQ(d->engine->pass()->timerName(), "Timer2");
    ASSERT_EQ(d->engine->pass()->state(), PolledPass::State::Waiting) << d->env.notes.messages.join("|").toStdString();
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    EXPECT_EQ(d->printed, (QStringList{"F-1 -> VIRTUAL000001 00000001", "F-2 -> VIRTUAL000001 00000001"}));
    EXPECT_EQ(d->tick(), PassEnd::Idle) << "nothing is printed twice";

    EXPECT_EQ(header(*d, "F-1", "NOMBRECLIENTE"), "ANA OHARA");
    EXPECT_EQ(header(*d, "F-1", "DOCUMENTOREF"), "000123");
    EXPECT_EQ(header(*d, "F-1", "SERIEREF"), "A");
    EXPECT_EQ(header(*d, "F-1", "PIEPAG1"), "GRACIAS");
    EXPECT_EQ(header(*d, "F-1", "USUARIO"), "caja1");
    EXPECT_EQ(header(*d, "F-2", "TRANSACCION"), "2");
    EXPECT_EQ(d->env.dm().FastQuery("SELECT v.NOMBRE FROM MOVIMIENTO m JOIN VENDEDOR v ON v.IDVENDEDOR = m.IDVENDEDOR "
                                    "WHERE m.ENLACE = 'F-1'").toString().trimmed(), "PEDRO");
    EXPECT_EQ(lines(*d, "F-1"), (QStringList{"TORNILLO DE ACERO|2.000|12.5000|0.00|2", "TUERCA|1.000|10.0000|12.35|2",
                                             longText.left(38) + "|0.000|0.0000|0.00|0",
                                             longText.mid(38, 38) + "|0.000|0.0000|0.00|0",
                                             longText.mid(76).trimmed() + "|0.000|0.0000|0.00|0"}));
    EXPECT_EQ(payments(*d, "F-1"), "2 " + header(*d, "F-1", "TOTAL") + " TARJETA");
    EXPECT_EQ(payments(*d, "F-2"), "7 " + header(*d, "F-2", "TOTAL") + " CHEQUE");

    EXPECT_EQ(k.flags("F-1"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(k.flags("F-2"), QStringList{"1"});
    EXPECT_EQ(k.flags("OTRA"), QStringList{"0"}) << "another company's rows are not touched";
    const SourceRow written = k.source.rows("SELECT DOCTO, ITBM, FECHA FROM FACTURA_FISCAL WHERE DOCTOREF = 'F-2'").first();
    EXPECT_EQ(written.text("DOCTO"), "VIRTUAL000001 00000001");
    EXPECT_EQ(written.text("ITBM"), header(*d, "F-2", "IMPUESTO"));
    EXPECT_EQ(written.text("FECHA"), d->env.clock.now().date().toString("yyyyMMdd"));
    EXPECT_TRUE(d->model->Memo1().join('\n').contains("UPDATE FACTURA_FISCAL")) << "the write-back shows in Memo1";
}
