#pragma once
// What a report window offers the main window's report commands besides plain grids: its
// own "Obtener Datos (F9)", the grids its exports write, and the grid its print link prints.
#include <QList>
#include <QString>

class QAction;
class ReportGrid;

class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // Takes the place of the main window's "Obtener Datos (F9)" while the window is active.
    virtual QAction* queryAction() const = 0;
    // The grids the exports write, one sheet or section each, with their titles.
    virtual QList<ReportGrid*> exportedGrids() const = 0;
    virtual QString gridTitle(const ReportGrid* grid) const = 0;
    // The grid the print preview shows.
    virtual ReportGrid* printedGrid() const = 0;
};
