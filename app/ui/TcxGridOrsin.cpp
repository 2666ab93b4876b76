/*
 * Adds named column layouts to a DataGrid. A LayoutMenu is attached to the grid's viewport, header
 * and keys; it reads the view's layout through currentLayout and applies a chosen layout to the
 * horizontal header. Sections are made movable so the order of columns can be changed and saved.
 */
#include "TcxGridOrsin.h"

#include <QHeaderView>
#include <QTableView>

TcxGridOrsin::TcxGridOrsin(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
                           const QString& programFolder, const QString& formName, const QString& viewName,
                           QWidget* parent)
    : DataGrid(dataset, columns, filterPrompt, parent)
{
    view()->horizontalHeader()->setSectionsMovable(true);
    // These grids do not group: the group index is always written as -1.
    layoutMenu_ = new LayoutMenu(this, programFolder, formName, viewName,
                                 {[this] { return currentLayout(); },
                                  [this](const LayoutLine& layout) {
                                      // Field names are turned back into column numbers through
                                      // the model, so a saved layout follows fields and not
                                      // positions.
                                      applyHeaderLayout(*view()->horizontalHeader(), layout,
                                                        [this](const QString& f) { return model()->columnOf(f); });
                                  }});
    layoutMenu_->attachTo(view()->viewport());
    layoutMenu_->attachTo(view()->horizontalHeader());
    layoutMenu_->attachKeysTo(view());
}

QVector<ColumnLayout> TcxGridOrsin::currentLayout() const
{
    // Each section is recorded by its field name, with -1 as the group index.
    return headerLayout(
        *view()->horizontalHeader(), [this](int c) { return model()->column(c).field; }, [](int) { return -1; });
}
