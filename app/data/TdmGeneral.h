#pragma once
// The data module: the one connection, the shared master tables with their record
// rules, the menu and printer lists, the query helpers, and the start-up sequence.
#include "Database.h"
#include "Dataset.h"
#include "PrinterCatalogue.h"

#include <QObject>
#include <QStringList>
#include <memory>

struct MenuRow {
    int idMenu;
    QString descripcion;
    int padre;
    QString forma;
    int imagen;
    int orden;
};

// What the start-up did, for --upgrade-database and the log.
struct StartupReport {
    QStringList lines;
};

// Raised when the start cannot go on; message() is the text shown to the operator.
class StartupError : public AppError {
public:
    using AppError::AppError;
};

class TdmGeneral : public QObject {
    Q_OBJECT
public:
    explicit TdmGeneral(QObject* parent = nullptr);
    ~TdmGeneral() override;

    // The start-up sequence, up to opening the shared tables. `sysRoot` is where serial
    // devices are looked up ("/sys"). Throws StartupError("Favor Ingresar nuevamente: ...").
    StartupReport start(const QString& sysRoot = "/sys");

    Database DbPrincipal;

    Dataset* tbEmpresa = nullptr;
    Dataset* tbPago = nullptr;
    Dataset* tbFormaPago = nullptr;
    Dataset* tbClasificacionCliente = nullptr;
    Dataset* tbArancel = nullptr;
    Dataset* tbCliente = nullptr;
    Dataset* tbAgrupador = nullptr;
    Dataset* tbSubAgrupador = nullptr;
    Dataset* tbVendedor = nullptr;
    Dataset* tbProducto = nullptr;

    const QVector<MenuRow>& qryMenu() const { return menu_; }
    const QVector<PrinterModel>& qryImpresoras() const { return printerCatalogue(); }
    QList<Dataset*> sharedTables() const;

    // Next value of the sequence seqUnico.
    qint64 GetNuevoID();
    // Shows "Funcion no habilitada" and returns 0.
    qint64 GetNuevoIDCentral();
    // Runs one statement with bound values and commits it; returns the rows affected.
    int ExecuteSQL(const QString& sql, const QVariantList& params = {});
    // First column of the first row; ENoDataFound ("No se encontraron datos!") without a row.
    QVariant FastQuery(const QString& sql, const QVariantList& params = {});
    // An open query the caller owns.
    std::unique_ptr<QSqlQuery> CreateOpenQuery(const QString& sql, const QVariantList& params = {});

    // The key a new row of a master table gets: the maximum of "id" + stem, plus one.
    qint64 nextMasterKey(const QString& stem);
    // The key of a new MOVIMIENTODETALLE or MOVIMIENTOPAGO row, drawn from GENERADOR.
    qint64 nextGeneratorKey(const QString& table);

    void reloadMenu();

private:
    void openConnection(StartupReport& report);
    void detectPort(const QString& sysRoot, StartupReport& report);
    void reportPrinterInUse(const QStringList& ports);
    void createSharedTables();
    void installRecordRules();
    void installEmpresaRules();
    void installDeleteRefusals();
    void installNewKeyRule(Dataset* table);

    QVector<MenuRow> menu_;
    bool flagGuard_ = false;
};

// The data module of this run (set while one exists).
TdmGeneral* dmGeneral();
