#pragma once
// The database: the base tables a first installation starts from, the ordered upgrade
// steps that bring any older database to the current schema, and the rows the program
// expects to find.
#include <QString>
#include <QStringList>
#include <vector>

struct UpgradeStep {
    int number;
    // One statement, or (a script) several run one by one, each failure skipped.
    QStringList statements;
    // A column switched to a domain: when it already uses the domain there is nothing to do.
    QString table, column, domain;
};

// The base tables as an older installation shipped them: without the columns, domains
// and index that the upgrade steps add.
const QStringList& baseTableStatements();
// The tables every installation of this program has had, old or new: a database without
// them belongs to another program.
const QStringList& ownTableNames();
// The steps, in order of their numbers.
const std::vector<UpgradeStep>& upgradeSteps();
// Re-asserts NUMERIC(18,3) on the line quantity; unlike the steps, its failure stops the start.
QString quantityDomainStatement();
// Seed rows of a new installation (run once, right after the steps).
const QStringList& seedStatements();
