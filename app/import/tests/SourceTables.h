#pragma once
// The outside tables the database importers read, made in a throwaway database of a
// real engine, and rows put into them the way a back office would.
#include "OdbcSource.h"

#include <QVariantMap>

namespace SourceTables {
enum class Flavour { FacturaFiscal, Oracle, MySql };
// FACTURA_FISCAL (kind 7), its Oracle twin under `table` (kind 10) or factfiscal (kind 11).
void createFacturaFiscal(OdbcSource& source, Flavour flavour, const QString& table = "FACTURA_FISCAL");
// One FACTURA_FISCAL row of a one-line invoice; `values` override columns.
QVariantMap facturaFiscalRow(const QVariantMap& values = {});
void createTips(OdbcSource& source, const QString& table);
QVariantMap tipsRow(const QVariantMap& values = {});
void createInterface(OdbcSource& source, const QString& table);
QVariantMap interfaceRow(const QVariantMap& values = {});

void insert(OdbcSource& source, const QString& table, const QVariantMap& row);
// One column of the rows whose `keyColumn` is `key`, in a stable order.
QStringList column(OdbcSource& source, const QString& table, const QString& column, const QString& keyColumn,
                   const QString& key);
}
