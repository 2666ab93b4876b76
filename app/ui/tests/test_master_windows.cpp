// Master windows driven through the record commands, with the record rules applied and
// bad input reported by field, leaving the row in edit with what was typed.
#include "DataGrid.h"
#include "PasswordHash.h"
#include "Settings.h"
#include "TConsultaIBX.h"
#include "UiFixture.h"

#include "MessageBoxNotifier.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using C = NavigatorCommands::Command;

namespace {
void type(QLineEdit* editor, const QString& text)
{
    // Selecting all first makes the clicks replace the field instead of appending to it. They go
    // through the editor's validator as real typing does.
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// A key as the operator presses it: to whatever holds the focus.
void press(UiFixture& ui, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    // When nothing has focus the key goes to the main window, so its shortcuts still get it.
    QTest::keyClick(focus ? focus : ui.window.get(), key);
}
}

TEST(MasterWindows, NewCustomerIsStoredAndADuplicateIdentificationIsRefusedByField)
{
    UiFixture ui;
    MasterWindow* w = ui.open("TfrmCliente");
    ASSERT_NE(w, nullptr);
    Dataset& cliente = *ui.env.dm().tbCliente;
    // The same identification is entered twice. The first post stores it; the second is refused
    // with one message naming Identificacion.
    for (const QString& idt : {"8-100-200", "8-100-200"}) {
        ASSERT_TRUE(ui.run(C::Insert));
        EXPECT_EQ(cliente.state(), Dataset::State::Insert);
        type(ui.field<QLineEdit>(w, "IDT"), idt);
        type(ui.field<QLineEdit>(w, "NOMBRE"), "Ferreteria Luna");
        type(ui.field<QLineEdit>(w, "RAZONSOCIAL"), "Luna S.A.");
        ui.run(C::Post);
    }
    EXPECT_EQ(ui.env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 1);
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("Identificacion")) << ui.env.notes.messages[0].toStdString();
    // The refused row stays in Insert with everything typed still in the fields, so changing only
    // IDT and posting again succeeds.
    EXPECT_EQ(cliente.state(), Dataset::State::Insert);
    EXPECT_EQ(ui.field<QLineEdit>(w, "NOMBRE")->text(), "Ferreteria Luna");
    EXPECT_EQ(cliente.text("IDT"), "8-100-200");

    type(ui.field<QLineEdit>(w, "IDT"), "8-100-201");
    ui.run(C::Post);
    EXPECT_EQ(cliente.state(), Dataset::State::Browse);
    EXPECT_EQ(ui.env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 2);
}

TEST(MasterWindows, CustomerWithTransactionsIsNotDeleted)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (1, 'A-1', 'Uno', 'Uno')");
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (2, 'A-2', 'Dos', 'Dos')");
    dm.ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, IDCLIENTE, NOMBRECLIENTE) "
                  "VALUES (1, CURRENT_DATE, 1, 'EN PROCESO', 1, 'Uno')");
    dm.tbCliente->refresh();
    ui.open("TfrmCliente");

    // A declined confirmation deletes nothing and adds no message, which is why exactly one
    // message is expected after the accepted attempt.
    ui.env.notes.confirmAnswers = {false};
    ui.run(C::Delete);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 2);

    ui.env.notes.confirmAnswers = {true};
    // The current row is customer 1, which has a movement. It is kept with a message about
    // "movimientos", and the dataset still holds both rows.
    ui.run(C::Delete);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 2);
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("movimientos")) << ui.env.notes.messages[0].toStdString();
    EXPECT_EQ(dm.tbCliente->recordCount(), 2);

    // Customer 2 has no movements, so the same command deletes it.
    ui.run(C::Next);
    ui.env.notes.confirmAnswers = {true};
    ui.run(C::Delete);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 1);
}

TEST(MasterWindows, CustomerSearchMovesToTheChosenRow)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    for (int i = 1; i <= 3; ++i)
        dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, IDCLASIFICACIONCLIENTE) "
                      "VALUES (?, ?, ?, 'R', 1)",
                      {i, QString("C-%1").arg(i), QString("Cliente %1").arg(i)});
    dm.tbCliente->refresh();
    MasterWindow* w = ui.open("TfrmCliente");
    // The stub stands in for the search dialog. It filters Nombre with a lowercase "cliente 3" and
    // picks row 0 of the filtered rows. Landing on IDCLIENTE 3 shows the filter ignores case. The
    // previous presenter is restored afterwards.
    auto previous = setConsultaPresenter([](ConsultaQuery& q, const QString&, QWidget*) {
        q.setFilter(q.columnIndex("Nombre"), "cliente 3");
        return std::optional<int>(0);
    });
    w->buscar();
    setConsultaPresenter(previous);
    EXPECT_EQ(dm.tbCliente->integer("IDCLIENTE"), 3);
    EXPECT_EQ(ui.field<QLineEdit>(w, "NOMBRE")->text(), "Cliente 3");
}

