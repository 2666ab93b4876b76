#pragma once
// The widgets the two memory report windows share: the "Por Fechas" and "Por Numeros"
// boxes, the list of print buttons, and the printer check when the window opens.
#include <QList>
#include <QString>
#include <functional>

class MemoryReport;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class MemoryReportFields {
public:
    MemoryReportFields(QWidget* window, const MemoryReport& report);

    QGroupBox* dates;
    QGroupBox* numbers;
    QDateEdit* dtpIni;
    QDateEdit* dtpFin;
    QLineEdit* edtMontoIni;
    QLineEdit* edtMontoFin;
    QLabel* finalLabel;
    QPushButton* byDates;
    QPushButton* byNumbers;

    // Puts the range fields and their buttons right after `previous` in the Tab order. They
    // are made before the window's own widgets, and Tab follows the order widgets are made.
    void followInTabOrder(QWidget* previous) const;
    // A print button of the window: enabled only when the printer check found nothing.
    QPushButton* addButton(const QString& caption, const QString& name, QWidget* parent);
    // Copies what the operator typed into the report; an empty range field becomes "0".
    void read(MemoryReport& report) const;
    // Runs the printer check once the window is on screen, shows what it found and
    // enables the print buttons when it found nothing (and `usable` allows the button).
    void checkWhenShown(QWidget* window, MemoryReport& report,
                        const std::function<bool(QPushButton*)>& usable = {});

private:
    QList<QPushButton*> buttons_;
};
