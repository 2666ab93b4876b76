/*
 * Polls a SQL Server table over ODBC and prints each complete document, or imports one typed key
 * into the open window. runPass lists pending rows, and readDocument reads and checks each new
 * (key, transaction) pair. The pass then refuses repeats and passes the document to the engine to
 * print. The same lazily opened connection serves every path, write-backs included.
 */
#include "SqlServerImporter.h"

#include "Errors.h"
#include "HandOff.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "SourceLogin.h"
#include "SourceStatements.h"
#include "WriteBack.h"

namespace {
// Integer division of the fixed-point units drops any fraction, so 3.7 reads as 3.
int wholeNumber(const SourceRow& row, const QString& column)
{
    const Money n = row.number(column);
    return static_cast<int>(n.units() / Money::kUnit);
}
}

// source_ is built from layout_, not from the moved-from parameter. This holds because layout_ is
// declared before source_.
SqlServerImporter::SqlServerImporter(ImportEngine& engine, SqlServerLayout layout, QString timerName)
    : engine_(engine), layout_(std::move(layout)), timerName_(std::move(timerName)),
      source_("import-" + QString::number(layout_.tipoInterfaz))
{
}

void SqlServerImporter::openWhenClosed()
{
    if (!source_.isOpen())
        source_.open(conneccionLogin(engine_));
}

// The wait handed to printPolledDocument depends only on whether the model's printer id is 2.
int SqlServerImporter::printWait() const { return engine_.model().idImpresora() == 2 ? 50000 : 4000; }

ImportedDocument SqlServerImporter::readDocument(const QString& key, int transaccion, std::optional<int> expected)
{
    const QString table = sourceTableName(activacion(engine_));
    const bool tips = layout_.tipoInterfaz == 6;
    const QStringList statement = tips ? SourceStatements::tipsDocument(table) : SourceStatements::interfaceDocument(table);
    QVariantList values = {key};
    if (!tips)
        values << transaccion;
    const QVector<SourceRow> rows = source_.rows(statement.join(' '), values);
    if (rows.isEmpty())
        throw AppError("Referencia invalida.");
    // A polled pass always supplies the count from its pending row. On demand, kind 12 reads the
    // count from the first row, while kind 6 checks no count.
    if (!expected && !tips)
        expected = wholeNumber(rows.first(), layout_.rowCount);
    if (expected && rows.size() != *expected)
        throw AppError("Error Cantidad de Registros Invalida");
    // Conversion errors are rethrown with the key in front, as "Documento T1: ...".
    try {
        return sqlServerDocument(layout_, rows, transaccion, engine_.model().tresDecimales());
    } catch (const AppError& e) {
        throw AppError(QString("Documento %1: %2").arg(key, e.message()));
    }
}

PassEnd SqlServerImporter::runPass()
{
    try {
        openWhenClosed();
    } catch (const AppError& e) {
        engine_.reportSourceUnreachable(e.message());
        return PassEnd::Progress;  // the source is down: the next tick tries again
    }
    engine_.setCurrentKey({});
    if (!engine_.readyForNewDocument())
        return PassEnd::Progress;
    const QString table = sourceTableName(activacion(engine_));
    const bool tips = layout_.tipoInterfaz == 6;
    const QStringList pending = tips ? SourceStatements::tipsPending(table) : SourceStatements::interfacePending(table);
    bool handled = false;
    // The document in hand is passed over; in kind 12 one key may be an invoice and a credit note.
    std::pair<QString, int> current;
    for (const SourceRow& row : source_.rows(pending.join(' '))) {
        const QString key = row.text(layout_.key).trimmed();
        const int transaccion = tips ? 0 : wholeNumber(row, "idTransaccion");
        // Only the previous pair is remembered. Consecutive rows of one document are therefore
        // read once, but the same pair recurring later in the list would be read again.
        if (std::pair(key, transaccion) == current)
            continue;
        current = {key, transaccion};
        engine_.setCurrentKey(key);
        // Readiness is checked before each document. When the engine is not ready, the pass stops
        // and the remaining rows wait for a later tick.
        if (!engine_.readyForNewDocument())
            return PassEnd::Progress;
        const ImportedDocument doc = readDocument(key, transaccion, wholeNumber(row, layout_.rowCount));
        // The repeat check follows the read, so count and conversion errors surface first. Errors
        // from either propagate out of runPass.
        engine_.refuseImportedTwice(key, transaccion);
        engine_.printPolledDocument(doc, printWait());
        handled = true;
    }
    return handled ? PassEnd::Progress : PassEnd::Idle;
}

void SqlServerImporter::importOnDemand()
{
    MovimientoModel& model = engine_.model();
    const std::optional<QString> typed = engine_.typedLink();
    if (!typed)
        return;
    const QString key = *typed;
    try {
        openWhenClosed();
        fillTransaction(model, readDocument(key, static_cast<int>(model.tbMovimiento.integer("TRANSACCION")), {}));
    } catch (const EAbort&) {
        throw;
    } catch (const AppError& e) {
        // EAbort passes through untouched. Other errors keep their message, with "ERROR: " in
        // front for kind 6 only.
        throw AppError(layout_.tipoInterfaz == 6 ? "ERROR: " + e.message() : e.message());
    }
}

QString SqlServerImporter::runWriteBack(const WriteBackStatement& statement)
{
    return runWriteBackOn(source_, [this] { openWhenClosed(); }, statement);
}

std::unique_ptr<Importer> makeTipsImporter(ImportEngine& engine)
{
    return std::make_unique<SqlServerImporter>(engine, tipsLayout(), "Timer5");
}

std::unique_ptr<Importer> makeInterfaceImporter(ImportEngine& engine)
{
    return std::make_unique<SqlServerImporter>(engine, interfaceLayout(), "tmInterface");
}
