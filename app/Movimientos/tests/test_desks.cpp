// Several desks on one database server, each a separate process with its own data folder
// and virtual printer, against a Firebird server this program starts for itself.
#include "Database.h"
#include "DeskProcess.h"
#include "FirebirdTestServer.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A desk process whose every command is expected to succeed unless the test says otherwise.
class Desk : public DeskProcess {
public:
    using DeskProcess::DeskProcess;

    QStringList ok(const QString& command)
    {
        const QStringList answer = send(command);
        EXPECT_EQ(answer.value(0), "ok") << name().toStdString() << ": " << command.toStdString() << " -> "
                                         << answer.join('|').toStdString();
        return answer;
    }
    void restart() { ASSERT_EQ(start(), "") << name().toStdString(); }
};

class Desks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(FirebirdTestServer::instance().failure().toStdString(), "");
        const QString alias = QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
        database_ = FirebirdTestServer::instance().newDatabase(alias.toLower());
        ASSERT_FALSE(database_.isEmpty());
        db_.open(database_, FirebirdTestServer::instance().password());
    }

    // A desk started with its transaction window open, or only started.
    std::unique_ptr<Desk> desk(const QString& name, bool openWindow = true)
    {
        auto d = std::make_unique<Desk>(name, database_, FirebirdTestServer::instance().password(), dir_.path());
        EXPECT_EQ(d->start(), "") << name.toStdString();
        if (openWindow)
            d->ok("abrir");
        return d;
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db_.scalar(sql, params); }

    QTemporaryDir dir_;
    QString database_;
    Database db_{"desk-check"};
};

TEST_F(Desks, TwoDesksCaptureTheSameKindAtOnceAndEachPrintsItsOwnOnItsOwnPrinter)
{
    auto a = desk("A");
    auto b = desk("B");
    const QString idA = a->ok("nuevo 1 8-111 CLIENTE DE LA CAJA A").value(1);
    const QString idB = b->ok("nuevo 1 8-222 CLIENTE DE LA CAJA B").value(1);
    EXPECT_NE(idA, idB);
    EXPECT_EQ(a->ok("linea A1 1 10.00").value(1), "10.70");
    EXPECT_EQ(b->ok("linea B1 2 5.00").value(1), "10.70");
    EXPECT_EQ(b->ok("linea B2 1 1.00").value(1), "11.77");  // each desk's totals are its own lines only
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO' AND TRANSACCION = 1").toInt(), 2);
    a->ok("pago");
    b->ok("pago");
    EXPECT_EQ(b->ok("guardar").value(1), b->serial() + " 00000001");
    EXPECT_EQ(a->ok("guardar").value(1), a->serial() + " 00000001");

    EXPECT_TRUE(a->tape().contains("CLIENTE DE LA CAJA A"));
    EXPECT_FALSE(a->tape().contains("CAJA B"));
    EXPECT_TRUE(b->tape().contains("ARTICULO B2"));
    EXPECT_FALSE(b->tape().contains("ARTICULO A1"));
    EXPECT_EQ(scalar("SELECT PUESTO || ' ' || DOCUMENTO || ' ' || TOTAL FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?",
                     {idA}).toString(), "A " + a->serial() + " 00000001 10.70");
    EXPECT_EQ(scalar("SELECT PUESTO || ' ' || DOCUMENTO || ' ' || TOTAL FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?",
                     {idB}).toString(), "B " + b->serial() + " 00000001 11.77");
}

