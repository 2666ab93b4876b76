// The rules every window meets when it edits the shared master tables.
#include "DatasetModel.h"
#include "PasswordHash.h"
#include "Settings.h"
#include "TestEnvironment.h"

#include <QDate>
#include <gtest/gtest.h>

// Each of the three fixed tables must throw EAbort on append, stay in Browse and keep its row
// count. Only tbEmpresa and tbArancel are then tried with remove. The counts are read straight
// from the database, so the check does not rest on what the datasets hold. An empty notes list
// shows that none of these refusals put a message in front of the operator.
TEST(RecordRules, FixedTablesRefuseNewAndDeletedRowsSilently)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    for (Dataset* d : {dm.tbEmpresa, dm.tbPago, dm.tbArancel}) {
        const int before = d->recordCount();
        // The table name goes into the failure text, so a failure says which of the three datasets
        // broke the rule.
        EXPECT_THROW(d->append(), EAbort) << d->name().toStdString();
        EXPECT_EQ(d->state(), Dataset::State::Browse) << d->name().toStdString();
        EXPECT_EQ(d->recordCount(), before);
    }
    for (Dataset* d : {dm.tbEmpresa, dm.tbArancel})
        EXPECT_THROW(d->remove(), EAbort);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM ARANCEL").toInt(), 5);
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    EXPECT_TRUE(env.notes.messages.isEmpty());
}

// A row gets its key and defaults on append, before anything is typed. Product key 1 means
// numbering starts at one when no product exists. Tariff 2 and a zero price are the values a
// product starts from.
TEST(RecordRules, NewRowsGetTheirKeyAndDefaults)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    dm.tbProducto->append();
    EXPECT_EQ(dm.tbProducto->integer("IDPRODUCTO"), 1);
    EXPECT_EQ(dm.tbProducto->integer("FLAGPRODUCTO"), 1);
    EXPECT_EQ(dm.tbProducto->integer("IDARANCEL"), 2);
    EXPECT_EQ(dm.tbProducto->integer("IDSUBAGRUPADOR"), 0);
    EXPECT_EQ(dm.tbProducto->real("PRECIO"), 0.0);
    // cancel drops the unposted row, so the product table is left as seeded.
    dm.tbProducto->cancel();

    dm.tbVendedor->append();
    EXPECT_EQ(dm.tbVendedor->integer("IDVENDEDOR"), 1);  // seller 0 exists
    EXPECT_EQ(dm.tbVendedor->real("COMISION"), 0.0);
    dm.tbVendedor->cancel();

    dm.tbFormaPago->append();
    // The seeded payment forms include key 10 (the schema test checks keys 1, 2, 7 and 10), and
    // the new form comes out as key 11.
    EXPECT_EQ(dm.tbFormaPago->integer("IDFORMAPAGO"), 11);
    dm.tbFormaPago->setValue("IDPAGO", 2);
    dm.tbFormaPago->setValue("DESCRIPCION", "VALE");
    dm.tbFormaPago->post();
    // DESCPAGO is filled on post from the PAGO row named by IDPAGO 2, so the lookup text is there
    // without a refresh.
    EXPECT_EQ(dm.tbFormaPago->text("DESCPAGO"), "TARJETA");
}

TEST(RecordRules, CompanyPasswordIsCheckedAndStoredHashed)
{
    TestEnvironment env;
    Dataset& empresa = *env.dm().tbEmpresa;
    // The plain password is written into both columns directly with SQL. refresh makes the dataset
    // see that unhashed state before editing.
    env.dm().ExecuteSQL("UPDATE EMPRESA SET CLAVEACCESO = 'vieja', CLAVEACCESO2 = 'vieja'");
    empresa.refresh();

    empresa.edit();
    // Entering edit blanks the confirmation field, so the current password must be typed again for
    // every save, whatever is stored.
    EXPECT_TRUE(empresa.isNull("CLAVEACCESO2"));
    empresa.setValue("TELEFONO", "555-0101");
    empresa.setValue("CLAVEACCESO2", "mala");
    // A wrong confirmation aborts the whole post, not only the password part. The telephone typed
    // in the same edit stays in the buffer, while the database still holds the empty value.
    EXPECT_THROW(empresa.post(), EAbort);
    EXPECT_EQ(env.notes.messages, QStringList{"ERROR: Clave invalida"});
    EXPECT_EQ(empresa.state(), Dataset::State::Edit);
    EXPECT_EQ(empresa.text("TELEFONO"), "555-0101");
    EXPECT_EQ(env.dm().FastQuery("SELECT TELEFONO FROM EMPRESA").toString(), "");

    // The old clear password matches once and is replaced by its hash.
    empresa.setValue("CLAVEACCESO2", "vieja");
    empresa.post();
    const QString stored = env.dm().FastQuery("SELECT CLAVEACCESO FROM EMPRESA").toString();
    EXPECT_TRUE(isSecretHash(stored));
    EXPECT_TRUE(secretMatches("vieja", stored));
    // The confirmation is not stored: after a successful post, CLAVEACCESO2 is NULL in the table.
    EXPECT_TRUE(env.dm().FastQuery("SELECT CLAVEACCESO2 FROM EMPRESA").isNull());

    // A new password: typed into CLAVEACCESO, confirmed with the current one.
    empresa.edit();
    // The new password goes in CLAVEACCESO. The confirmation is checked against the hash stored by
    // the previous post.
    empresa.setValue("CLAVEACCESO", "nueva");
    empresa.setValue("CLAVEACCESO2", "vieja");
    empresa.post();
    EXPECT_TRUE(secretMatches("nueva", env.dm().FastQuery("SELECT CLAVEACCESO FROM EMPRESA").toString()));
}

