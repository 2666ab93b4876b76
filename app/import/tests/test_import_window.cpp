// The transaction window of an importing till on the offscreen platform: a dropped file
// is printed while the window is open, and the link field follows the import kind.
#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "ImportEngine.h"
#include "InterfazFiscal.h"
#include "ModalLikeNotifier.h"
#include "OdbcPeers.h"
#include "OdbcSource.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "TfrmMovimiento.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Builds a full transaction window on a fresh TestEnvironment. Members are destroyed in reverse
// order (window, engine, env), and the destructor frees the window explicitly before clearing the
// fiscal library.
struct ImportWindow {
    // `empresa`: columns of the EMPRESA row to set before the window opens (CONECCION).
    explicit ImportWindow(int kind, const QVariantMap& empresa = {}, ImportHost host = {})
    {
        // A column name cannot be a bound parameter, so the key is joined into the SQL text and
        // only the value is bound.
        for (auto it = empresa.begin(); it != empresa.end(); ++it)
            env.dm().ExecuteSQL("UPDATE EMPRESA SET " + it.key() + " = ?", {it.value()});
        // The import kind is stored before the window is built, so the window is created with that
        // kind.
        settings().setText("installation/TipoInterfaz", QString::number(kind));
        InterfazFiscal::instance().setLibrary(nullptr);
        // The callback gets the window's model: it installs fiscal printing, then import, and
        // keeps the ImportEngine that installImport returns. It holds `host` by reference, a
        // constructor parameter.
        window = std::make_unique<TfrmMovimiento>(env.dm(), [this, &host](MovimientoModel& m) {
            installFiscalPrinting(m);
            engine = installImport(m, host);
        });
        window->show();
        QApplication::setActiveWindow(window.get());
        // Key clicks in the tests need an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    ~ImportWindow()
    {
        window.reset();
        InterfazFiscal::instance().setLibrary(nullptr);
    }

    TestEnvironment env;
    std::shared_ptr<ImportEngine> engine;
    std::unique_ptr<TfrmMovimiento> window;
};
}

namespace {
// Notes, at each pause for the printer, whether the window says it is busy.
struct PrinterPauses : InstantWaitService {
    // Runs the base wait first. Pauses under 4000 ms are ignored; for each longer one it records
    // whether any visible label in any top-level window starts with "Favor de esperar".
    void wait(int ms) override
    {
        InstantWaitService::wait(ms);
        if (ms < 4000)
            return;
        bool busyShown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QLabel* label : w->findChildren<QLabel*>())
                busyShown = busyShown || (label->isVisible() && label->text().startsWith("Favor de esperar"));
        shown << busyShown;
    }
    QList<bool> shown;
};
}

TEST(ImportWindow, ADroppedFileIsPrintedWhileTheWindowIsOpen)
{
    ImportWindow w(1);
    PrinterPauses pauses;
    // The previous wait service is restored by the guard on every exit, including a failed ASSERT.
    WaitService* previousWait = setWaitService(&pauses);
    const auto restoreWait = qScopeGuard([previousWait] { setWaitService(previousWait); });
    // A file written into the FacturaFiscal folder of the data folder is taken up by the import on
    // its own, with no user action.
    const QString folder = w.env.dataFolder() + "/FacturaFiscal";
    QFile file(folder + "/F0001.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1|8-123-456|JUAN PEREZ|CALLE 50|ANA||ENTREGA|A-1|TORNILLO|2|12.50|0|7|0|0|0|0\n");
    file.close();
    // Waits up to 20 s for the import to take the file away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file.exists(); }, 20000));
    MovimientoModel& m = w.window->model();
    // The stored document number shows that the import finished and the document was printed.
    EXPECT_EQ(m.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");
    EXPECT_TRUE(m.actNuevoEnabled());
    bool totalShown = false;
    // 2 × 12.50 = 25.00, plus 7% tax of 1.75, gives the 26.75 label.
    for (QLabel* label : w.window->findChildren<QLabel*>())
        totalShown = totalShown || label->text() == "26.75";
    EXPECT_TRUE(totalShown);
    bool newSellerShown = false;
    for (QComboBox* box : w.window->findChildren<QComboBox*>())
        newSellerShown = newSellerShown || box->currentText() == "ANA";
    EXPECT_TRUE(newSellerShown) << "a seller the import added is in the window's list";
    EXPECT_TRUE(w.env.notes.messages.isEmpty()) << w.env.notes.messages.join("|").toStdString();
    // Exactly one long printer pause, and the busy text was visible during it.
    EXPECT_EQ(pauses.shown, QList<bool>{true}) << "the window takes no input while the printer finishes, and says so";

    // Closing the window ends its timer with it.
    QPointer<PolledPass> pass = w.engine->pass();
    w.engine.reset();
    w.window.reset();
    EXPECT_TRUE(pass.isNull());
}

TEST(ImportWindow, TheLinkFieldAndTheFocusAfterNuevoFollowTheKind)
{
    // Kinds 7 and 11 show the link field but still put the focus on Transaccion after Nuevo.
    const QList<int> linked = {3, 4, 6, 7, 8, 9, 11, 12};
    const QList<int> linkFirst = {3, 4, 6, 8, 9, 12};
    for (int kind = 0; kind <= 12; ++kind) {
        ImportWindow w(kind);
        QWidget* enlace = w.window->editorOf(MovimientoModel::Field::Enlace);
        EXPECT_EQ(enlace->isVisible(), linked.contains(kind)) << kind;
        // F2 starts a new transaction (Nuevo).
        QTest::keyClick(w.window.get(), Qt::Key_F2);
        QWidget* expected = w.window->editorOf(linkFirst.contains(kind) ? MovimientoModel::Field::Enlace
                                                                         : MovimientoModel::Field::Transaccion);
        EXPECT_EQ(QApplication::focusWidget(), expected) << kind;
        // Importing is enabled for every kind except 0.
        EXPECT_EQ(w.window->model().actImportarEnabled(), kind > 0) << kind;
    }
}

// Leaving the link field with a link imported before: said once, and the typed link
// stays in the field, with the focus, to correct.
TEST(ImportWindow, ALinkImportedBeforeIsRefusedOnceAndStaysToCorrect)
{
    ImportWindow w(4);
    // While `scoped` lives, messages go into `boxes.messages` instead of appearing as dialogs.
    ModalLikeNotifier boxes;
    ScopedNotifier scoped(boxes);
    // A movement on this desk that already carries the link INV-1.
    w.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, ENLACE, "
                          "NOMBRECLIENTE, PUESTO) VALUES (100, CURRENT_DATE, 1, 'VIRTUAL000001 00000001', "
                          "'INV-1', 'TALLER', ?)",
                          {settings().desk()});
    auto* enlace = qobject_cast<QLineEdit*>(w.window->editorOf(MovimientoModel::Field::Enlace));
    QTest::keyClick(w.window.get(), Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), enlace);
    QTest::keyClicks(enlace, "INV-1");
    QTest::keyClick(enlace, Qt::Key_Tab);
    EXPECT_EQ(boxes.messages, QStringList{"Error: Documento ya importado"});
    EXPECT_EQ(QApplication::focusWidget(), enlace);
    EXPECT_EQ(enlace->text(), "INV-1");
    // Still one row, so the refused link saved nothing.
    EXPECT_EQ(w.env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO").toInt(), 1);
}