TEST(MasterWindows, ProductNeedsEditAndKeepsItsCodeClean)
{
    UiFixture ui;
    Dataset& producto = *ui.env.dm().tbProducto;
    MasterWindow* w = ui.open("TfrmProducto");
    QLineEdit* code = ui.field<QLineEdit>(w, "CODIGO");
    EXPECT_TRUE(code->isReadOnly());
    // Edit is disabled while the product table is empty.
    EXPECT_FALSE(ui.window->navigatorAction(C::Edit)->isEnabled());  // no product yet

    ASSERT_TRUE(ui.run(C::Insert));
    // A new product gets the next id (1 here), FLAGPRODUCTO 1 and IDARANCEL 2, shown as "TASA 1
    // (7%)". The code can be typed only while the row is new, and it is read-only again after the
    // post.
    EXPECT_EQ(producto.integer("IDPRODUCTO"), 1);
    EXPECT_EQ(producto.integer("FLAGPRODUCTO"), 1);
    EXPECT_EQ(producto.integer("IDARANCEL"), 2);
    EXPECT_EQ(ui.field<QCheckBox>(w, "FLAGPRODUCTO")->checkState(), Qt::Checked);
    EXPECT_EQ(ui.field<QComboBox>(w, "IDARANCEL")->currentText(), "TASA 1 (7%)");
    EXPECT_FALSE(code->isReadOnly());

    type(code, "ab-1/Z#9");
    EXPECT_EQ(code->text(), "AB-1/Z9");  // letters become capitals as typed; "#" is not taken
    type(ui.field<QLineEdit>(w, "DESCRIPCION"), "Cafe");
    type(ui.field<QLineEdit>(w, "PRECIO"), "2.5");
    ui.run(C::Post);
    EXPECT_EQ(producto.state(), Dataset::State::Browse);
    EXPECT_EQ(ui.env.dm().FastQuery("SELECT CODIGO FROM PRODUCTO").toString(), "AB-1/Z9");
    EXPECT_TRUE(code->isReadOnly());

    // Any other way in (a paste, an importer) meets the same rule, naming the field.
    producto.edit();
    // Setting the value directly is checked too: AppError is thrown and the stored code keeps
    // "AB-1/Z9".
    EXPECT_THROW(producto.setValue("CODIGO", "cafe 1"), AppError);
    EXPECT_EQ(producto.text("CODIGO"), "AB-1/Z9");
    try {
        producto.setValue("CODIGO", "x");
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("Codigo"));
    }
    // Cancel drops the open edit so the row stays as posted.
    producto.cancel();
}

TEST(MasterWindows, TaxRatesRefuseNewRowsAndTextAsARate)
{
    UiFixture ui;
    MasterWindow* w = ui.open("TfrmImpuesto");
    Dataset& arancel = *ui.env.dm().tbArancel;
    // Insert on tax rates does nothing: still 5 rows, still in Browse, and no message.
    ui.run(C::Insert);
    EXPECT_EQ(arancel.recordCount(), 5);
    EXPECT_EQ(arancel.state(), Dataset::State::Browse);
    EXPECT_TRUE(ui.env.notes.messages.isEmpty()) << ui.env.notes.messages.join('\n').toStdString();

    DataGrid* grid = w->grids().first();
    // Row 1 is IDARANCEL 2, whose rate is 7. Text in the rate column is refused with one message
    // naming Valor, and the cell still shows "7.00".
    const QModelIndex rate = grid->view()->model()->index(1, 1);
    EXPECT_FALSE(grid->view()->model()->setData(rate, "diez"));
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("Valor"));
    EXPECT_EQ(rate.data().toString(), "7.00");
    ui.run(C::Cancel);
    EXPECT_DOUBLE_EQ(ui.env.dm().FastQuery("SELECT VALOR FROM ARANCEL WHERE IDARANCEL = 2").toDouble(), 7.0);
}