// Switching three decimals on is guarded by a service code, which is compared with the hash placed
// in settings under installation/ServiceCodeHash.
TEST(RecordRules, ThreeDecimalSwitchAsksForTheServiceCode)
{
    TestEnvironment env;
    settings().setText("installation/ServiceCodeHash", hashSecret("1357"));
    Dataset& empresa = *env.dm().tbEmpresa;
    empresa.edit();
    // inputAnswers queues what the next prompts return. prompts records each question actually
    // asked.
    env.notes.inputAnswers = {QString("9999")};
    empresa.setValue("FLAGTRESDECIMALES", 1);
    EXPECT_EQ(empresa.integer("FLAGTRESDECIMALES"), 0);  // set back, and not asked again
    EXPECT_EQ(env.notes.prompts.size(), 1);

    env.notes.inputAnswers = {QString("1357")};
    empresa.setValue("FLAGTRESDECIMALES", 1);
    EXPECT_EQ(empresa.integer("FLAGTRESDECIMALES"), 1);

    env.notes.inputAnswers = {std::nullopt};  // cancelled
    empresa.setValue("FLAGTRESDECIMALES", 0);
    // Switching the flag off also asks for the code, and a cancelled answer leaves it at 1.
    EXPECT_EQ(empresa.integer("FLAGTRESDECIMALES"), 1);
}

// A customer with a movement cannot be deleted in either case. In the first, the movement carries
// IDCLIENTE 1. In the second, it is a printed document (FLAGIMPRESO 1) that names the customer
// only by IDT '8-1'.
TEST(RecordRules, DeletingACustomerWithDocumentsIsRefusedWhicheverWayTheyNameIt)
{
    // Printed documents may name their customer by identification only, without its key.
    const struct {
        const char* link;
        const char* insert;
    } cases[] = {
        {"by key", "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, IDCLIENTE, "
                   "IDVENDEDOR) VALUES (1, CURRENT_DATE, 1, 'X 1', 'A', 1, 0)"},
        {"by identification", "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                              "IDT, IDVENDEDOR, FLAGIMPRESO) VALUES (1, CURRENT_DATE, 1, '00000071', 'A', '8-1', 0, 1)"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh environment, so the first case's movement cannot make the second
        // one pass.
        TestEnvironment env;
        TdmGeneral& dm = env.dm();
        dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (1, '8-1', 'A', '')");
        dm.ExecuteSQL(c.insert);
        dm.tbCliente->refresh();
        try {
            dm.tbCliente->remove();
            // This is reached only when remove did not throw, and the case name tells which kind
            // of link went unnoticed.
            ADD_FAILURE() << c.link;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "ERROR: El cliente tiene movimientos registrados y no se puede eliminar.")
                << c.link;
        }
        // Both the dataset and the table still hold the customer, so the refusal came before any
        // delete reached the database.
        EXPECT_EQ(dm.tbCliente->recordCount(), 1) << c.link;
        EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 1) << c.link;
    }
}

