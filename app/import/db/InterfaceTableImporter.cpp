/*
 * Drives the import of interface-table documents for kinds 7, 10 and 11. runPass lists the pending
 * rows, groups them into runs by DOCTOREF, fetches each run again by its key, and hands the result
 * of readDocument to the engine for printing. importOnDemand does the same for a single key when
 * the kind has no timer. runWriteBack runs the update on the same source connection. The engine's
 * current key ties these steps together and prefixes error messages.
 */
#include "InterfaceTableImporter.h"

#include "Errors.h"
#include "HandOff.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "SourceLogin.h"
#include "SourceStatements.h"
#include "WaitService.h"
#include "WriteBack.h"

namespace {
// A document is the run of adjacent rows with the same DOCTOREF: its key once per run.
QStringList adjacentRuns(const QVector<SourceRow>& rows)
{
    QStringList runs;
    for (const SourceRow& row : rows) {
        const QString key = row.text("DOCTOREF").trimmed();
        // Rows A, A, B, A give runs A, B, A; a key that appears twice tells runPass that its rows
        // are split.
        if (runs.isEmpty() || runs.last() != key)
            runs.append(key);
    }
    return runs;
}

// The ENLACE column holds only so many characters; a longer key could never be written back.
void refuseOverlongKey(MovimientoModel& model, const QString& key)
{
    const int length = model.tbMovimiento.fieldLength("ENLACE");
    if (key.size() > length)
        throw AppError(QString("La clave de documento '%1' pasa de %2 caracteres.").arg(key.left(60)).arg(length));
}
}

// source_ is built from kind_ after the move, which works only while kind_ is declared before
// source_.
InterfaceTableImporter::InterfaceTableImporter(ImportEngine& engine, InterfaceTableKind kind)
    : engine_(engine), kind_(std::move(kind)), source_("import-" + QString::number(kind_.rules.tipoInterfaz))
{
}

void InterfaceTableImporter::openSource() { source_.open(kind_.login()); }

QStringList InterfaceTableImporter::statement(QVariantList& values, const std::optional<QString>& key) const
{
    // Kind 7 binds ACTIVACION as the first value and the key after it; the other kinds put
    // ACTIVACION into the text as a table name, once sourceTableName accepts it.
    if (kind_.rules.tipoInterfaz == 7)
        values << activacion(engine_);
    if (key)
        values << *key;
    if (kind_.rules.tipoInterfaz == 7)
        return key ? SourceStatements::facturaFiscalDocument() : SourceStatements::facturaFiscalPending();
    const QString table = sourceTableName(activacion(engine_));
    return key ? SourceStatements::oracleDocument(table) : SourceStatements::oraclePending(table);
}

PassEnd InterfaceTableImporter::runPass()
{
    // The key is cleared first, so a leading run with a blank DOCTOREF equals it and is passed
    // over.
    engine_.setCurrentKey({});
    if (!engine_.readyForNewDocument())
        return PassEnd::Progress;
    QVariantList values;
    const QString sql = statement(values).join(' ');
    const QStringList runs = adjacentRuns(source_.rows(sql, values));
    bool handled = false;
    for (const QString& key : runs) {
        if (key == engine_.currentKey())
            continue;
        engine_.setCurrentKey(key);
        // The check comes before printing, so a document whose rows are split stops the pass
        // instead of being printed in part.
        if (runs.count(key) > 1)
            throw AppError(QString("Las filas del documento %1 no estan juntas en el orden de la tabla de interfaz; "
                                   "corrija SECUENCIA y FECHA_HORA en el origen.")
                               .arg(key));
        // Readiness is checked again before each document; when the engine is busy the pass ends
        // and the remaining runs wait for the next pass.
        if (!engine_.readyForNewDocument())
            return PassEnd::Progress;
        QVariantList keyValues;
        const QString documentSql = statement(keyValues, key).join(' ');
        engine_.printPolledDocument(readDocument(source_.rows(documentSql, keyValues)), 4000);
        handled = true;
    }
    // The pass reports Idle only when it printed no document.
    return handled ? PassEnd::Progress : PassEnd::Idle;
}

ImportedDocument InterfaceTableImporter::readDocument(const QVector<SourceRow>& rows)
{
    MovimientoModel& model = engine_.model();
    ImportedDocument doc;
    try {
        doc = interfaceTableDocument(kind_.rules, rows, model.tresDecimales());
    } catch (const AppError& e) {
        // Errors from the rows are prefixed with the current key, so callers set it before
        // calling.
        throw AppError(QString("Documento %1: %2").arg(engine_.currentKey(), e.message()));
    }
    // When the kind checks counts, NUMREGISTROS on the first row must equal the number of rows
    // read.
    if (kind_.countCheck && rows.first().number("NUMREGISTROS") != Money::fromInt(rows.size()))
        throw AppError("Numero de Registros leidos no coincide con NUMREGISTROS");
    refuseOverlongKey(model, doc.key);
    engine_.refuseImportedTwice(doc.key, rows.first().text("TRANSACCION").toInt());
    return doc;
}

void InterfaceTableImporter::importOnDemand()
{
    // The polled kinds take their documents only through their pass.
    if (!kind_.timerName.isEmpty())
        return;
    MovimientoModel& model = engine_.model();
    const QString key = model.tbMovimiento.text("ENLACE").trimmed();
    source_.open(kind_.login());
    const QStringList statement = SourceStatements::factfiscalDocument();
    for (const QString& line : statement)
        model.logCommand(line);
    const QVector<SourceRow> rows = source_.rows(statement.join(' '), {activacion(engine_), key});
    // When the key has no rows, it is reported as already imported and the movement is cancelled
    // without throwing.
    if (rows.isEmpty()) {
        notifier().message("Documento ya importado", Notifier::Kind::Error);
        model.actCancelarExecute();
        return;
    }
    engine_.setCurrentKey(key);
    fillTransaction(model, readDocument(rows));
    waitService().wait(100);
    // A failed print cancels the movement before the error is thrown.
    if (!engine_.printDocument(4000)) {
        model.actCancelarExecute();
        throw AppError("Numero de Registros leidos no coincide con NUMREGISTROS");
    }
}

QString InterfaceTableImporter::runWriteBack(const WriteBackStatement& statement)
{
    return runWriteBackOn(source_, [this] {
        // The source is reopened before each write-back when the kind asks for it, and otherwise
        // only when it is closed.
        if (kind_.reconnectEachUse || !source_.isOpen())
            source_.open(kind_.login());
    }, statement);
}

std::unique_ptr<Importer> makeFacturaFiscalImporter(ImportEngine& engine)
{
    // The login lambdas capture engine by reference, so the engine must outlive the importer.
    return std::make_unique<InterfaceTableImporter>(
        engine, InterfaceTableKind{facturaFiscalRules(), "Timer2", [&engine] { return conneccionLogin(engine); },
                                   false, true});
}

std::unique_ptr<Importer> makeOracleImporter(ImportEngine& engine)
{
    return std::make_unique<InterfaceTableImporter>(
        engine, InterfaceTableKind{oracleRules(), "Timer4", [] { return oracleLogin(); }, false, false});
}

std::unique_ptr<Importer> makeMySqlImporter(ImportEngine& engine)
{
    // An empty timer name makes this the only one of the three kinds that importOnDemand serves.
    return std::make_unique<InterfaceTableImporter>(
        engine, InterfaceTableKind{factfiscalRules(), {}, [&engine] { return conneccionLogin(engine); }, true,
                                   false});
}
