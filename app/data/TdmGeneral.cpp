/*
 * Opens the database at start and holds the connection, the menu and the shared datasets used
 * across the program. start() runs the sequence: openConnection() checks the settings, prepares
 * the engine, and creates (only for the default embedded database) and opens the database. Then
 * come the upgrade steps, desk adoption, port detection, the style file, the menu, the shared
 * datasets and config.dat, with each AppError rethrown as a StartupError. The last instance
 * constructed is reached through dmGeneral(), and the helpers at the end run SQL on DbPrincipal.
 */
#include "TdmGeneral.h"

#include "FirebirdEmbedded.h"
#include "Globals.h"
#include "InstallationDatabase.h"
#include "Notifier.h"
#include "OlderDatabase.h"
#include "PortDetection.h"
#include "Settings.h"
#include "StartupFiles.h"
#include "Upgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
// The instance returned by dmGeneral(); null before the first construction and after the current
// instance is destroyed.
TdmGeneral* current = nullptr;

QString joinSteps(const QList<int>& steps)
{
    QStringList parts;
    for (int s : steps)
        parts << QString::number(s);
    // Example: {3, 5} gives "3, 5", and an empty list gives "ninguno".
    return parts.isEmpty() ? "ninguno" : parts.join(", ");
}
}

TdmGeneral* dmGeneral() { return current; }

// Each new instance replaces the previous one as current.
TdmGeneral::TdmGeneral(QObject* parent) : QObject(parent) { current = this; }

TdmGeneral::~TdmGeneral()
{
    // The datasets are deleted before the connection they use is closed.
    for (Dataset* d : sharedTables())
        delete d;
    DbPrincipal.close();
    // If an older instance is destroyed after a newer one was made, the newer one stays current.
    if (current == this)
        current = nullptr;
}

QList<Dataset*> TdmGeneral::sharedTables() const
{
    QList<Dataset*> all = {tbEmpresa, tbPago,      tbFormaPago,    tbClasificacionCliente, tbArancel,
                           tbCliente, tbAgrupador, tbSubAgrupador, tbVendedor,             tbProducto};
    // Before createSharedTables() every pointer is null, so the list is then empty.
    all.removeAll(nullptr);
    return all;
}

void TdmGeneral::openConnection(StartupReport& report)
{
    Settings& s = settings();
    // Settings problems stop the start before any folder or database is touched.
    if (const QStringList problems = s.problems(); !problems.isEmpty())
        throw StartupError(problems.join('\n'));
    const QString data = s.dataFolder();
    if (!QDir().mkpath(data))
        throw StartupError(QString("no se puede crear la carpeta de datos %1").arg(data));
    // A non-empty result is the error text.
    const QString env = prepareFirebirdEnvironment(data);
    if (!env.isEmpty())
        throw StartupError(env);
    const QString name = s.databaseName();
    const QString namedBy = s.databaseNameSource();
    // Only the default database is made new: a named one that is missing is a wrong path or
    // a disk not mounted, and an empty database in its place would hide the shop's data.
    if (s.databaseIsEmbedded() && !namedBy.isEmpty() && !QFileInfo::exists(name))
        throw StartupError(QString("la base de datos %1, que indica %2, no existe; revise la ruta (no se ha creado "
                                   "ninguna base de datos nueva)")
                               .arg(name, namedBy));
    if (s.databaseIsEmbedded()) {
        try {
            const bool forcedWrites = s.integer("database/forcedWrites", 1) != 0;
            // Forced writes default to on; only a value of 0 turns them off.
            if (ensureInstallationDatabase(name, s.databasePassword(), forcedWrites) == DatabaseCreation::Created)
                report.lines << "Base de datos nueva creada: " + name;
        } catch (const AppError& e) {
            throw StartupError(QString("no se pudo crear la base de datos %1: %2").arg(name, e.message()));
        }
    }
    DbPrincipal.open(name, s.databasePassword());
    checkOwnDatabase(DbPrincipal, name);
    // Runs after checkOwnDatabase(), so the declarations are only changed on a database that
    // passed that check.
    if (declareWindows1252Text(DbPrincipal)) {
        // The engine reads the new declarations on a fresh attachment.
        DbPrincipal.open(name, s.databasePassword());
        report.lines << "Textos de la base de datos antigua declarados como Windows-1252";
    }
    report.lines << "Base de datos abierta: " + name;
}

