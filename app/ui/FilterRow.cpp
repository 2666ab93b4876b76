/*
 * Makes one clearable filter cell per column of a table or tree view and reports each cell's text,
 * with its column, through filterChanged. The base row lays the cells out and calls placed with
 * the span the single prompt label covers; updatePrompt then shows or hides that label whenever a
 * cell's text or focus changes. Cells are made only for the columns present when rebuild runs.
 */
#include "FilterRow.h"

#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTreeView>

FilterRow::FilterRow(QTableView* view, const QString& prompt, QWidget* parent)
    : ColumnAlignedRow(view, view->horizontalHeader(), parent), prompt_(prompt)
{
    setUpPrompt();
    rebuild();
}

FilterRow::FilterRow(QTreeView* view, const QString& prompt, QWidget* parent)
    : ColumnAlignedRow(view, view->header(), parent), prompt_(prompt)
{
    setUpPrompt();
    rebuild();
}

void FilterRow::rebuild()
{
    cells_.clear();
    QVector<QWidget*> widgets;
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new QLineEdit(this);
        cell->setClearButtonEnabled(true);
        cell->setToolTip(prompt_);
        cell->installEventFilter(this);
        // The column is captured by value, so each cell always reports the column it was built
        // for.
        connect(cell, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            updatePrompt();
            emit filterChanged(c, t);
        });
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
    // The completer is parented to the cell and matches anywhere in the text, ignoring case:
    // typing "rac" offers "Caracas".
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

void FilterRow::setUpPrompt()
{
    promptLabel_ = new QLabel(prompt_, this);
    // The clicks go through to the cell under the prompt.
    promptLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptLabel_->setAutoFillBackground(true);
    promptLabel_->setBackgroundRole(QPalette::Base);
    promptLabel_->setForegroundRole(QPalette::PlaceholderText);
    promptLabel_->setIndent(6);
}

bool FilterRow::eventFilter(QObject* watched, QEvent* event)
{
    // Cells install this filter in rebuild; events of the view itself are left to the base class.
    if (watched != view() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updatePrompt();
    return ColumnAlignedRow::eventFilter(watched, event);
}

void FilterRow::placed(int left, int width)
{
    // One pixel is kept free on each side: left 10, width 300 in a row 24 high gives the label
    // (11, 1, 298, 22).
    promptLabel_->setGeometry(left + 1, 1, qMax(0, width - 2), qMax(0, height() - 2));
    updatePrompt();
}

void FilterRow::updatePrompt()
{
    bool idle = true;
    // Idle only while every cell is empty and none has the cursor.
    for (const QLineEdit* cell : cells_)
        idle = idle && cell->text().isEmpty() && !cell->hasFocus();
    // raise keeps the label above the cells it lies over.
    promptLabel_->setVisible(idle && !cells_.isEmpty());
    promptLabel_->raise();
}
