#pragma once
// A read-only item model over a ReportTable: rows grouped by chosen columns (a tree of
// group rows over the data rows), filtered by the text shown in each column, sorted by
// one column, with the footer sums of the rows the filters let through.
#include "ReportTable.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class GroupedReportModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // A row in display order: a group heading (level >= 0) or a data row (level -1).
    struct Entry {
        int level;
        int node;      // the group's node (headings)
        int tableRow;  // the table's row (data rows)
    };

    explicit GroupedReportModel(const ReportColumns& columns, QObject* parent = nullptr);

    void setTable(std::shared_ptr<const ReportTable> table);
    const ReportTable& table() const { return *table_; }
    const ReportColumns& reportColumns() const { return table_->columns(); }

    // The columns that group the rows, outermost first.
    void setGroupColumns(const QVector<int>& columns);
    const QVector<int>& groupColumns() const { return groupColumns_; }
    // Keeps the rows whose shown text in `column` contains `text`, ignoring case.
    void setFilter(int column, const QString& text);
    QString filter(int column) const { return filters_.value(column); }

    // Data rows the filters let through, and the sum of a number column over them.
    int dataRowCount() const { return static_cast<int>(visible_.size()); }
    ScaledSum footerSum(int column) const { return table_->sum(column, visible_); }
    // The smallest and the largest value of a number column over those rows, as shown:
    // the widest text the column holds is one of them.
    QStringList extremeTexts(int column) const;

    bool isGroup(const QModelIndex& index) const;
    // The table row of a data row; -1 for a group heading.
    int tableRow(const QModelIndex& index) const;
    // Every heading and data row, groups before their rows, collapsed or not.
    std::vector<Entry> entries() const;
    // "Transaccion : Factura (3)".
    QString groupText(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Node {
        int parent = -1;
        int rowInParent = 0;
        int level = -1;  // -1 for the root
        int column = -1;
        qint64 key = 0;
        int count = 0;
        std::vector<int> groups;  // child headings, or
        std::vector<int> rows;    // table rows when the node holds data rows
    };

    void rebuild();
    std::vector<int> filteredRows() const;
    void sortRows(std::vector<int>& rows) const;
    void group(int node, const std::vector<int>& rows);
    // Orders the values of a column: text by its words ignoring case, others by value.
    std::vector<qint64> ranks(int column) const;
    qint64 rank(int column, qint64 cell) const;
    bool holdsGroups(int node) const { return nodes_[node].level + 1 < groupColumns_.size(); }
    int childCount(int node) const;
    void appendEntries(int node, std::vector<Entry>& out) const;

    std::shared_ptr<const ReportTable> table_;
    QVector<int> groupColumns_;
    QHash<int, QString> filters_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<Node> nodes_;
    std::vector<int> visible_;
    mutable QHash<int, std::vector<qint64>> ranks_;
};
