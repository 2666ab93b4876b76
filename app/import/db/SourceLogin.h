#pragma once
// Where the database importers find their sources: EMPRESA.CONECCION and ACTIVACION,
// and the installation settings of the sources that have their own.
#include "OdbcSource.h"

#include <functional>

class ImportEngine;
struct WriteBackStatement;

// CONECCION as the connection string.
OdbcLogin conneccionLogin(ImportEngine& engine);
// Kind 10: import/oracleDsn, import/oracleUser and import/oraclePassword.
OdbcLogin oracleLogin();
// Kinds 3 and 9: a data source name from a setting, with its default.
OdbcLogin dataSourceLogin(const QString& settingKey, const QString& defaultName);
QString activacion(ImportEngine& engine);

// Connects (`connect` opens the source when it should), runs the write-back and returns
// what went wrong, empty on success; a statement that finds no row is an error, as the
// row would stay pending.
QString runWriteBackOn(OdbcSource& source, const std::function<void()>& connect, const WriteBackStatement& statement);
