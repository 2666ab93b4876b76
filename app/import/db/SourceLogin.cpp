#include "SourceLogin.h"

#include "Errors.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Settings.h"
#include "TdmGeneral.h"

OdbcLogin conneccionLogin(ImportEngine& engine)
{
    return {engine.model().dm().tbEmpresa->text("CONECCION").trimmed(), {}, {}};
}

OdbcLogin oracleLogin()
{
    const QString dsn = settings().text("import/oracleDsn").trimmed();
    if (dsn.isEmpty())
        throw AppError("Falta el nombre de la fuente de datos de Oracle: ajuste import/oracleDsn.");
    return {dsn, settings().text("import/oracleUser"), settings().text("import/oraclePassword")};
}

OdbcLogin dataSourceLogin(const QString& settingKey, const QString& defaultName)
{
    return {settings().text(settingKey, defaultName), {}, {}};
}

QString activacion(ImportEngine& engine) { return engine.model().dm().tbEmpresa->text("ACTIVACION").trimmed(); }
