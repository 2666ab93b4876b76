// "Importar" and the link field, the duplicate guard on ENLACE, and the polled pass's
// states on their own.
#include "Errors.h"
#include "ImportDesk.h"
#include "PolledPass.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes bytes to a file with blanks in its name inside dir and returns its path. The QFile closes
// when it goes out of scope at the return, so the bytes are on disk before the caller uses the
// path.
QString csvFile(QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile f(dir.filePath("venta del dia.csv"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}
}

TEST(OnDemand, ImportarReadsACommaFileIntoTheNewTransaction)
{
    ImportDesk d(1);
    QTemporaryDir dir;
    // Two lines of one transaction: 2 × 50.00 plus 3 × 10.00 gives the 130.00 total. The second
    // line leaves the header fields empty.
    d.chosenFile = csvFile(dir, "1,8-1,ANA O'HARA,CALLE,VENDE,,OBS,A-1,TORNILLO,2,50.00,0,1,100,50,0,0\n"
                                "1,,,,,,,B-2,TUERCA,3,10.00,0,1,,,,\n");
    d.model->actNuevoExecute();
    d.model->actImportarExecute();
    EXPECT_TRUE(d.env.notes.messages.isEmpty()) << d.env.notes.messages.join("|").toStdString();
    Dataset& h = d.model->tbMovimiento;
    // Importar fills the transaction but leaves it in Edit with DOCUMENTO still kEnProceso;
    // printing is a separate step.
    EXPECT_EQ(h.state(), Dataset::State::Edit) << "left to the operator to print";
    EXPECT_EQ(h.text("DOCUMENTO"), kEnProceso);
    EXPECT_EQ(h.text("NOMBRECLIENTE"), "ANA OHARA");
    EXPECT_EQ(h.money("TOTAL").toString(2), "130.00");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 2);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDFORMAPAGO = 1 AND VALOR = 100"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDFORMAPAGO = 2 AND VALOR = 30"), 1);

    // A second Importar on a transaction that already has lines neither asks for a file nor adds
    // any lines.
    d.model->actImportarExecute();
    EXPECT_EQ(d.fileRequests, 1) << "a transaction with lines is not imported into again";
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 2);

    d.model->actImprimirExecute();
    EXPECT_EQ(h.text("DOCUMENTO"), "VIRTUAL000001 00000001") << d.env.notes.messages.join("|").toStdString();
}

TEST(OnDemand, ACancelledDialogOrABadFileImportsNothing)
{
    ImportDesk d(1);
    d.model->actNuevoExecute();
    // With chosenFile empty, Importar asks once for a file, gets none, and leaves the transaction
    // in Insert.
    d.model->actImportarExecute();
    EXPECT_EQ(d.fileRequests, 1);
    EXPECT_EQ(d.model->tbMovimiento.state(), Dataset::State::Insert);

    QTemporaryDir dir;
    d.chosenFile = csvFile(dir, "1,C,N,D,,,,A-1,TORNILLO,2,50.00,0,1,0,0,0,0\n1,,,,,,,B-2,TUERCA,2.5,1,0,1\n");
    try {
        d.model->actImportarExecute();
        ADD_FAILURE();
    } catch (const AppError& e) {
        // The message names the file by its name, not by its full path.
        EXPECT_EQ(e.message(), "Archivo venta del dia.csv, linea 2: el campo 9 (cantidad) '2.5' no es un numero entero.");
    }
    EXPECT_EQ(d.model->tbMovimiento.state(), Dataset::State::Insert) << "nothing of the file was used";
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO"), 0);
}

TEST(OnDemand, CommaFileWithCardOnlyStopsAtTheZeroCashRow)
{
    ImportDesk d(1);
    QTemporaryDir dir;
    // A single line paid only by card. The detail line is stored, then the zero cash value is
    // refused with EAbort, so no payment row remains.
    d.chosenFile = csvFile(dir, "1,C,N,D,,,,A-1,TORNILLO,1,50.00,0,1,0,50,0,0\n");
    d.model->actNuevoExecute();
    EXPECT_THROW(d.model->actImportarExecute(), EAbort);
    EXPECT_EQ(d.env.notes.messages, QStringList{"ERROR: Valor no puede ser menor o igual que cero."});
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO"), 0);
}