void TdmGeneral::detectPort(const QString& sysRoot, StartupReport& report)
{
    const QStringList ports = detectPrinterPorts(sysRoot);
    gPuerto.clear();
    // Runs after gPuerto is cleared and before a detected port is assigned.
    reportPrinterInUse(ports);
    // Exactly one detected port is taken. None or several leave gPuerto empty, and start() then
    // falls back to EMPRESA.PUERTOPRINTER.
    if (ports.size() == 1)
        gPuerto = ports.first();
    // A name starting with "COM" and longer than four characters, such as "COM10", raises the
    // error message.
    if (gPuerto.startsWith("COM") && gPuerto.size() > 4)
        notifier().message("ERROR: Asignacion de puerto invalida.  desconecte otros dispositivos, conecte el equipo "
                           "fiscal, cierre el sistema y vuela a ingresar.",
                           Notifier::Kind::Error);
    report.lines << QString("Puertos detectados: %1").arg(ports.isEmpty() ? "ninguno" : ports.join(", "));
}

// The virtual printer is announced whenever it prints: with a fiscal printer's adapter
// plugged in, documents stored as printed would otherwise never reach the real printer
// without a word (a setting left empty or misspelt).
void TdmGeneral::reportPrinterInUse(const QStringList& ports)
{
    int model = 0;
    try {
        // Any AppError leaves the model at 0.
        model = DbPrincipal.scalar("SELECT FIRST 1 IDIMPRESORA FROM EMPRESA").toInt();
    } catch (const AppError&) {
        // No company row yet: the start stops on it further on.
    }
    if (printsOnVirtualPrinter(model)) {
        QString text = QString("Impresora virtual en uso (modelo %1): los documentos se imprimen sin una impresora "
                               "fiscal conectada.")
                           .arg(printerDescription(model));
        if (!ports.isEmpty())
            text += QString(" Se detecto un puerto de impresora fiscal (%1): para imprimir en ella, indique su "
                            "biblioteca o programa en el ajuste %2.")
                        .arg(ports.join(", "), realPrinterSetting(model));
        // With a port detected, the notice becomes a warning instead of information.
        notifier().message(text, ports.isEmpty() ? Notifier::Kind::Information : Notifier::Kind::Warning);
        return;
    }
    // This error appears only when no virtual printer is in use.
    if (ports.isEmpty())
        notifier().message("ERROR: No se ha detectado ninguna impresora. favor verifique el la conexion de la misma, "
                           "cierre y vuelva a ingresar.!",
                           Notifier::Kind::Error);
}

StartupReport TdmGeneral::start(const QString& sysRoot)
{
    StartupReport report;
    try {
        // The upgrade steps and desk adoption run only once the connection is open and checked,
        // and before any dataset reads the tables.
        openConnection(report);
        const UpgradeReport upgrade = CorrerScripts(DbPrincipal);
        report.lines << "Pasos de actualizacion aplicados: " + joinSteps(upgrade.applied);
        report.lines << "Pasos ya presentes: " + joinSteps(upgrade.present);
        adoptRowsWithoutDesk(DbPrincipal, settings().desk());
        report.lines << "Puesto: " + settings().desk();
    } catch (const AppError& e) {
        throw StartupError("Favor Ingresar nuevamente: " + e.message());
    }
    // Runs before the shared tables open, so a port found here takes precedence over the stored
    // PUERTOPRINTER.
    detectPort(sysRoot, report);
    try {
        // The data folder, with a trailing "/", is where TARNEL.INI and config.dat are read and
        // written.
        gRutaSistema = settings().dataFolder() + "/";
        gEstilo = readStyle(gRutaSistema, kDefaultStyle);
        // The temporary folder's path is cut to at most 260 characters.
        gRutaTemporal = QDir::tempPath().left(260);
        ensureQuantityDomain(DbPrincipal);
        reloadMenu();
        createSharedTables();
        // tbEmpresa is opened first so that its row can supply the port before config.dat is
        // written.
        tbEmpresa->open();
        if (tbEmpresa->isEmpty())
            throw AppError("la tabla EMPRESA no tiene su registro");
        if (gPuerto.isEmpty())
            gPuerto = tbEmpresa->text("PUERTOPRINTER");
        // config.dat is written even when no port is known, with an empty port.
        writeSpoolerConfig(gRutaSistema, gPuerto);
        for (Dataset* d : sharedTables())
            d->open();
    } catch (const AppError& e) {
        throw StartupError("Favor Ingresar nuevamente: " + e.message());
    }
    report.lines << "Puerto de impresora: " + (gPuerto.isEmpty() ? QString("ninguno") : gPuerto);
    report.lines << "config.dat escrito en " + gRutaSistema;
    report.lines << "Tablas compartidas abiertas";
    return report;
}

void TdmGeneral::reloadMenu()
{
    menu_.clear();
    // The UNION adds a tutorial entry (id 100, order 100) for each EMPRESA row and merges
    // duplicates, so the entry appears once. With EMPRESA empty, it is absent.
    QSqlQuery q = DbPrincipal.exec(
        "SELECT IDMENU, DESCRIPCION, PADRE, FORMA, IMAGEN, ORDEN FROM ("
        "SELECT IDMENU, DESCRIPCION, PADRE, FORMA, IMAGEN, ORDEN FROM MENU UNION "
        "SELECT 100, 'TUTORIAL TARNELKAV', 0, 'TUTORIAL', 19, 100 FROM EMPRESA) ORDER BY ORDEN");
    while (Database::next(q))
        menu_.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(),
                         q.value(4).toInt(), q.value(5).toInt()});
}