TEST_F(Desks, OpeningAWindowLeavesEveryOtherDesksCaptureUntouched)
{
    auto a = desk("A");
    auto c = desk("C");
    // C goes down with a credit note in capture; A then prints and captures above it, so
    // neither capture is the newest header of the database when B opens.
    const QString lostC = c->ok("nuevo 2 8-333 NOTA OLVIDADA").value(1);
    c->ok("linea C1 1 3.00");
    ASSERT_TRUE(c->kill());
    a->ok("nuevo 1 8-111 PRIMERA");
    a->ok("linea A1 1 1.00");
    a->ok("pago");
    a->ok("guardar");
    const QString liveA = a->ok("nuevo 1 8-112 EN CURSO EN A").value(1);
    a->ok("linea A2 1 2.00");
    a->ok("linea A3 1 3.00");

    // A third desk opens its window in the middle of A's capture.
    auto b = desk("B", false);
    const QStringList opened = b->ok("abrir");
    EXPECT_EQ(opened.value(1), "0") << "a desk with no documents shows none of another desk's";
    EXPECT_EQ(opened.value(4), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {liveA}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {lostC}).toInt(), 1);

    // C comes back: its capture is its last header, so it is resumed; A's stays as it was.
    c->restart();
    EXPECT_EQ(c->ok("abrir"), (QStringList{"ok", lostC, "EN PROCESO", "1", "1"}));
    a->ok("pago");
    EXPECT_TRUE(a->ok("guardar").value(1).endsWith(" 00000002"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {liveA}).toInt(), 2);
}

TEST_F(Desks, ADeskKilledInTheMiddleOfACaptureFindsExactlyItsOwnCaptureAgain)
{
    auto a = desk("A");
    auto b = desk("B");
    const QString idA = a->ok("nuevo 1 8-111 CAJA A").value(1);
    a->ok("linea A1 3 1.00");
    a->ok("linea A2 1 4.00");
    const QString idB = b->ok("nuevo 1 8-222 CAJA B").value(1);
    b->ok("linea B1 1 9.00");
    ASSERT_TRUE(a->kill());
    b->ok("linea B2 1 1.00");

    a->restart();
    EXPECT_EQ(a->ok("abrir"), (QStringList{"ok", idA, "EN PROCESO", "2", "1"}));
    b->ok("pago");
    EXPECT_EQ(b->ok("guardar").value(1), b->serial() + " 00000001");
    a->ok("linea A3 1 1.00");
    a->ok("pago");
    EXPECT_EQ(a->ok("guardar").value(1), a->serial() + " 00000001");
    EXPECT_TRUE(a->tape().contains("ARTICULO A3"));
    EXPECT_FALSE(a->tape().contains("ARTICULO B"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {idA}).toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {idB}).toInt(), 2);
}

// The window and the print service of one desk (here two programs of desk A, sharing its
// data folder and printer): what one of them holds is never resumed, deleted or written by
// the other, and a capture nobody holds is resumed even below newer documents.
TEST_F(Desks, TwoProgramsOfOneDeskLeaveEachOthersCaptureAlone)
{
    auto window = desk("A");
    const QString typed = window->ok("nuevo 1 8-111 EN LA VENTANA").value(1);
    window->ok("linea A1 1 2.00");

    auto service = desk("A", false);
    EXPECT_EQ(service->ok("abrir").value(4), "0") << "the window's capture is not resumed";
    const QStringList refused = service->send("nuevo 1 8-222 DEL SERVICIO");
    EXPECT_EQ(refused.value(0), "error");
    EXPECT_TRUE(refused.value(1).startsWith("Ya hay una transaccion de este tipo en proceso en este puesto"))
        << refused.join('|').toStdString();
    const QString note = service->ok("nuevo 2 8-333 NOTA DEL SERVICIO").value(1);
    service->ok("linea S1 1 1.00");
    service->ok("pago");
    EXPECT_TRUE(service->ok("guardar").value(1).endsWith(" 00000001"));

    EXPECT_EQ(window->ok("linea A2 1 3.00").value(1), "5.35");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {typed}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {note}).toInt(), 1);

    // The window goes down: its capture, now below the service's printed note, is nobody's
    // and comes back whole at its next opening.
    ASSERT_TRUE(window->kill());
    window->restart();
    EXPECT_EQ(window->ok("abrir"), (QStringList{"ok", typed, "EN PROCESO", "2", "1"}));
    window->ok("pago");
    const QString printed = window->ok("guardar").value(1);
    EXPECT_EQ(printed, window->serial() + " 00000001") << "the desk's first invoice";
    EXPECT_EQ(scalar("SELECT DOCUMENTO || ' ' || TOTAL FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {typed}).toString(),
              printed + " 5.35");
}