TEST(MasterWindows, CompanyPasswordIsCheckedAndNeverShown)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    // A stored hash means the window opens without asking to choose a password. CLAVEACCESO2 holds
    // a plain value here to show that it is never displayed.
    dm.ExecuteSQL("UPDATE EMPRESA SET CLAVEACCESO = ?, CLAVEACCESO2 = 'vieja'", {hashSecret("vieja")});
    dm.tbEmpresa->refresh();
    MasterWindow* w = ui.open("TfrmEmpresa");
    QLineEdit* password = ui.field<QLineEdit>(w, "CLAVEACCESO2");
    QLineEdit* newPassword = ui.field<QLineEdit>(w, "CLAVEACCESO");
    EXPECT_TRUE(ui.field<QLineEdit>(w, "RAZONSOCIAL")->isReadOnly());
    EXPECT_TRUE(password->text().isEmpty());  // an old typed password left in the row is not shown
    EXPECT_TRUE(newPassword->text().isEmpty());

    ASSERT_TRUE(ui.run(C::Edit));
    EXPECT_TRUE(password->text().isEmpty());
    type(ui.field<QLineEdit>(w, "RAZONSOCIAL"), "Comercial Norte");
    // CLAVEACCESO2 takes the current password and CLAVEACCESO the new one. A wrong current
    // password leaves the row in Edit with the typed company name kept.
    type(password, "mala");
    type(newPassword, "nueva");
    ui.run(C::Post);
    EXPECT_EQ(ui.env.notes.messages, QStringList{"ERROR: Clave invalida"});
    EXPECT_EQ(dm.tbEmpresa->state(), Dataset::State::Edit);
    EXPECT_EQ(ui.field<QLineEdit>(w, "RAZONSOCIAL")->text(), "Comercial Norte");

    type(password, "vieja");
    ui.run(C::Post);
    EXPECT_EQ(dm.tbEmpresa->state(), Dataset::State::Browse);
    const QString stored = dm.FastQuery("SELECT CLAVEACCESO FROM EMPRESA").toString();
    // The new password is stored as a hash that secretMatches accepts, and the new-password field
    // is emptied after the post.
    EXPECT_TRUE(secretMatches("nueva", stored));
    EXPECT_TRUE(newPassword->text().isEmpty());
    EXPECT_NE(password->text(), stored);
    EXPECT_EQ(dm.FastQuery("SELECT RAZONSOCIAL FROM EMPRESA").toString(), "Comercial Norte");
}

TEST(MasterWindows, ThreeDecimalSwitchWithAWrongCodeReturnsTheBox)
{
    UiFixture ui;
    // The service code is kept as a hash in settings. The company hash is set so the window opens
    // without a prompt.
    settings().setText("installation/ServiceCodeHash", hashSecret("1234"));
    ui.env.dm().ExecuteSQL("UPDATE EMPRESA SET CLAVEACCESO = ?", {hashSecret("clave")});
    MasterWindow* w = ui.open("TfrmEmpresa");
    ASSERT_NE(w, nullptr);
    QCheckBox* box = ui.field<QCheckBox>(w, "FLAGTRESDECIMALES");
    ASSERT_TRUE(ui.run(C::Edit));
    ASSERT_FALSE(box->isChecked());
    // Ticking the box asks for the service code once. A wrong answer leaves the box unchecked; the
    // right one keeps it checked. Cancel ends the edit.
    ui.env.notes.inputAnswers = {QString("0000")};
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(ui.env.notes.prompts.size(), 1);

    ui.env.notes.inputAnswers = {QString("1234")};
    box->click();
    EXPECT_TRUE(box->isChecked());
    ui.run(C::Cancel);
}

TEST(MasterWindows, GroupsWithTheirSubgroups)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    MasterWindow* w = ui.open("TfrmAgrupador");
    ASSERT_EQ(w->grids().size(), 2);
    ui.run(C::Insert);
    dm.tbAgrupador->setValue("DESCRIPCION", "BEBIDAS");
    ui.run(C::Post);
    // Group 0 already exists, so the new group gets 1.
    EXPECT_EQ(dm.tbAgrupador->integer("IDAGRUPADOR"), 1);

    dm.tbSubAgrupador->append();
    // An appended subgroup takes the current group's id. The second grid shows only the current
    // group's subgroups.
    EXPECT_EQ(dm.tbSubAgrupador->integer("IDAGRUPADOR"), 1);
    dm.tbSubAgrupador->setValue("DESCRIPCION", "GASEOSAS");
    dm.tbSubAgrupador->post();
    EXPECT_EQ(w->grids()[1]->visibleRows(), 1);
    dm.tbAgrupador->first();
    EXPECT_EQ(w->grids()[1]->visibleRows(), 1);  // "SIN SUBGRUPO" of group 0
    EXPECT_EQ(w->grids()[1]->view()->model()->index(0, 0).data().toString(), "SIN SUBGRUPO");
}

