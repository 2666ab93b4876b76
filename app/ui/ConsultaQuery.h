#pragma once
// The rows of a look-up: one statement with bound values, its columns typed for display,
// and the filter row applied in memory. No widgets: tests and the dialog drive the same code.
#include "Database.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <algorithm>
#include <QVector>

struct ConsultaColumn {
    enum class Kind { Text, Integer, Money, Date, Other };
    QString name;
    Kind kind = Kind::Other;
    int width = 75;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class ConsultaQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMinimumDialogWidth = 417;
    static constexpr int kMaxFilterChoices = 50;
    static constexpr const char* kMoneyMask = "###,###,##0.00;(###,###,##0.00)";

    // Runs the statement at once; throws AppError
    // "Error...!!!, No se pudo crear la Consulta: " + the reason.
    ConsultaQuery(const Database& db, const QString& sql, const QVariantList& params = {}, QObject* parent = nullptr);

    const QVector<ConsultaColumn>& columns() const { return columns_; }
    // A column wider than its type's width, so its values show whole (the dialog widens too).
    void widenColumn(int column, int width)
    {
        if (column >= 0 && column < columns_.size())
            columns_[column].width = std::max(columns_[column].width, width);
    }
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when missing
    // "No. Registros : " + the rows the filters let through.
    QString recordCountText() const;
    // Sum of the visible columns' widths + 25, at least 417.
    int dialogWidth() const;

    // A filter-row cell: case-insensitive; "%" (any text) and "_" (one character) make it
    // a pattern for the whole value, without them the value only has to contain the text.
    void setFilter(int column, const QString& text);
    QString filter(int column) const { return filters_.value(column); }
    // The distinct values of a column offered in its filter list (at most 50).
    QStringList filterChoices(int column) const;

    // The value of a visible row (after filtering).
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    using Row = QVector<QVariant>;
    bool passes(const Row& row) const;
    void applyFilters();

    QVector<ConsultaColumn> columns_;
    QVector<Row> allRows_;
    QVector<int> visible_;  // indexes into allRows_
    QVector<QString> filters_;
};
