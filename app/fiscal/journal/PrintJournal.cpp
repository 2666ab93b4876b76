#include "PrintJournal.h"

#include "Database.h"
#include "Settings.h"

#include <QSqlQuery>
#include <array>

namespace {
struct StateText {
    JournalState state;
    const char* name;
    const char* caption;
};
constexpr std::array<StateText, 7> kStates = {{
    {JournalState::Sending, "ENVIANDO", "enviandose a la impresora"},
    {JournalState::Printed, "IMPRESO", "impreso, numero sin guardar"},
    {JournalState::Stored, "GUARDADO", "impreso y guardado, origen pendiente"},
    {JournalState::WrittenBack, "DEVUELTO", "impreso, origen actualizado"},
    {JournalState::Done, "TERMINADO", "terminado"},
    {JournalState::InDoubt, "EN DUDA", "en duda"},
    {JournalState::NotPrinted, "NO IMPRESO", "no impreso"},
}};

JournalState stateOf(const QString& name)
{
    for (const StateText& s : kStates)
        if (name.trimmed() == s.name)
            return s.state;
    return JournalState::InDoubt;  // an unknown word is never taken for a finished print
}

const char* const kColumns =
    "IDDIARIO, IDMOVIMIENTO, TRANSACCION, ENLACE, TIPOINTERFAZ, ARCHIVO, SELLOARCHIVO, IDIMPRESORA, SERIAL, "
    "ULTIMONUMERO, FECHAIMPRESORA, ESTADO, DOCUMENTO, NOTA, CREADO";

JournalEntry entryOf(const QSqlQuery& q)
{
    JournalEntry e;
    e.id = q.value(0).toLongLong();
    e.idMovimiento = q.value(1).toLongLong();
    e.transaccion = q.value(2).toInt();
    e.enlace = q.value(3).toString();
    e.tipoInterfaz = q.value(4).toInt();
    e.archivo = q.value(5).toString();
    e.selloArchivo = q.value(6).toString();
    e.idImpresora = q.value(7).toInt();
    e.serial = q.value(8).toString().trimmed();
    if (!q.value(9).isNull())
        e.lastNumber = q.value(9).toLongLong();
    e.printerDate = q.value(10).toDate();
    e.state = stateOf(q.value(11).toString());
    e.documento = q.value(12).toString();
    e.nota = q.value(13).toString();
    e.creado = q.value(14).toDateTime();
    return e;
}

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}

QString journalStateName(JournalState state)
{
    for (const StateText& s : kStates)
        if (s.state == state)
            return s.name;
    return {};
}

QString journalStateCaption(JournalState state)
{
    for (const StateText& s : kStates)
        if (s.state == state)
            return s.caption;
    return {};
}

QString inDoubtMarker(qlonglong journalId) { return QString("EN DUDA %1").arg(journalId); }
QString heldMarker(qlonglong journalId) { return QString("ENVIANDO %1").arg(journalId); }

qlonglong PrintJournal::open(const JournalEntry& e)
{
    qlonglong id = 0;
    db_.inTransaction([&] {
        id = db_.scalar("SELECT NEXT VALUE FOR SEQDIARIOIMPRESION FROM RDB$DATABASE").toLongLong();
        db_.exec("INSERT INTO DIARIOIMPRESION (IDDIARIO, IDMOVIMIENTO, TRANSACCION, ENLACE, TIPOINTERFAZ, ARCHIVO, "
                 "SELLOARCHIVO, IDIMPRESORA, SERIAL, ULTIMONUMERO, FECHAIMPRESORA, ESTADO, PUESTO, CREADO, CAMBIADO) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)",
                 {id, e.idMovimiento, e.transaccion, textOrNull(e.enlace), e.tipoInterfaz, textOrNull(e.archivo),
                  textOrNull(e.selloArchivo), e.idImpresora, e.serial,
                  e.lastNumber ? QVariant(*e.lastNumber) : QVariant(), e.printerDate.isValid() ? QVariant(e.printerDate) : QVariant(),
                  journalStateName(JournalState::Sending), settings().desk()});
    });
    return id;
}

void PrintJournal::move(qlonglong id, JournalState state, const QString& nota, const QString& documento)
{
    db_.inTransaction([&] {
        db_.exec("UPDATE DIARIOIMPRESION SET ESTADO = ?, NOTA = COALESCE(?, NOTA), DOCUMENTO = COALESCE(?, DOCUMENTO), "
                 "CAMBIADO = CURRENT_TIMESTAMP WHERE IDDIARIO = ?",
                 {journalStateName(state), textOrNull(nota.left(500)), textOrNull(documento), id});
    });
}

void PrintJournal::note(qlonglong id, const QString& nota)
{
    db_.inTransaction([&] {
        db_.exec("UPDATE DIARIOIMPRESION SET NOTA = ?, CAMBIADO = CURRENT_TIMESTAMP WHERE IDDIARIO = ?",
                 {nota.left(500), id});
    });
}

std::optional<JournalEntry> PrintJournal::entry(qlonglong id) const
{
    QSqlQuery q = db_.exec(QString("SELECT %1 FROM DIARIOIMPRESION WHERE IDDIARIO = ?").arg(kColumns), {id});
    if (!Database::next(q))
        return std::nullopt;
    return entryOf(q);
}

QVector<JournalEntry> PrintJournal::entries(const QList<JournalState>& states) const
{
    // Only this desk's: another desk's rows are about another printer, maybe printing now.
    QStringList marks;
    QVariantList params = {settings().desk()};
    for (JournalState s : states) {
        marks << "?";
        params << journalStateName(s);
    }
    QSqlQuery q = db_.exec(QString("SELECT %1 FROM DIARIOIMPRESION WHERE PUESTO = ? AND ESTADO IN (%2) ORDER BY IDDIARIO")
                               .arg(kColumns, marks.join(", ")),
                           params);
    QVector<JournalEntry> result;
    while (Database::next(q))
        result << entryOf(q);
    return result;
}

QVector<JournalEntry> PrintJournal::unfinished() const
{
    return entries({JournalState::Sending, JournalState::Printed, JournalState::Stored, JournalState::WrittenBack});
}
