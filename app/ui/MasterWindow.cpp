/*
 * Base class of the master windows. Grids and binders are recorded when they are made through
 * addGrid or addBinder, or adopted with adoptGrid. Those lists decide which dataset holds the
 * focus, where the cursor goes, which pending edits are committed and which tables are checked on
 * close. Closing asks once for each table in edit state whether to post or cancel it, and emits
 * closing only when the close goes ahead.
 */
#include "MasterWindow.h"

#include "Notifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QTableView>

MasterWindow::MasterWindow(const QString& className, const QString& caption, Dataset* primary, QWidget* parent)
    : QWidget(parent), primary_(primary)
{
    setObjectName(className);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* find = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 works while the focus is anywhere inside this window, children included.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        if (hasBuscar())
            buscar();
    });
}

DataGrid* MasterWindow::addGrid(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt)
{
    auto* grid = new DataGrid(dataset, columns, filterPrompt, this);
    adoptGrid(grid);
    return grid;
}

void MasterWindow::adoptGrid(DataGrid* grid) { grids_ << grid; }

void MasterWindow::locateChosen(const QString& keyField, const QVariant& key)
{
    try {
        // Pending typing is stored first; if any editor refuses, the table does not move.
        if (commitEditors())
            primary_->locate(keyField, key);
    } catch (const AppError& e) {
        reportDatasetFailure(e);
    }
}

FieldBinder* MasterWindow::addBinder(Dataset* dataset)
{
    auto* binder = new FieldBinder(dataset, this);
    binders_ << binder;
    return binder;
}

Dataset* MasterWindow::focusedDataset() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus outside this window falls back to the primary table; grids are checked before binders,
    // and the first match wins.
    if (focus && isAncestorOf(focus)) {
        for (DataGrid* g : grids_)
            if (g->isAncestorOf(focus))
                return g->dataset();
        for (FieldBinder* b : binders_)
            if (b->owns(focus))
                return b->dataset();
    }
    return primary_;
}

void MasterWindow::focusFirstField(Dataset* dataset)
{
    // Binders are searched first, so a form's first editor is chosen over a grid on the same
    // dataset; if neither matches, nothing gets the focus.
    for (FieldBinder* b : binders_)
        if (b->dataset() == dataset)
            if (QWidget* editor = b->firstEditor())
                return editor->setFocus(Qt::OtherFocusReason);
    for (DataGrid* g : grids_)
        if (g->dataset() == dataset)
            return g->focusCell(dataset->currentIndex(), 0);
}

void MasterWindow::focusField(Dataset* dataset, const QString& field)
{
    for (FieldBinder* b : binders_)
        if (b->dataset() == dataset)
            if (QWidget* editor = b->editorOf(field))
                return editor->setFocus(Qt::OtherFocusReason);
    for (DataGrid* g : grids_)
        if (g->dataset() == dataset && g->model()->columnOf(field) >= 0)
            return g->focusCell(dataset->currentIndex(), g->model()->columnOf(field));
}

bool MasterWindow::commitEditors()
{
    // Stops at the first refusal, so later grids and forms keep their unsaved text.
    for (DataGrid* g : grids_)
        if (!g->commitPendingEdit())
            return false;
    for (FieldBinder* b : binders_)
        if (!b->commit())
            return false;
    return true;
}

void MasterWindow::closeEvent(QCloseEvent* event)
{
    // A table bound to several grids or forms is listed more than once.
    QVector<Dataset*> tables{primary_};
    for (DataGrid* g : grids_)
        tables << g->dataset();
    for (FieldBinder* b : binders_)
        tables << b->dataset();
    for (Dataset* d : tables) {
        if (!d->isEditing())
            continue;
        // The shared tables outlive the window: a pending edit is stored or dropped now.
        if (notifier().confirm(QString("Hay cambios sin guardar en %1. ¿Desea guardarlos?").arg(windowTitle()))) {
            try {
                // Ignoring the event keeps the window open when an editor refuses or the post
                // fails; tables handled before this one stay posted or cancelled.
                if (!commitEditors())
                    return event->ignore();
                d->post();
            } catch (const AppError& e) {
                reportDatasetFailure(e);
                return event->ignore();
            }
        } else {
            d->cancel();
        }
    }
    // Emitted only once every table in edit state was posted or cancelled.
    emit closing(this);
    QWidget::closeEvent(event);
}

Choices choicesOf(Dataset* table, const QString& keyField, const QString& textField)
{
    Choices choices;
    // All rows are fetched first so that recordCount covers the whole table; the key stays a
    // QVariant and the text is converted to a string.
    table->fetchAll();
    for (int row = 0; row < table->recordCount(); ++row)
        choices.push_back({table->value(row, keyField), table->value(row, textField).toString()});
    return choices;
}
