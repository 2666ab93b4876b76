#pragma once
// The look-up dialog "Consulta": a read-only grid over a ConsultaQuery with a filter row,
// the record count, "Aceptar" and "Cancelar". It only shows; the query does the work.
#include <QDialog>

class ConsultaQuery;
class FilterRow;
class QLabel;
class QTableView;

class TConsultaIBXfrm : public QDialog {
    Q_OBJECT
public:
    TConsultaIBXfrm(ConsultaQuery& query, const QString& titulo, QWidget* parent = nullptr);

    bool Acepta = false;
    // The accepted row of the query (-1 when the list is empty).
    int selectedRow() const;
    QTableView* grid() const { return grid_; }
    FilterRow* filterRow() const { return filterRow_; }

    // Accepts when the query is open (it always is once built).
    void aceptar();
    void cancelar();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ConsultaQuery& query_;
    QTableView* grid_;
    FilterRow* filterRow_;
    QLabel* count_;
};
