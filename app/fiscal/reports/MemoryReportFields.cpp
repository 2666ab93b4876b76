/*
 * Builds the "Por Fechas" and "Por Numeros" boxes of a memory report window, keeps its print
 * buttons disabled in buttons_ until the printer check, and copies the fields back into a
 * MemoryReport. The constructor takes the report's starting dates; read must run before an
 * imprimir method so the report sees what was typed. checkWhenShown calls abrir, then sets every
 * button made through addButton.
 */
#include "MemoryReportFields.h"

#include "FiscalReportWidgets.h"
#include "MemoryReport.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MemoryReportFields::MemoryReportFields(QWidget* window, const MemoryReport& report)
{
    dates = new QGroupBox("Por Fechas", window);
    auto* byDate = new QFormLayout(dates);
    dtpIni = dateEdit("dtpIni", report.fechaInicial, dates);
    dtpFin = dateEdit("dtpFin", report.fechaFinal, dates);
    byDate->addRow("Fecha Inicial", dtpIni);
    byDate->addRow("Fecha Final", dtpFin);
    // Made through addButton so it starts disabled and is listed for the check.
    byDates = addButton("Imprimir", "btnImprimirFechas", dates);
    byDate->addRow(byDates);

    numbers = new QGroupBox("Por Numeros", window);
    auto* byNumber = new QFormLayout(numbers);
    edtMontoIni = rangeEdit("edtMontoIni", numbers);
    edtMontoFin = rangeEdit("edtMontoFin", numbers);
    // Kept as a member, unlike the other row labels, so the window can reach it.
    finalLabel = new QLabel("Rango Final", numbers);
    byNumber->addRow("Rango Inicial", edtMontoIni);
    byNumber->addRow(finalLabel, edtMontoFin);
    byNumbers = addButton("Imprimir", "btnImprimirNumeros", numbers);
    byNumber->addRow(byNumbers);
}

void MemoryReportFields::followInTabOrder(QWidget* previous) const
{
    // Each setTabOrder puts next right after previous; chaining them keeps the six widgets in this
    // order.
    for (QWidget* next : std::initializer_list<QWidget*>{dtpIni, dtpFin, byDates, edtMontoIni, edtMontoFin, byNumbers}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

QPushButton* MemoryReportFields::addButton(const QString& caption, const QString& name, QWidget* parent)
{
    QPushButton* button = printButton(caption, name, parent);
    button->setEnabled(false);
    buttons_ << button;
    return button;
}

void MemoryReportFields::read(MemoryReport& report) const
{
    // The "0" is written back into the field as well, so the window shows the value that is sent.
    for (QLineEdit* range : {edtMontoIni, edtMontoFin})
        if (range->text().isEmpty())
            range->setText("0");
    report.fechaInicial = dtpIni->date();
    report.fechaFinal = dtpFin->date();
    report.rangoInicial = edtMontoIni->text();
    report.rangoFinal = edtMontoFin->text();
}

void MemoryReportFields::checkWhenShown(QWidget* window, MemoryReport& report,
                                        const std::function<bool(QPushButton*)>& usable)
{
    ::checkWhenShown(window, [this, &report, usable] {
        const QString problem = report.abrir();
        for (QPushButton* b : buttons_)
            b->setEnabled(report.botonesHabilitados() && (!usable || usable(b)));
        // The message comes after the buttons are set, so they are already right while it is open.
        showResult(problem);
    });
}
