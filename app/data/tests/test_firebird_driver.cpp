// The program's own Firebird driver on a real embedded database: values, statements kept for
// the next use, and the transaction each run takes part in.
#include "Database.h"
#include "Errors.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <gtest/gtest.h>

namespace {
int count(const Database& db, const QString& table)
{
    return db.scalar("SELECT COUNT(*) FROM " + table).toInt();
}

// Statements this connection holds prepared in the engine, by text.
int preparedInEngine(const Database& db, const QString& sql)
{
    return db.scalar("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                     "AND MON$SQL_TEXT = CAST(? AS VARCHAR(2000))",
                     {sql})
        .toInt();
}
}

TEST(FirebirdDriver, ValuesComeBackAsTheyWereBound)
{
    TestEnvironment env;
    const Database& db = env.db();
    db.exec("CREATE TABLE V (N INTEGER, S SMALLINT, B BIGINT, M NUMERIC(9,4), D DOUBLE PRECISION, T VARCHAR(10), "
            "C CHAR(3), F DATE, H TIME, TS TIMESTAMP, L BOOLEAN, X BLOB)");
    const QDateTime moment(QDate(2026, 12, 14), QTime(23, 59, 58, 123));
    const QVariantList values{7, 3, Q_INT64_C(9000000000), QString("1.2345"), 2.5, QString::fromUtf8("Peña"),
                              QString("ab"), moment.date(), moment.time(), moment, true, QByteArray("\x01\x02", 2)};
    db.exec("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", values);
    db.exec("INSERT INTO V (N) VALUES (NULL)");

    QSqlQuery q = db.exec("SELECT * FROM V ORDER BY N NULLS LAST");
    ASSERT_TRUE(Database::next(q));
    const struct {
        const char* column;
        QVariant expected;
    } cases[] = {
        {"N", 7},
        {"S", 3},
        {"B", Q_INT64_C(9000000000)},
        {"M", 1.2345},  // the double nearest the decimal, not 1.2345000000000002
        {"D", 2.5},
        {"T", QString::fromUtf8("Peña")},
        {"C", QString("ab") + QString(10, ' ')},  // a CHAR keeps its padding to the byte length
        {"F", moment.date()},
        {"H", moment.time()},
        {"TS", moment},
        {"L", true},
        {"X", QByteArray("\x01\x02", 2)},
    };
    const QSqlRecord record = q.record();
    for (const auto& c : cases) {
        const int i = record.indexOf(c.column);
        SCOPED_TRACE(c.column);
        EXPECT_EQ(q.value(i).metaType(), c.expected.metaType());
        EXPECT_EQ(q.value(i), c.expected);
    }
    ASSERT_TRUE(Database::next(q));
    for (const auto& c : cases) {
        if (QString(c.column) == "N")
            continue;
        const QVariant v = q.value(record.indexOf(c.column));
        EXPECT_TRUE(v.isNull()) << c.column;
        EXPECT_EQ(v.metaType(), c.expected.metaType()) << c.column;
    }
    EXPECT_FALSE(Database::next(q));
}

TEST(FirebirdDriver, AStatementIsPreparedOnceAndRunsInTheTransactionOpenAtTheTime)
{
    TestEnvironment env;
    const Database& db = env.db();
    db.exec("CREATE TABLE R (K INTEGER)");
    const QString counting = "SELECT COUNT(*) FROM R";
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO R VALUES (?)", {i});
    EXPECT_EQ(count(db, "R"), 50);
    EXPECT_EQ(preparedInEngine(db, "INSERT INTO R VALUES (?)"), 1);
    EXPECT_EQ(preparedInEngine(db, counting), 1);

    // Kept from outside, it sees the open transaction's own rows, and not once it is undone.
    EXPECT_THROW(db.inTransaction([&] {
        db.exec("INSERT INTO R VALUES (99)");
        EXPECT_EQ(count(db, "R"), 51);
        throw DbError(DbError::Kind::Other, "undo", "a save given up");
    }),
                 DbError);
    EXPECT_EQ(count(db, "R"), 50);
}

