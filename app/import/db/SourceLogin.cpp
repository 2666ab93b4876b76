/*
 * Builds OdbcLogin values from the company row's CONECCION or from installation settings, and runs
 * write-back statements, returning their failures as text instead of throwing them.
 */
#include "SourceLogin.h"

#include "Errors.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WriteBack.h"

OdbcLogin conneccionLogin(ImportEngine& engine)
{
    return {engine.model().dm().tbEmpresa->text("CONECCION").trimmed(), {}, {}};
}

OdbcLogin oracleLogin()
{
    const QString dsn = settings().text("import/oracleDsn").trimmed();
    // A missing Oracle DSN fails before any connection is tried.
    if (dsn.isEmpty())
        throw AppError("Falta el nombre de la fuente de datos de Oracle: ajuste import/oracleDsn.");
    return {dsn, settings().text("import/oracleUser"), settings().text("import/oraclePassword")};
}

OdbcLogin dataSourceLogin(const QString& settingKey, const QString& defaultName)
{
    return {settings().text(settingKey, defaultName), {}, {}};
}

QString activacion(ImportEngine& engine) { return engine.model().dm().tbEmpresa->text("ACTIVACION").trimmed(); }

QString runWriteBackOn(OdbcSource& source, const std::function<void()>& connect, const WriteBackStatement& statement)
{
    try {
        connect();
        // Zero changed rows means no source row matched. That counts as a failure, because the row
        // would otherwise stay pending.
        if (source.exec(statement.sql(), statement.values) == 0)
            return "La fila de origen del documento no se encontro; el numero impreso no se escribio.";
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
