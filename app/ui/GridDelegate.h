#pragma once
// Cell editors of a grid over a DatasetModel: look-up columns are edited with a list of
// their choices, the others as text, cut to a column's length where one is set. It keeps
// the open editor so a record command can store it before posting.
#include "DatasetModel.h"

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DatasetModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    QPointer<QWidget> openEditor;
    // Whether the model took the value of the last editor that was committed.
    bool lastCommitAccepted = true;

    // Typed text of the column is cut to `length` characters.
    void setMaxLength(int column, int length) { lengths_[column] = length; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    DatasetModel* model_;
    QHash<int, int> lengths_;
};