TEST(RecordRules, SellersAndThePaymentFormsTheProgramUsesAreNotDeleted)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    Dataset& vendedor = *dm.tbVendedor;
    // ANA takes key 1 because seller 0 is seeded, so both keys in the loop below exist.
    vendedor.append();
    vendedor.setValue("NOMBRE", "ANA");
    vendedor.post();
    for (int id : {0, 1}) {
        ASSERT_TRUE(vendedor.locate("IDVENDEDOR", id));
        try {
            vendedor.remove();
            ADD_FAILURE() << id;
        } catch (const AppError& e) {
            // Seller 0 is refused with a message naming MOSTRADOR. Seller 1, an ordinary seller
            // just added, is refused with a message saying sellers are only added.
            EXPECT_TRUE(e.message().contains(id == 0 ? "MOSTRADOR" : "solo se agregan")) << e.message().toStdString();
        }
    }
    // Two rows remain: the seeded seller 0 and ANA.
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM VENDEDOR").toInt(), 2);

    Dataset& forma = *dm.tbFormaPago;
    forma.append();
    forma.setValue("IDPAGO", 1);
    forma.setValue("DESCRIPCION", "VALE");
    forma.post();
    const qlonglong vale = forma.integer("IDFORMAPAGO");
    // Movement 1 is inserted so the payment row below has a movement to belong to.
    dm.ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, IDVENDEDOR) "
                  "VALUES (1, CURRENT_DATE, 1, '00000071', 'A', 0)");
    dm.ExecuteSQL("INSERT INTO MOVIMIENTOPAGO (IDMOVIMIENTO, IDMOVIMIENTOPAGO, IDFORMAPAGO, VALOR) VALUES (1, 1, ?, 5)",
                  {vale});
    const struct {
        qlonglong id;
        const char* says;
    } refused[] = {{1, "la de efectivo que usa el sistema"}, {10, "la de credito"}, {vale, "pagos registrados"}};
    for (const auto& r : refused) {
        ASSERT_TRUE(forma.locate("IDFORMAPAGO", r.id));
        try {
            forma.remove();
            ADD_FAILURE() << r.id;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(r.says)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM FORMAPAGO WHERE IDFORMAPAGO IN (1, 10, ?)", {vale}).toInt(), 3);

    // Once every payment row is gone, nothing uses the shop's own form, and the same remove
    // succeeds.
    dm.ExecuteSQL("DELETE FROM MOVIMIENTOPAGO");
    ASSERT_TRUE(forma.locate("IDFORMAPAGO", vale));
    forma.remove();  // a form of the shop's own that no payment uses goes
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM FORMAPAGO WHERE IDFORMAPAGO = ?", {vale}).toInt(), 0);
}

// Seller 0 is removed directly with SQL, so posting a movement that names it fails in the
// database. The single message must say that the seller is missing, not that a record is in use.
TEST(RecordRules, ASaveNamingAMissingSellerSaysSoNotThatItIsInUse)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    dm.ExecuteSQL("DELETE FROM VENDEDOR WHERE IDVENDEDOR = 0");  // as an older version let the operator do
    // This dataset is built here on the main database for MOVIMIENTO, apart from the shared
    // module's datasets.
    Dataset header(dm.DbPrincipal, "tbMovimiento", "MOVIMIENTO");
    header.open();
    header.append();
    header.setValue("IDMOVIMIENTO", 1);
    header.setValue("FECHA", QDate::currentDate());
    header.setValue("TRANSACCION", 1);
    header.setValue("DOCUMENTO", "EN PROCESO");
    header.setValue("NOMBRECLIENTE", "");
    header.setValue("IDVENDEDOR", 0);
    try {
        header.post();
        FAIL();
    } catch (const DbError& e) {
        // This turns the caught database error into the one operator message checked below.
        // errorField reports IDVENDEDOR as the column behind the failure.
        reportDatasetFailure(e);
        EXPECT_EQ(errorField(e), "IDVENDEDOR");
    }
    ASSERT_EQ(env.notes.messages.size(), 1);
    EXPECT_EQ(env.notes.messages[0],
              "ERROR: El vendedor del movimiento no existe en Vendedores. Elija otro vendedor de la lista.");
}

TEST(RecordRules, ATypedBlankInARequiredFieldIsRefusedAndAStoredEmptyTextIsNot)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    Dataset& clases = *dm.tbClasificacionCliente;
    const int before = clases.recordCount();
    // Both an empty entry and an all-blank entry count as no value, so the blanks are judged as
    // typed.
    for (const QString& typed : {QString(""), QString("   ")}) {
        clases.append();
        clases.setEnteredValue("DESCRIPCION", typed);
        try {
            clases.post();
            ADD_FAILURE() << "'" << typed.toStdString() << "' stored";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.field(), "DESCRIPCION");
            EXPECT_TRUE(e.message().startsWith("Debe ingresar un valor en el campo")) << e.message().toStdString();
        }
        // A refused post leaves the row in Insert, and cancel is needed before the next append can
        // start.
        EXPECT_EQ(clases.state(), Dataset::State::Insert);
        clases.cancel();
    }
    // Neither attempt reached the table.
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLASIFICACIONCLIENTE").toInt(), before);

    // Optional fields keep what was typed, and code that stores an empty name on purpose (an
    // importer's seller without a name) still can.
    Dataset& cliente = *dm.tbCliente;
    cliente.append();
    for (const char* field : {"IDT", "NOMBRE", "RAZONSOCIAL"})
        cliente.setEnteredValue(field, "X");
    cliente.setEnteredValue("TELEFONO", "");
    cliente.post();
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM CLIENTE WHERE TELEFONO = ''").toInt(), 1);
    dm.tbVendedor->append();
    // setValue is used here, not setEnteredValue, and the empty NOMBRE is stored.
    dm.tbVendedor->setValue("NOMBRE", "");
    dm.tbVendedor->post();
    EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM VENDEDOR WHERE NOMBRE = ''").toInt(), 1);
}
