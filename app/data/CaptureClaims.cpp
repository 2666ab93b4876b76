#include "CaptureClaims.h"

#include "Database.h"

namespace {
// A context variable of the connection: the engine drops it when the connection ends, and
// the monitoring tables show it to every other connection.
constexpr const char* kClaim = "TARNELKAV_CAPTURA";
}

void claimCapture(const Database& db, qlonglong idMovimiento)
{
    db.scalar("SELECT RDB$SET_CONTEXT('USER_SESSION', ?, ?) FROM RDB$DATABASE",
              {QString(kClaim), QString::number(idMovimiento)});
}

QSet<qlonglong> capturesHeldElsewhere(const Database& db)
{
    QSet<qlonglong> held;
    QSqlQuery q = db.exec("SELECT MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES "
                          "WHERE MON$VARIABLE_NAME = ? AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
                          {QString(kClaim)});
    while (Database::next(q))
        held.insert(q.value(0).toLongLong());
    return held;
}