TEST(OnDemand, KindsWithoutAnImporterDoNothing)
{
    // Kinds 0 and 5 have no importer: Importar asks for no file and leaves the new transaction in
    // Insert.
    for (int kind : {0, 5}) {
        ImportDesk d(kind);
        d.model->actNuevoExecute();
        d.model->actImportarExecute();
        EXPECT_EQ(d.fileRequests, 0) << kind;
        EXPECT_EQ(d.model->tbMovimiento.state(), Dataset::State::Insert);
    }
}

TEST(OnDemand, TheDuplicateGuardOnTheLink)
{
    struct Case {
        int kind;
        int transaccion;
        bool refused;
    };
    // A stored invoice carries the link DOC-1; a new transaction of the given kind takes it.
    const Case cases[] = {{3, 1, true}, {7, 2, true}, {12, 1, true}, {12, 2, false}, {5, 1, false}, {0, 1, true}};
    for (const Case& c : cases) {
        ImportDesk d(c.kind);
        d.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, IDVENDEDOR, "
                              "NOMBRECLIENTE, ENLACE) VALUES (1, CURRENT_DATE, 1, 'VIRTUAL000001 00000001', 0, 'X', "
                              "'DOC-1')");
        // Opening after the insert lets the window see the stored invoice before the new
        // transaction is made.
        d.open();
        d.env.notes.messages.clear();  // kind 7 without a source to open says so
        d.model->actNuevoExecute();
        d.model->tbMovimiento.setValue("TRANSACCION", c.transaccion);
        if (c.refused) {
            // A refused link throws EAbort from setValue itself, after the message is shown, and
            // the field is left empty.
            EXPECT_THROW(d.model->tbMovimiento.setValue("ENLACE", "DOC-1"), EAbort) << c.kind;
            EXPECT_EQ(d.env.notes.messages, QStringList{"Error: Documento ya importado"}) << c.kind;
            EXPECT_EQ(d.model->tbMovimiento.text("ENLACE"), "");
        } else {
            d.model->tbMovimiento.setValue("ENLACE", "DOC-1");
            EXPECT_EQ(d.model->tbMovimiento.text("ENLACE"), "DOC-1") << c.kind;
        }
    }
}

TEST(PolledPassStates, StoppedWaitingBusy)
{
    TestEnvironment env(false);
    PolledPass::State inside = PolledPass::State::Stopped;
    PassEnd next = PassEnd::Idle;
    bool fail = false;
    // The pass body needs the pass it runs in, so the pointer is captured by reference and set
    // once pass exists.
    PolledPass* self = nullptr;
    PolledPass pass(
        "Timer1",
        [&] {
            inside = self->state();
            self->tick();  // a tick arriving while busy is no second pass
            if (fail)
                throw AppError("sin conexion");
            return next;
        },
        [](const QString& error) { return "ERROR. al Importar informacion. " + error; });
    self = &pass;
    QList<PassEnd> ends;
    QObject::connect(&pass, &PolledPass::passEnded, [&](PassEnd e) { ends << e; });

    // Before start the pass is Stopped, and a tick runs nothing.
    pass.tick();
    EXPECT_TRUE(ends.isEmpty()) << "a stopped timer does not run its pass";
    pass.start();
    EXPECT_EQ(pass.state(), PolledPass::State::Waiting);
    for (PassEnd end : {PassEnd::Idle, PassEnd::Progress}) {
        next = end;
        pass.tick();
        EXPECT_EQ(inside, PolledPass::State::Busy);
        EXPECT_EQ(pass.state(), PolledPass::State::Waiting);
    }
    // A Halted end stops the pass; start is needed before it runs again.
    next = PassEnd::Halted;
    pass.tick();
    EXPECT_EQ(pass.state(), PolledPass::State::Stopped);
    pass.start();
    // A throwing body also stops the pass, shows the formatted message and is reported as Halted,
    // which gives the second Halted in ends.
    fail = true;
    pass.tick();
    EXPECT_EQ(pass.state(), PolledPass::State::Stopped);
    EXPECT_EQ(env.notes.messages, QStringList{"ERROR. al Importar informacion. sin conexion"});
    // One end per outer tick: the nested ticks inside the body add none.
    EXPECT_EQ(ends, (QList<PassEnd>{PassEnd::Idle, PassEnd::Progress, PassEnd::Halted, PassEnd::Halted}));
}
