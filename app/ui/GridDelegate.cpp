/*
 * Makes and fills the cell editors of a grid over a DatasetModel: a combo of the column's key/text
 * pairs where it has choices, the default editor otherwise; it records the open editor and whether
 * the model took its last value.
 */
#include "GridDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& choices = model_->column(index.column()).choices;
    QWidget* editor = nullptr;
    if (choices.isEmpty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The length applies only to a line edit in a column given one through setMaxLength.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && lengths_.contains(index.column()))
            line->setMaxLength(lengths_.value(index.column()));
    } else {
        auto* combo = new QComboBox(parent);
        for (const auto& [key, text] : choices)
            combo->addItem(text, key);
        editor = combo;
    }
    // createEditor is const, hence the cast to record the editor.
    const_cast<GridDelegate*>(this)->openEditor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
        // Looked up first as text, then as the value's own type; when neither matches the combo
        // shows no item.
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* self = const_cast<GridDelegate*>(this);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        self->lastCommitAccepted = model->setData(index, combo->currentData());
        return;
    }
    // Other editors hand over their user property, such as a line edit's text.
    const QByteArray property = editor->metaObject()->userProperty().name();
    self->lastCommitAccepted = model->setData(index, editor->property(property));
}
