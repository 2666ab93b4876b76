// "Guardar" through the dispatch on a spooler model and on the Bematech model, with the
// shipped spooler simulator and the virtual Bematech printer.
#include "BematechAccess.h"
#include "FiscalPrinting.h"
#include "MovimientoModel.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Returns an empty string for a file that cannot be opened, so the contains checks simply fail.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Builds a one-line sale: the company's printer model is set, fiscal printing is installed, and a
// new movement gets 2 × 12.50 and one group-1 payment of its total. The members are built before
// the constructor body runs.
struct Sale {
    explicit Sale(int idImpresora)
    {
        // Each Sale starts and ends with the Bematech library set to null.
        setBematechLibrary(nullptr);
        env.dm().ExecuteSQL("UPDATE EMPRESA SET IDIMPRESORA = ?", {idImpresora});
        installFiscalPrinting(model);
        model.open();
        model.actNuevoExecute();
        model.tbMovimiento.setValue("TRANSACCION", 1);
        model.tbMovimiento.setValue("IDT", "8-123-456");
        model.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE DE PRUEBA");
        model.appendLine({"A-100", "TORNILLO DE ACERO", 2, "12.50"});
        model.appendPayment(1, model.tbMovimiento.money("TOTAL"));
    }
    ~Sale() { setBematechLibrary(nullptr); }

    TestEnvironment env;
    MovimientoModel model{env.dm()};
};
}

TEST(DispatchFamilies, SpoolerModelGetsTheSimulatorsNumber)
{
    // The simulator date is set before the sale and cleared after the print. The FECHA check below
    // expects that date.
    qputenv("TARNELKAV_SPOOLER_DATE", "15032024");
    Sale sale(5);
    sale.model.actImprimirExecute();
    qunsetenv("TARNELKAV_SPOOLER_DATE");
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(sale.model.tbMovimiento.text("DOCUMENTO").endsWith(" 00000001"))
        << sale.model.tbMovimiento.text("DOCUMENTO").toStdString();
    EXPECT_EQ(sale.model.tbMovimiento.value("FECHA").toDate(), QDate(2024, 3, 15));
    // Completion is kept in a static flag of MovimientoModel.
    EXPECT_TRUE(MovimientoModel::ImpresionCompletada);
    EXPECT_TRUE(readText(sale.env.dataFolder() + "/spooler-journal.txt").contains("TORNILLO DE ACERO"));
}

TEST(DispatchFamilies, BematechModelPrintsOnTheVirtualPrinter)
{
    Sale sale(14);
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(sale.model.tbMovimiento.text("DOCUMENTO").endsWith(" 00000001"))
        << sale.model.tbMovimiento.text("DOCUMENTO").toStdString();
    // Model 14 must mark the movement printed with FLAGIMPRESO 1.
    EXPECT_EQ(sale.model.tbMovimiento.integer("FLAGIMPRESO"), 1);
    EXPECT_TRUE(readText(sale.env.dataFolder() + "/bematech/journal.txt").contains("TORNILLO"));
}

// After 999999 the Bematech printer numbers from 1 again: the new 00000001 is stored as
// printed, beside the older document that holds the same number, one turn of the counter
// later; the journal finishes it and nothing is left in doubt.
TEST(DispatchFamilies, BematechNumberGivenAgainAfterItsTurnIsStored)
{
    Sale sale(14);
    sale.model.actImprimirExecute();
    const qlonglong older = sale.model.tbMovimiento.integer("IDMOVIMIENTO");
    // The library is set to null before the printer's state file is edited, and lastInvoice is
    // moved to 999999 so the next invoice is numbered 1 again.
    setBematechLibrary(nullptr);
    const QString statePath = sale.env.dataFolder() + "/bematech/state.txt";
    QString state = readText(statePath);
    state.replace("lastInvoice=1\n", "lastInvoice=999999\n");
    QFile stateFile(statePath);
    ASSERT_TRUE(stateFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stateFile.write(state.toUtf8());
    stateFile.close();

    sale.model.actNuevoExecute();
    sale.model.tbMovimiento.setValue("TRANSACCION", 1);
    sale.model.tbMovimiento.setValue("IDT", "8-123-457");
    sale.model.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE DE LA VUELTA");
    sale.model.appendLine({"A-100", "TORNILLO DE ACERO", 1, "3.00"});
    sale.model.appendPayment(1, sale.model.tbMovimiento.money("TOTAL"));
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    const qlonglong newer = sale.model.tbMovimiento.integer("IDMOVIMIENTO");
    ASSERT_NE(newer, older);
    const QString sql = "SELECT DOCUMENTO || ' ' || VUELTA FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?";
    // Both movements hold the same document number and differ only in VUELTA, 0 and 1.
    EXPECT_EQ(sale.env.dm().FastQuery(sql, {older}).toString(), "BEMAVIRT00001 00000001 0");
    EXPECT_EQ(sale.env.dm().FastQuery(sql, {newer}).toString(), "BEMAVIRT00001 00000001 1");
    // Every DIARIOIMPRESION entry must end as TERMINADO.
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT COUNT(*) FROM DIARIOIMPRESION WHERE ESTADO <> 'TERMINADO'").toInt(), 0);
}

TEST(DispatchFamilies, BematechCustomerLimitsAreCheckedFirst)
{
    Sale sale(14);
    // 19 characters is one over the 18-character limit, so the print is refused at once with this
    // message and DOCUMENTO stays kEnProceso.
    sale.model.tbMovimiento.setValue("IDT", QString(19, '9'));
    sale.model.actImprimirExecute();
    EXPECT_EQ(sale.env.notes.messages,
              QStringList{"ERROR: Identificacion de cliente no puede ser mayor de 18 Caracteres"});
    EXPECT_EQ(sale.model.tbMovimiento.text("DOCUMENTO"), kEnProceso);
}
