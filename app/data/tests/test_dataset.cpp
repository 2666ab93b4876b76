// The dataset: conversions and checks, durability, key allocation, master and detail.
#include "TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {
// The customer dataset of the data module in the test environment.
Dataset& clientes(TestEnvironment& env) { return *env.dm().tbCliente; }

// NOMBRE is required, as the missing-value test shows; RAZONSOCIAL is set empty, and post stores
// the row.
void addCliente(Dataset& d, const QString& idt, const QString& nombre)
{
    d.append();
    d.setValue("IDT", idt);
    d.setValue("NOMBRE", nombre);
    d.setValue("RAZONSOCIAL", "");
    d.post();
}
}

TEST(Dataset, ValuesAreConvertedCheckedAndCut)
{
    TestEnvironment env;
    Dataset d(env.db(), "tbMovimientoDetalle", "MOVIMIENTODETALLE");
    d.open();
    d.append();
    d.setValue("CANTIDAD", "2,5");
    EXPECT_EQ(d.money("CANTIDAD").toString(3), "2.500");
    d.setValue("PRECIO", 1.23456);
    EXPECT_EQ(d.money("PRECIO").toString(), "1.2346");
    d.setValue("DESCRIPCION", QString(5000, 'x'));
    EXPECT_EQ(d.text("DESCRIPCION").size(), 1000);

    struct Bad {
        const char* field;
        QVariant value;
        const char* messageStart;
    };
    // Each refused value must throw AppError with a message starting as given: not a number, out
    // of range for a money field shown with its decimals, or not a whole number for an integer
    // field.
    const Bad cases[] = {
        {"CANTIDAD", "abc", "'abc' no es un numero valido para el campo CANTIDAD"},
        {"DESCUENTO", "10000000", "El valor 10000000.00 esta fuera del rango"},
        {"PRECIO", "1000000", "El valor 1000000.0000 esta fuera del rango"},
        {"IDARANCEL", "2.5", "'2.5' no es un numero entero valido"},
    };
    for (const Bad& c : cases) {
        try {
            d.setValue(c.field, c.value);
            ADD_FAILURE() << c.field << " accepted " << c.value.toString().toStdString();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.messageStart)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(d.money("CANTIDAD").toString(3), "2.500");  // a refused value leaves the field as it was
}

// A second connection on the same file sees the posted row, so post commits, and the accented name
// comes back unchanged.
TEST(Dataset, PostIsDurableAndVisibleToAnotherConnection)
{
    TestEnvironment env;
    addCliente(clientes(env), "8-123-456", QString::fromUtf8("JOSÉ PEÑA"));
    Database other("second-desk");
    other.open(env.databasePath(), "masterkey");
    EXPECT_EQ(other.scalar("SELECT NOMBRE FROM CLIENTE WHERE IDT = ?", {"8-123-456"}).toString(),
              QString::fromUtf8("JOSÉ PEÑA"));
}

// A post without NOMBRE throws and leaves the row in insert with what was typed; cancel then
// leaves the table empty.
TEST(Dataset, MissingRequiredValueIsRefusedAndRowStaysInInsert)
{
    TestEnvironment env;
    Dataset& d = clientes(env);
    d.append();
    d.setValue("IDT", "1");
    try {
        d.post();
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Debe ingresar un valor en el campo NOMBRE.");
    }
    EXPECT_EQ(d.state(), Dataset::State::Insert);
    EXPECT_EQ(d.text("IDT"), "1");
    d.cancel();
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 0);
}

// A second customer with IDT 8-1 breaks the unique constraint: the error is classified with the
// constraint's name, the row stays in insert, and only the first customer is stored.
TEST(Dataset, DuplicateUniqueValueIsAClearErrorAndNothingIsStored)
{
    TestEnvironment env;
    addCliente(clientes(env), "8-1", "A");
    Dataset& d = clientes(env);
    d.append();
    d.setValue("IDT", "8-1");
    d.setValue("NOMBRE", "B");
    d.setValue("RAZONSOCIAL", "");
    try {
        d.post();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
        EXPECT_EQ(e.constraint(), "UQ_CLIENTE_IDT");
    }
    EXPECT_EQ(d.state(), Dataset::State::Insert);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 1);
}

