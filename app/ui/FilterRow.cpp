#include "FilterRow.h"

#include <QCompleter>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

FilterRow::FilterRow(QTableView* view, const QString& prompt, QWidget* parent)
    : ColumnAlignedRow(view, view->horizontalHeader(), parent), prompt_(prompt)
{
    rebuild();
}

FilterRow::FilterRow(QTreeView* view, const QString& prompt, QWidget* parent)
    : ColumnAlignedRow(view, view->header(), parent), prompt_(prompt)
{
    rebuild();
}

void FilterRow::rebuild()
{
    cells_.clear();
    QVector<QWidget*> widgets;
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new QLineEdit(this);
        cell->setPlaceholderText(prompt_);
        cell->setClearButtonEnabled(true);
        cell->setToolTip(prompt_);
        connect(cell, &QLineEdit::textChanged, this, [this, c](const QString& t) { emit filterChanged(c, t); });
        cells_ << cell;
        widgets << cell;
    }
    setCells(widgets);
}

void FilterRow::setChoices(int column, const QStringList& choices)
{
    QLineEdit* cell = cells_.value(column);
    if (!cell)
        return;
    auto* completer = new QCompleter(choices, cell);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    cell->setCompleter(completer);
}

QString FilterRow::text(int column) const
{
    const QLineEdit* cell = cells_.value(column);
    return cell ? cell->text() : QString();
}

void FilterRow::setText(int column, const QString& text)
{
    if (QLineEdit* cell = cells_.value(column))
        cell->setText(text);
}
