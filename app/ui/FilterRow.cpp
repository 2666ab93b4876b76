#include "FilterRow.h"

#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

FilterRow::FilterRow(QTableView* view, const QString& prompt, QWidget* parent)
    : QWidget(parent), view_(view), prompt_(prompt), promptLabel_(new QLabel(prompt, this))
{
    // The clicks go through to the cell under the prompt.
    promptLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptLabel_->setAutoFillBackground(true);
    promptLabel_->setBackgroundRole(QPalette::Base);
    promptLabel_->setForegroundRole(QPalette::PlaceholderText);
    promptLabel_->setIndent(6);
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &FilterRow::place);
    connect(header, &QHeaderView::sectionMoved, this, &FilterRow::place);
    connect(header, &QHeaderView::geometriesChanged, this, &FilterRow::place);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilterRow::place);
    view->installEventFilter(this);
    rebuild();
}

void FilterRow::rebuild()
{
    qDeleteAll(cells_);
    cells_.clear();
    const int columns = view_->model() ? view_->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        auto* cell = new QLineEdit(this);
        cell->setClearButtonEnabled(true);
        cell->setToolTip(prompt_);
        cell->installEventFilter(this);
        connect(cell, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            updatePrompt();
            emit filterChanged(c, t);
        });
        cells_ << cell;
    }
    setFixedHeight(cells_.isEmpty() ? 0 : cells_.first()->sizeHint().height());
    place();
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

bool FilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    if (watched != view_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updatePrompt();
    return QWidget::eventFilter(watched, event);
}

void FilterRow::updatePrompt()
{
    bool idle = true;
    for (const QLineEdit* cell : cells_)
        idle = idle && cell->text().isEmpty() && !cell->hasFocus();
    promptLabel_->setVisible(idle && !cells_.isEmpty());
    promptLabel_->raise();
}

void FilterRow::place()
{
    QHeaderView* header = view_->horizontalHeader();
    const int left = view_->frameWidth() + (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0);
    for (int c = 0; c < cells_.size(); ++c) {
        QLineEdit* cell = cells_[c];
        if (header->isSectionHidden(c)) {
            cell->hide();
            continue;
        }
        cell->setGeometry(left + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
        cell->show();
    }
    const int width = qMin(header->length() - header->offset(), view_->viewport()->width());
    promptLabel_->setGeometry(left + 1, 1, qMax(0, width - 2), qMax(0, height() - 2));
    updatePrompt();
}