// The key shown on append is the current maximum plus one, 1 on an empty table. When another desk
// takes 1 before the post, post takes 2 instead, so the two rows keep distinct keys. Generator
// keys count from 1 for each table.
TEST(Dataset, KeysAreMaximumPlusOneAndTwoDesksNeverShareOne)
{
    TestEnvironment env;
    Dataset& d = clientes(env);
    d.append();
    EXPECT_EQ(d.integer("IDCLIENTE"), 1);  // empty table
    d.setValue("IDT", "A");
    d.setValue("NOMBRE", "A");
    d.setValue("RAZONSOCIAL", "");
    // Another desk stores key 1 while this row waits to be posted.
    Database other("second-desk");
    other.open(env.databasePath(), "masterkey");
    other.inTransaction([&] {
        other.exec("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (1, 'B', 'B', '')");
    });
    d.post();
    EXPECT_EQ(d.integer("IDCLIENTE"), 2);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(DISTINCT IDCLIENTE) FROM CLIENTE").toInt(), 2);

    EXPECT_EQ(env.dm().nextGeneratorKey("MOVIMIENTODETALLE"), 1);
    EXPECT_EQ(env.dm().nextGeneratorKey("MOVIMIENTODETALLE"), 2);
    EXPECT_EQ(env.dm().nextGeneratorKey("MOVIMIENTOPAGO"), 1);
}

// A new subgroup takes the current group's key and a key counted over the whole table: 1, because
// subgroup 0 already exists. Moving to group 0 shows only its seed subgroup; moving back shows the
// new one.
TEST(Dataset, SubgroupsFollowTheCurrentGroupAndTakeTableWideKeys)
{
    TestEnvironment env;
    TdmGeneral& dm = env.dm();
    dm.tbAgrupador->append();
    dm.tbAgrupador->setValue("DESCRIPCION", "FERRETERIA");
    dm.tbAgrupador->post();
    const qlonglong group = dm.tbAgrupador->integer("IDAGRUPADOR");
    dm.tbSubAgrupador->append();
    EXPECT_EQ(dm.tbSubAgrupador->integer("IDAGRUPADOR"), group);
    EXPECT_EQ(dm.tbSubAgrupador->integer("IDSUBAGRUPADOR"), 1);  // seed subgroup 0 exists
    dm.tbSubAgrupador->setValue("DESCRIPCION", "TORNILLOS");
    dm.tbSubAgrupador->post();
    dm.tbAgrupador->locate("IDAGRUPADOR", 0);
    EXPECT_EQ(dm.tbSubAgrupador->recordCount(), 1);
    EXPECT_EQ(dm.tbSubAgrupador->text("DESCRIPCION"), "SIN SUBGRUPO");
    dm.tbAgrupador->locate("IDAGRUPADOR", group);
    EXPECT_EQ(dm.tbSubAgrupador->text("DESCRIPCION"), "TORNILLOS");
}

// A refresh loads only the first page of the 450 customers; locate still finds customer 420, and
// last brings the count to all 450.
TEST(Dataset, LargeTablesOpenOnePageAtATime)
{
    TestEnvironment env;
    env.dm().ExecuteSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 450) DO BEGIN "
                        "INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (:I, :I, 'C', ''); "
                        "I = I + 1; END END");
    Dataset& d = clientes(env);
    d.refresh();
    EXPECT_EQ(d.recordCount(), Dataset::kPageSize);
    EXPECT_TRUE(d.locate("IDT", "420"));
    EXPECT_EQ(d.integer("IDCLIENTE"), 420);
    d.last();
    EXPECT_EQ(d.recordCount(), 450);
}