// A capture that stopped being this desk's (printed or removed behind the window's back)
// takes nothing more of what the window types.
TEST_F(Desks, AWindowWritesNothingIntoARowThatIsNoLongerItsCapture)
{
    auto a = desk("A");
    const QString id = a->ok("nuevo 1 8-111 CAPTURA").value(1);
    a->ok("linea A1 1 2.00");
    db_.exec("UPDATE MOVIMIENTO SET DOCUMENTO = 'OTRO 00000009' WHERE IDMOVIMIENTO = ?", {id});

    const QStringList refused = a->send("linea A2 1 3.00");
    EXPECT_EQ(refused.value(0), "error");
    EXPECT_TRUE(refused.value(1).startsWith("Esta transaccion ya no esta en proceso")) << refused.join('|').toStdString();
    EXPECT_EQ(a->send("pago").value(0), "error") << "the window left that row";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {id}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?", {id}).toInt(), 0);
    EXPECT_EQ(a->ok("nuevo 1 8-112 SIGUIENTE").value(0), "ok") << "the window goes on with a new document";
}

// Three desks sell to the same new customer at the same moments: the customer is stored
// once and every document prints.
TEST_F(Desks, ThreeDesksSellingToTheSameNewCustomerAtOnceAllPrint)
{
    constexpr int kDocuments = 10;
    std::vector<std::unique_ptr<Desk>> desks;
    for (const char* name : {"A", "B", "C"})
        desks.push_back(desk(name));
    for (auto& d : desks)
        d->post(QString("facturas %1 1 MISMO").arg(kDocuments));
    for (auto& d : desks)
        EXPECT_EQ(d->answer().mid(0, 2), (QStringList{"ok", QString::number(kDocuments)}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CLIENTE WHERE IDT STARTING WITH 'MISMO-'").toInt(), kDocuments);
}

TEST_F(Desks, KeysStayUniqueWithThreeDesksStoringAtOnce)
{
    constexpr int kDocuments = 20, kLines = 4;
    std::vector<std::unique_ptr<Desk>> desks;
    for (const char* name : {"A", "B", "C"})
        desks.push_back(desk(name));
    // Every desk draws header, line, payment and customer keys at the same moments.
    for (size_t i = 0; i < desks.size(); ++i)
        desks[i]->post(QString("facturas %1 %2 D%3").arg(kDocuments).arg(kLines).arg(i));
    for (auto& d : desks)
        EXPECT_EQ(d->answer().mid(0, 2), (QStringList{"ok", QString::number(kDocuments)}));

    const int documents = kDocuments * static_cast<int>(desks.size());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO <> 'EN PROCESO'").toInt(), documents);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT IDMOVIMIENTODETALLE) FROM MOVIMIENTODETALLE").toInt(), documents * kLines);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT IDMOVIMIENTOPAGO) FROM MOVIMIENTOPAGO").toInt(), documents);
    // Every document kept its own lines and its own new customer.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTO M WHERE ? <> "
                     "(SELECT COUNT(*) FROM MOVIMIENTODETALLE D WHERE D.IDMOVIMIENTO = M.IDMOVIMIENTO)",
                     {kLines})
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOVIMIENTO M JOIN CLIENTE C ON C.IDCLIENTE = M.IDCLIENTE AND C.IDT = M.IDT")
                  .toInt(),
              documents);
    for (auto& d : desks)
        EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MAX(DOCUMENTO) FROM MOVIMIENTO WHERE DOCUMENTO STARTING WITH ?",
                         {d->serial()})
                      .toString(),
                  QString("%1 %2 %3").arg(kDocuments).arg(d->serial()).arg(kDocuments, 8, 10, QChar('0')));
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