void TdmGeneral::createSharedTables()
{
    // The shared datasets are made only once; later calls leave them as they are.
    if (tbEmpresa)
        return;
    auto make = [this](const char* name, const char* table) { return new Dataset(DbPrincipal, name, table); };
    tbEmpresa = make("tbEmpresa", "EMPRESA");
    tbPago = make("tbPago", "PAGO");
    tbFormaPago = make("tbFormaPago", "FORMAPAGO");
    tbClasificacionCliente = make("tbClasificacionCliente", "CLASIFICACIONCLIENTE");
    tbArancel = make("tbArancel", "ARANCEL");
    tbCliente = make("tbCliente", "CLIENTE");
    tbAgrupador = make("tbAgrupador", "AGRUPADOR");
    tbSubAgrupador = make("tbSubAgrupador", "SUBAGRUPADOR");
    tbVendedor = make("tbVendedor", "VENDEDOR");
    tbProducto = make("tbProducto", "PRODUCTO");
    // DESCPAGO is filled for each row by a subquery on PAGO, where T stands for the FORMAPAGO row.
    tbFormaPago->addCalculatedColumn("DESCPAGO", "SELECT P.DESCRIPCION FROM PAGO P WHERE P.IDPAGO = T.IDPAGO");
    tbFormaPago->setFieldCaption("DESCPAGO", "Agrupador Pago");
    // SUBAGRUPADOR rows follow the current AGRUPADOR row through IDAGRUPADOR.
    tbSubAgrupador->setMasterLink(tbAgrupador, "IDAGRUPADOR", "IDAGRUPADOR");
    tbEmpresa->autoEdit = false;
    tbProducto->autoEdit = false;
    installRecordRules();
}

qint64 TdmGeneral::GetNuevoID()
{
    // Every caller of this method draws from the one sequence seqUnico.
    return DbPrincipal.scalar("select next value for seqUnico as NuevoID from rdb$database").toLongLong();
}

qint64 TdmGeneral::GetNuevoIDCentral()
{
    // Always returns 0, after showing the notice.
    notifier().message("Funcion no habilitada");
    return 0;
}

int TdmGeneral::ExecuteSQL(const QString& sql, const QVariantList& params)
{
    int affected = 0;
    // The statement runs in its own transaction, and the result counts the rows it changed.
    DbPrincipal.inTransaction([&] { affected = DbPrincipal.exec(sql, params).numRowsAffected(); });
    return affected;
}

QVariant TdmGeneral::FastQuery(const QString& sql, const QVariantList& params)
{
    return DbPrincipal.scalar(sql, params);
}

std::unique_ptr<QSqlQuery> TdmGeneral::CreateOpenQuery(const QString& sql, const QVariantList& params)
{
    return std::make_unique<QSqlQuery>(DbPrincipal.exec(sql, params));
}

qint64 TdmGeneral::nextMasterKey(const QString& stem)
{
    // The stem comes from our own dataset names, never from outside input.
    const QString sql = QString("Select Case When Max(id%1) Is Null then 0 Else Max(id%1) End Resultado From %1")
                            .arg(stem);
    // Example: stem "Cliente" runs Max(idCliente) on table Cliente. An empty table gives 0, so the
    // key is 1.
    return DbPrincipal.scalar(sql).toLongLong() + 1;
}

qint64 TdmGeneral::nextGeneratorKey(const QString& table)
{
    qint64 key = 0;
    // The predicate passed to inTransaction picks out lock conflicts among DbErrors.
    auto conflict = [](const DbError& e) { return e.kind() == DbError::Kind::LockConflict; };
    // RETURNING gives the counter after the increment, so subtracting 1 gives the value before it:
    // a stored 41 becomes 42, and 41 is returned.
    DbPrincipal.inTransaction(
        [&] {
            // The counter's own transaction commits inside the server, so another desk finds
            // the row held for microseconds rather than for a round trip to this desk.
            key = DbPrincipal
                      .scalar("EXECUTE BLOCK (T VARCHAR(31) = ?) RETURNS (ID BIGINT) AS BEGIN "
                              "IN AUTONOMOUS TRANSACTION DO "
                              "UPDATE GENERADOR SET ID = ID + 1 WHERE TABLA = :T RETURNING ID INTO :ID; "
                              "SUSPEND; END",
                              {table})
                      .toLongLong() -
                  1;
        },
        conflict);
    return key;
}
