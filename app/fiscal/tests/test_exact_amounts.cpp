// The largest invoice a document holds, stored and printed on the virtual HKA printer.
#include "FiscalPrinting.h"
#include "MovimientoModel.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Ten units at 999999.99 make 9999999.90, the TOTAL that both the database and the printed tape
// must show below.
TEST(ExactAmounts, TheLargestInvoiceIsStoredAndPrinted)
{
    TestEnvironment env;
    MovimientoModel model{env.dm()};
    installFiscalPrinting(model);
    model.open();
    model.actNuevoExecute();
    model.tbMovimiento.setValue("TRANSACCION", 1);
    model.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE DE PRUEBA");
    model.appendLine({"MAQ", "MAQUINARIA", 10, "999999.99", 1});
    model.appendPayment(1, model.tbMovimiento.money("TOTAL"));
    model.actImprimirExecute();

    // Any message recorded by the environment counts as a refusal; on failure the joined messages
    // are printed.
    EXPECT_TRUE(env.notes.messages.isEmpty()) << env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(MovimientoModel::ImpresionCompletada);
    // The number given after printing must end in a blank and 00000001, because this is the only
    // document printed in a fresh environment.
    EXPECT_TRUE(model.tbMovimiento.text("DOCUMENTO").endsWith(" 00000001")) << model.tbMovimiento.text("DOCUMENTO").toStdString();
    EXPECT_EQ(env.dm().FastQuery("SELECT CAST(TOTAL AS VARCHAR(20)) FROM MOVIMIENTO").toString(), "9999999.90");
    QFile commands(env.dataFolder() + "/hka/hka-commands.log");
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QString sent = QString::fromLatin1(commands.readAll());
    // The command log must hold the item command for code MAQ with exactly this amount field in
    // front of it.
    EXPECT_TRUE(sent.contains(" 009999999900010000|MAQ|")) << sent.toStdString();
    QFile tape(env.dataFolder() + "/hka/hka-journal.txt");
    ASSERT_TRUE(tape.open(QIODevice::ReadOnly));
    const QString paper = QString::fromUtf8(tape.readAll());
    EXPECT_TRUE(QRegularExpression("\\nTOTAL +9999999\\.90\\n").match(paper).hasMatch()) << paper.toStdString();
}
