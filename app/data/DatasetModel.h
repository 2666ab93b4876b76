#pragma once
// A Qt item model over a Dataset, so grids show and edit the same rows, the same current
// row and the same rules as the forms and the record commands. The dataset stays the
// owner of the data: the model only translates rows, columns and edits.
#include "Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>
#include <optional>

struct DatasetColumn {
    QString field;    // column of the dataset
    QString caption;  // header; the dataset's field caption when empty
    // "#,##0.00" (grouped, 2 decimals), "0.000", "dd/MM/yyyy"; a second section after ';'
    // formats negative numbers ("#,##0.00;(#,##0.00)"). Empty: the value as it is.
    QString format;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    int width = 0;  // a hint for the view; 0 lets the view decide
    // Key -> text pairs for a column that stores a key and shows a name (a look-up list).
    QVector<QPair<QVariant, QString>> choices;

    // A text column.
    static DatasetColumn text(const QString& field, const QString& caption, int width = 0);
    // A number column, right-aligned, shown with `format`.
    static DatasetColumn number(const QString& field, const QString& caption, const QString& format = "#,##0.00",
                                int width = 0);
    // A date column, centred, "dd/MM/yyyy".
    static DatasetColumn date(const QString& field, const QString& caption, int width = 0);
    // A key column shown as the text of its choice.
    static DatasetColumn lookup(const QString& field, const QString& caption,
                                const QVector<QPair<QVariant, QString>>& choices, int width = 0);
    DatasetColumn& readOnlyColumn()
    {
        readOnly = true;
        return *this;
    }
};

// Formats a value with a display format of DatasetColumn (see there).
QString formatDisplayValue(const QVariant& value, const QString& format);

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset* dataset, QVector<DatasetColumn> columns, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    const QVector<DatasetColumn>& columns() const { return columns_; }
    const DatasetColumn& column(int index) const { return columns_.at(index); }
    int columnOf(const QString& field) const;
    // Replaces the choices of a look-up column (when the listed table changed).
    void setChoices(const QString& field, const QVector<QPair<QVariant, QString>>& choices);
    // False makes every column read-only, whatever the columns say.
    void setEditable(bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves the dataset to the row, starts editing when the dataset allows it, and stores
    // the value through the dataset's checks. A refused value is shown to the operator
    // and the cell keeps its old value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The sum of a numeric column over every row (all rows are fetched first); null for a
    // column that holds no numbers.
    QVariant columnSum(int column) const;

signals:
    // The dataset moved to another row (for the view's selection).
    void currentRowChanged(int row);

public slots:
    // The view moved to another row: the dataset follows (posting a pending edit, as a
    // data-aware grid does). A failure is shown and the dataset stays where it was.
    void setCurrentRow(int row);

private:
    QVariant displayValue(int row, const DatasetColumn& column) const;
    void reset();

    QPointer<Dataset> dataset_;
    QVector<DatasetColumn> columns_;
    int rows_ = 0;
    bool editable_ = true;
    bool followingDataset_ = false;
};

// Shows a failure of a dataset operation: nothing for a silent cancel, the operator's
// message otherwise. Returns false so callers can `return reportFailure(e);`.
bool reportDatasetFailure(const AppError& error);
// The column the operator must correct after this failure; empty when no one field is at fault.
QString errorField(const AppError& error);