TEST(MasterWindows, DownOnTheLastRowAppendsAndClosingAsksAboutIt)
{
    UiFixture ui;
    MasterWindow* w = ui.open("TfrmVendedor");
    QTableView* view = w->grids().first()->view();
    // The cursor is put on row 0, the only vendor, so Down appends a new row in Insert with
    // COMISION 0.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(ui.env.dm().tbVendedor->state(), Dataset::State::Insert);
    EXPECT_EQ(ui.env.dm().tbVendedor->real("COMISION"), 0.0);
    ui.env.dm().tbVendedor->setValue("NOMBRE", "ANA");
    ui.env.notes.confirmAnswers = {false};
    // Closing with the new row pending asks once. Answering no cancels the insert, so the table
    // keeps its single row.
    w->close();
    EXPECT_EQ(ui.env.notes.confirmations.size(), 1);
    EXPECT_EQ(ui.env.dm().tbVendedor->state(), Dataset::State::Browse);
    EXPECT_EQ(ui.env.dm().FastQuery("SELECT COUNT(*) FROM VENDEDOR").toInt(), 1);
}

TEST(MasterWindows, NewGoesToTheFirstFieldAndARefusalToTheFieldAtFault)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    dm.ExecuteSQL("INSERT INTO PRODUCTO (IDPRODUCTO, CODIGO, DESCRIPCION, PRECIO, IDARANCEL, IDAGRUPADOR, "
                  "IDSUBAGRUPADOR) VALUES (1, 'P002', 'TUERCA', 1, 2, 0, 0)");
    dm.tbProducto->refresh();
    MasterWindow* w = ui.open("TfrmProducto");
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    ui.field<QLineEdit>(w, "COSTO")->setFocus();
    // F2 starts a new row and moves focus to CODIGO, wherever the focus was before.
    press(ui, Qt::Key_F2);
    ASSERT_EQ(dm.tbProducto->state(), Dataset::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), ui.field<QLineEdit>(w, "CODIGO"));
    QTest::keyClicks(QApplication::focusWidget(), "p002");  // typed as capitals; a code already in use
    ui.field<QLineEdit>(w, "DESCRIPCION")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "OTRA TUERCA");
    // F5 posts. The duplicate P002 is refused with a message naming it, the row stays in Insert,
    // and focus goes back to CODIGO.
    press(ui, Qt::Key_F5);
    EXPECT_EQ(dm.tbProducto->state(), Dataset::State::Insert);
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("Ya existe un producto con el Codigo P002"));
    EXPECT_EQ(QApplication::focusWidget(), ui.field<QLineEdit>(w, "CODIGO"));
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM PRODUCTO").toInt(), 1);
    // Backspace removes the final "2" and the 3 makes P003, which then posts.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    press(ui, Qt::Key_F5);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM PRODUCTO WHERE CODIGO = 'P003'").toInt(), 1);

    // A new customer is of the first class, and leaving a required field empty names it.
    MasterWindow* customers = ui.open("TfrmCliente");
    ui.field<QLineEdit>(customers, "EMAIL")->setFocus();
    press(ui, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), ui.field<QLineEdit>(customers, "IDT"));
    EXPECT_EQ(dm.tbCliente->integer("IDCLASIFICACIONCLIENTE"), 1);
    EXPECT_EQ(ui.field<QComboBox>(customers, "IDCLASIFICACIONCLIENTE")->currentText(), "GENERAL");
}

TEST(MasterWindows, FirstOpeningOfTheCompanyWindowChoosesItsPassword)
{
    UiFixture ui;
    // With no answers scripted the password prompt is given up: nothing opens and one message
    // mentions "clave".
    EXPECT_EQ(ui.open("TfrmEmpresa"), nullptr);  // given up: nothing opens, and it says why
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("clave"));

    // "nueva" then "otra" do not match, which gives the "no coinciden" message. The next pair
    // matches and is stored as a hash.
    ui.env.notes.inputAnswers = {QString("nueva"), QString("otra"), QString("nueva"), QString("nueva")};
    ASSERT_NE(ui.open("TfrmEmpresa"), nullptr);
    EXPECT_TRUE(ui.env.notes.messages.last().contains("no coinciden"));
    EXPECT_TRUE(secretMatches("nueva", ui.env.dm().FastQuery("SELECT CLAVEACCESO FROM EMPRESA").toString()));
    ui.window->childWindow("TfrmEmpresa")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int asked = static_cast<int>(ui.env.notes.prompts.size());
    ASSERT_NE(ui.open("TfrmEmpresa"), nullptr);
    EXPECT_EQ(ui.env.notes.prompts.size(), asked);  // chosen once
}