// An empty answer throws ENoDataFound, while an integer overflow on the server must surface as
// DbError, neither as a value nor as no rows.
TEST(Dataset, ARowTheServerFailsToProduceIsAnErrorNotNoData)
{
    TestEnvironment env;
    EXPECT_THROW(env.dm().FastQuery("SELECT IDEMPRESA FROM EMPRESA WHERE IDEMPRESA < 0"), ENoDataFound);
    try {
        env.dm().FastQuery("SELECT CAST(999999999 * 100000 * 100000 AS INTEGER) FROM EMPRESA");
        FAIL() << "an overflow read as a value";
    } catch (const ENoDataFound&) {
        FAIL() << "an overflow read as no rows";
    } catch (const DbError&) {
    }
}

// Outside a transaction of the program's, the monitoring query runs read-only and reports 1;
// inside inTransaction it reports 0.
TEST(Dataset, LookUpsReadInReadOnlyTransactionsWhileSavesWrite)
{
    TestEnvironment env;
    const QString mode = "SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION";
    EXPECT_EQ(env.db().scalar(mode).toInt(), 1);
    int inSave = -1;
    env.db().inTransaction([&] { inSave = env.db().scalar(mode).toInt(); });
    EXPECT_EQ(inSave, 0);
    // A statement that changes something still writes outside a transaction of ours.
    env.db().exec("UPDATE EMPRESA SET TELEFONO = '555'");
    // The UPDATE was committed at once, so a later look-up sees it.
    EXPECT_EQ(env.db().scalar("SELECT TELEFONO FROM EMPRESA").toString(), "555");
}

// The other desk runs in its own thread and connection; the two flags, guarded by m, order the
// steps: it changes the row, this desk tries to save, then it rolls back.
TEST(Dataset, ARowAnotherConnectionHoldsIsRefusedAtOnce)
{
    TestEnvironment env;
    addCliente(clientes(env), "8-1", "ANTES");
    // Another desk changes the same customer and keeps its transaction open until this
    // desk has tried, or for ten seconds: a save that waited would succeed after it.
    std::mutex m;
    std::condition_variable changed;
    bool holding = false, tried = false;
    std::thread otherDesk([&] {
        {
            Database other("other-desk");
            other.open(env.databasePath(), "masterkey");
            QSqlDatabase c = other.connection();
            c.transaction();
            QSqlQuery(c).exec("UPDATE CLIENTE SET NOMBRE = 'OTRA CAJA' WHERE IDT = '8-1'");
            std::unique_lock lock(m);
            holding = true;
            changed.notify_all();
            // Waits until this desk has tried, at most ten seconds, before releasing the row.
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return tried; });
            c.rollback();
        }
        // The inner block destroys the connection before removeDatabase, which Qt wants for a
        // connection no longer in use.
        QSqlDatabase::removeDatabase("other-desk");
    });
    {
        std::unique_lock lock(m);
        // The save starts only once the other desk holds the row.
        changed.wait(lock, [&] { return holding; });
    }
    Dataset& d = clientes(env);
    // With no wait in the transactions, this post fails at once with a lock conflict.
    d.edit();
    d.setValue("NOMBRE", "ESTA CAJA");
    try {
        d.post();
        ADD_FAILURE() << "the save waited for the other desk";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::LockConflict);
        EXPECT_TRUE(e.message().startsWith("Otro puesto u otro programa está modificando el mismo registro"))
            << e.message().toStdString();
        // The server's own text stays, for whoever supports the shop.
        EXPECT_TRUE(e.message().contains("(motor: ") && e.message().contains("conflict")) << e.message().toStdString();
    }
    {
        std::lock_guard lock(m);
        tried = true;
    }
    changed.notify_all();
    otherDesk.join();
    EXPECT_EQ(d.state(), Dataset::State::Edit);  // what was typed is still there to save again
    // After the other desk has rolled back, the same values save and are stored.
    d.post();
    EXPECT_EQ(env.dm().FastQuery("SELECT NOMBRE FROM CLIENTE WHERE IDT = '8-1'").toString(), "ESTA CAJA");
}