// A reference the source does not have: said, and the focus goes back to the link to
// type it again, not on to the next field.
TEST(ImportWindow, AReferenceTheSourceLacksSendsTheFocusBackToTheLink)
{
    QTemporaryDir dir;
    // An empty SQLite journal reached through ODBC, which becomes the company's CONECCION.
    const QString connection = OdbcPeers::sqliteConnection(dir.filePath("journal.db"));
    {
        OdbcSource journal("test-journal");
        journal.open({connection, {}, {}});
        // The tables are created with columns but no rows, so no reference can be found.
        for (const char* table :
             {"JrnlHdr (PostOrder, CustVendId, EmpRecordNumber, SalesTaxCode, ShipToAddress1, ShipToAddress2, "
              "INV_POSOOrderNumber, Reference, JrnlKey_Partner, JrnlTypeEx, Module)",
              "JrnlRow (PostOrder, ItemRecordNumber, RowDescription, Quantity, UnitCost, RowNumber, SalesTaxType, "
              "RowType, DistNumber)",
              "Customers (CustomerRecordNumber, CustomerID, Customer_Bill_Name)",
              "Employee (EmpRecordNumber, EmployeeName)", "LineItem (ItemRecordNumber, ItemID, TaxFlag)",
              "Tax_Code (ID, TaxAuthority1)", "Tax_Authority (ID, Rate1)"})
            journal.exec(QString("CREATE TABLE ") + table);
    }
    ImportWindow w(4, {{"CONECCION", connection}});
    ModalLikeNotifier boxes;
    ScopedNotifier scoped(boxes);
    auto* enlace = qobject_cast<QLineEdit*>(w.window->editorOf(MovimientoModel::Field::Enlace));
    QTest::keyClick(w.window.get(), Qt::Key_F2);
    // INV-9 is not in the empty JrnlHdr.
    QTest::keyClicks(enlace, "INV-9");
    QTest::keyClick(enlace, Qt::Key_Tab);
    EXPECT_EQ(boxes.messages, QStringList{"ERROR: Referencia invalida."});
    EXPECT_EQ(QApplication::focusWidget(), enlace);
    EXPECT_EQ(enlace->text(), "INV-9");
    EXPECT_TRUE(w.window->model().tbMovimiento.isEditing()) << "the new transaction stays to type the link again";
}

// "Importar" by keys alone: the imported document arrives paid, so the cursor waits on
// "Guardar" and the next Enter prints it (it used to stay on "Importar", where Enter did
// nothing more).
TEST(ImportWindow, AnImportedDocumentLeavesTheCursorOnGuardar)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("venta.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,8-1,ANA,CALLE,No Asignado,,,A-1,TORNILLO,2,1.25,0,1,2.68,0,0,0\n"
            "1,,,,,,,B-2,TUERCA,1,3.10,0,2,,,,\n");
    f.close();
    // The host answers every file request with the path of venta.csv, so no dialog opens.
    ImportWindow w(1, {}, ImportHost{[&csv](const FileRequest&) { return std::optional<QString>(csv); }});
    ModalLikeNotifier boxes;
    ScopedNotifier scoped(boxes);
    QTest::keyClick(w.window.get(), Qt::Key_F2);
    auto* importar = w.window->findChild<QPushButton*>("Importar");
    auto* guardar = w.window->findChild<QPushButton*>("Guardar");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);  // the kind -> "Cancelar"
    // Two more Backtabs reach the "Importar" button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), importar);
    QTest::keyClick(importar, Qt::Key_Return);
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join("|").toStdString();
    EXPECT_EQ(w.window->model().tbMovimientoDetalle.recordCount(), 2);
    // The import leaves the document paid, so the focus moves to "Guardar".
    ASSERT_EQ(QApplication::focusWidget(), guardar);
    QTest::keyClick(guardar, Qt::Key_Return);
    // The document number appears only once Guardar has saved and printed.
    EXPECT_EQ(w.window->model().tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001")
        << boxes.messages.join("|").toStdString();
}

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
