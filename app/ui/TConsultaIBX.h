#pragma once
// The look-up component: a statement, a title and the column that identifies the chosen
// row. execute() shows the rows in the look-up dialog and returns the chosen key.
#include "ConsultaQuery.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class TConsultaIBX {
public:
    // `keyField` names the column whose value execute() returns (the last column when empty).
    TConsultaIBX(const Database& dataBase, const QStringList& sql, const QString& titulo, const QString& keyField = {});

    void SetSQL(const QStringList& lines) { SQL = lines; }
    QStringList SQL;
    QVariantList params;  // values bound to the statement's "?" marks
    QString Titulo;
    QString keyField;

    // Runs the statement and shows the dialog (or the installed presenter). Returns the
    // key of the accepted row; an accepted empty list gives an invalid QVariant; nothing
    // when the operator cancelled or the statement failed (that failure is shown).
    std::optional<QVariant> execute(QWidget* parent = nullptr);
    // Set by the last execute().
    bool Acepta = false;
    // A column of the row accepted by the last execute(); invalid when there was none.
    QVariant FieldByName(const QString& name) const;

private:
    const Database& dataBase_;
    QHash<QString, QVariant> chosen_;
};

// Shows a look-up and returns the row the operator accepted (-1 for an empty list), or
// nothing when cancelled. The default presenter is the modal dialog; tests install one
// that filters and picks without a display.
using ConsultaPresenter = std::function<std::optional<int>(ConsultaQuery& query, const QString& titulo, QWidget* parent)>;
ConsultaPresenter setConsultaPresenter(ConsultaPresenter presenter);

// The program's three look-ups.
TConsultaIBX consCliente();
TConsultaIBX consProducto();
TConsultaIBX consMovimiento();
