#pragma once
// Real database engines behind ODBC for tests and benchmarks, private to the process:
// its own ODBC configuration (no system data sources), SQLite files, and a PostgreSQL
// and a MariaDB server each started once per program in a temporary folder, reached
// only through a Unix socket there, and stopped when the program ends.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace OdbcPeers {
// The folder of the private ODBC configuration (ODBCSYSINI and ODBCINI point there).
QString configFolder();
// Adds a data source name to the private odbc.ini.
void addDataSource(const QString& name, const QString& connectionAttributes);

QString sqliteDriver();
// A connection string for an SQLite file (made on first use).
QString sqliteConnection(const QString& file);

// A new empty database on the shared PostgreSQL server; its connection string.
QString freshPostgresDatabase();
// A new empty database on the shared MariaDB server; its connection string.
QString freshMariaDbDatabase();
}
