#pragma once
// A read-only report grid: group box, filter row, the rows grouped in a tree, a footer
// with the sums of the money columns, an empty text, and saved column layouts (group
// columns included) in its pop-up menu.
#include "GroupedReportModel.h"
#include "LayoutMenu.h"

#include <QWidget>
#include <memory>

class FilterRow;
class FooterRow;
class GridExportSource;
class GroupByBar;
class QLabel;
class QTreeView;

class ReportGrid : public QWidget {
    Q_OBJECT
public:
    // `formName` + `gridName` name the saved layouts in "GridView" under `programFolder`;
    // `groups` are the columns the grid is designed grouped by ("Vista Original").
    ReportGrid(const ReportColumns& columns, const QString& programFolder, const QString& formName,
               const QString& gridName, const QVector<int>& groups, QWidget* parent = nullptr);

    GroupedReportModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    FilterRow* filterRow() const { return filterRow_; }
    FooterRow* footerRow() const { return footer_; }
    GroupByBar* groupBox() const { return groupBox_; }
    LayoutMenu& layoutMenu() { return *layoutMenu_; }

    // New rows, same grouping and filters; every group is shown expanded.
    void setTable(std::shared_ptr<const ReportTable> table);
    void setGroupColumns(const QVector<int>& columns);
    void expandAllGroups();
    void setEmptyText(const QString& text);
    bool emptyTextShown() const;
    void setFilterRowShown(bool shown);
    void setGroupBoxShown(bool shown);

    // The columns on screen, in their order there.
    QVector<int> shownColumns() const;
    QVector<ColumnLayout> currentLayout() const;
    std::unique_ptr<GridExportSource> exportSource(const QString& title) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterReset();
    void updateFooter();
    void widenNumberColumnsToFit();
    void followFirstShownColumn();
    void applyLayout(const LayoutLine& layout);

    GroupedReportModel* model_;
    QTreeView* view_;
    FilterRow* filterRow_;
    FooterRow* footer_;
    GroupByBar* groupBox_;
    QLabel* empty_;
    LayoutMenu* layoutMenu_;
};