TEST(MasterWindows, BoxesSpeakSpanish)
{
    UiFixture ui;
    // "No" is the default button, so pressing Enter on a delete question answers no.
    const auto question = MessageBoxNotifier::questionBox("¿Eliminar el registro seleccionado?");
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), QString::fromUtf8("Sí"));
    EXPECT_EQ(question->button(QMessageBox::No)->text(), "No");
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    EXPECT_EQ(MessageBoxNotifier::messageBox("x", Notifier::Kind::Error)->button(QMessageBox::Ok)->text(), "Aceptar");
    const auto input = MessageBoxNotifier::inputBox("Clave", "Clave:", {}, true);
    EXPECT_EQ(input->okButtonText(), "Aceptar");
    EXPECT_EQ(input->cancelButtonText(), "Cancelar");
}

TEST(MasterWindows, RowsTheProgramReliesOnAreNotDeletedAndTheOperatorIsToldWhy)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    // Each case opens a window whose first row is one the program relies on. It expects that row
    // to stay (count 1) and one message naming it.
    const struct {
        const char* window;
        const char* says;
        const char* count;
        int rows;
    } cases[] = {
        {"TfrmVendedor", "MOSTRADOR", "SELECT COUNT(*) FROM VENDEDOR WHERE IDVENDEDOR = 0", 1},
        {"TfrmFormaPago", "efectivo", "SELECT COUNT(*) FROM FORMAPAGO WHERE IDFORMAPAGO = 1", 1},
    };
    for (const auto& c : cases) {
        ui.open(c.window);
        // Messages are cleared per case so each check sees only its own window's message.
        ui.env.notes.messages.clear();
        ui.env.notes.confirmAnswers = {true};
        ui.run(C::Delete);
        EXPECT_EQ(dm.FastQuery(c.count).toInt(), c.rows) << c.window;
        ASSERT_EQ(ui.env.notes.messages.size(), 1) << c.window;
        EXPECT_TRUE(ui.env.notes.messages[0].contains(c.says)) << ui.env.notes.messages[0].toStdString();
    }
}

TEST(MasterWindows, ARequiredFieldTypedAndClearedIsAskedForLikeOneNeverTyped)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (1, 'A-1', 'Uno', 'Uno S.A.')");
    dm.tbCliente->refresh();
    MasterWindow* customers = ui.open("TfrmCliente");
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    ASSERT_TRUE(ui.run(C::Edit));
    QLineEdit* name = ui.field<QLineEdit>(customers, "NOMBRE");
    name->setFocus();
    name->selectAll();
    // Backspace over the selection empties NOMBRE. Moving to EMAIL before F5 leaves the field, so
    // its empty text reaches the row.
    press(ui, Qt::Key_Backspace);
    ui.field<QLineEdit>(customers, "EMAIL")->setFocus();
    press(ui, Qt::Key_F5);
    // The refusal names the field by its caption, keeps the row in Edit, puts focus back on NOMBRE
    // and leaves the stored name alone.
    EXPECT_EQ(ui.env.notes.messages, QStringList{"Debe ingresar un valor en el campo Nombre Comercial."});
    EXPECT_EQ(dm.tbCliente->state(), Dataset::State::Edit);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(dm.FastQuery("SELECT NOMBRE FROM CLIENTE").toString(), "Uno");
    ui.run(C::Cancel);

    // In a grid: a new class, "x" typed and rubbed out.
    MasterWindow* classes = ui.open("TfrmClasificacionCliente");
    const int before = dm.FastQuery("SELECT COUNT(*) FROM CLASIFICACIONCLIENTE").toInt();
    classes->grids().first()->view()->setFocus();
    ui.env.notes.messages.clear();
    press(ui, Qt::Key_F2);
    ASSERT_EQ(dm.tbClasificacionCliente->state(), Dataset::State::Insert);
    // In the grid, "x" starts editing and Backspace rubs it out. The post is refused like a field
    // never typed, and no class row is added.
    press(ui, Qt::Key_X);
    press(ui, Qt::Key_Backspace);
    press(ui, Qt::Key_F5);
    EXPECT_EQ(ui.env.notes.messages, QStringList{"Debe ingresar un valor en el campo Descripcion."});
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLASIFICACIONCLIENTE").toInt(), before);
    ui.run(C::Cancel);
}