TEST(FirebirdDriver, LookUpsShareAReadTransactionThatSeesEachCommitAndHoldsNothingBack)
{
    TestEnvironment env;
    const Database& db = env.db();
    db.exec("CREATE TABLE W (K INTEGER)");
    const qint64 reading = db.scalar("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").toLongLong();
    EXPECT_EQ(db.scalar("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").toLongLong(), reading);

    // Another desk's commit and this connection's own are both seen by the next look-up.
    Database other("other-desk");
    other.open(env.databasePath(), "masterkey");
    other.exec("INSERT INTO W VALUES (1)");
    EXPECT_EQ(count(db, "W"), 1);
    db.exec("INSERT INTO W VALUES (2)");
    EXPECT_EQ(count(db, "W"), 2);

    // The open read transaction does not keep the oldest active one (and so garbage
    // collection) behind it; the monitoring tables, which hold still for a transaction's
    // life, are read afresh each time.
    const auto oldestActive = [&] { return db.scalar("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE").toLongLong(); };
    const qint64 before = oldestActive();
    for (int i = 0; i < 3; ++i)
        other.exec("INSERT INTO W VALUES (?)", {10 + i});
    EXPECT_GT(before, reading);
    EXPECT_GT(oldestActive(), before);
    EXPECT_EQ(db.scalar("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").toLongLong(), reading);
}

TEST(FirebirdDriver, TheSameTextTwiceAtOnceAndATableChangedAfterward)
{
    TestEnvironment env;
    const Database& db = env.db();
    db.exec("CREATE TABLE P (K INTEGER)");
    for (int i = 1; i <= 3; ++i)
        db.exec("INSERT INTO P VALUES (?)", {i});
    const QString all = "SELECT K FROM P ORDER BY K";
    QStringList pairs;
    QSqlQuery outer = db.exec(all);
    while (Database::next(outer)) {
        QSqlQuery inner = db.exec(all);
        while (Database::next(inner))
            pairs << outer.value(0).toString() + inner.value(0).toString();
    }
    EXPECT_EQ(pairs.join(' '), "11 12 13 21 22 23 31 32 33");

    // A kept statement knows the table as it was: kept ones go before the table changes.
    EXPECT_EQ(db.exec("SELECT * FROM P").record().count(), 1);
    db.exec("ALTER TABLE P ADD NOMBRE VARCHAR(10)");
    EXPECT_EQ(db.exec("SELECT * FROM P").record().count(), 2);
}

TEST(FirebirdDriver, MistakesAreErrorsNotQuietResults)
{
    TestEnvironment env;
    const Database& db = env.db();
    db.exec("CREATE TABLE Q (K INTEGER)");
    db.exec("INSERT INTO Q SELECT RDB$RELATION_ID FROM RDB$RELATIONS");

    // A value missing is not taken as an empty one.
    EXPECT_THROW(db.exec("INSERT INTO Q VALUES (?)"), DbError);
    EXPECT_THROW(db.exec("SELECT K FROM Q WHERE K = ? OR K = ?", {1}), DbError);

    // A query still reading when its transaction ends says so at its next row.
    QSqlQuery left;
    db.inTransaction([&] {
        left = db.exec("SELECT K FROM Q");
        ASSERT_TRUE(Database::next(left));
    });
    EXPECT_THROW(Database::next(left), DbError);

    // A variable of an EXECUTE BLOCK is the statement's own, not a value to bind.
    db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3) DO BEGIN "
            "INSERT INTO Q VALUES (:I + 1000); I = I + 1; END END");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Q WHERE K > 1000").toInt(), 3);
}

TEST(FirebirdDriver, KeptStatementsStayWithinTheirLimit)
{
    TestEnvironment env;
    const Database& db = env.db();
    for (int i = 0; i < 400; ++i)
        db.scalar(QString("SELECT %1 FROM RDB$DATABASE").arg(i));
    const int held = db.scalar("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                         .toInt();
    EXPECT_LE(held, 300);
    EXPECT_EQ(db.scalar("SELECT 399 FROM RDB$DATABASE").toInt(), 399);
}
