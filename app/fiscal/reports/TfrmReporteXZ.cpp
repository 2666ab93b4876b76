/*
 * Builds the X and Z report window over a FiscalReportSender bound to the printer model. Each
 * button sends its report and shows the text the sender returns. The printer is checked once, when
 * the window is shown.
 */
#include "TfrmReporteXZ.h"

#include "FiscalReportWidgets.h"
#include "Notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmReporteXZ::TfrmReporteXZ(int idImpresora, QWidget* parent) : QWidget(parent), sender_(idImpresora)
{
    setWindowTitle("Reportes X y Z");
    auto* layout = new QVBoxLayout(this);
    // The label shows the model number as passed in.
    layout->addWidget(new QLabel(QString("Impresora fiscal: modelo %1").arg(idImpresora), this));
    auto* buttons = new QHBoxLayout;
    QPushButton* x = printButton("Reporte X", "btnReporteX", this);
    QPushButton* z = printButton("Reporte Z", "btnReporteZ", this);
    for (QPushButton* b : {x, z}) {
        b->setMinimumSize(140, 56);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addStretch();
    connect(x, &QPushButton::clicked, this, &TfrmReporteXZ::reporteX);
    connect(z, &QPushButton::clicked, this, &TfrmReporteXZ::reporteZ);
    resize(360, 150);
    // Both buttons stay usable whatever the check says: the printer may be ready by then.
    checkWhenShown(this, [this] { showResult(sender_.verificarImpresora()); });
}

void TfrmReporteXZ::reporteX() { showResult(sender_.reporte(ReportXZ::X)); }

void TfrmReporteXZ::reporteZ()
{
    // A declined question returns before anything is sent, so no Z report prints and no message
    // appears.
    if (!notifier().confirm("El Reporte Z cierra el dia fiscal y no se puede deshacer. ¿Imprimir el Reporte Z?"))
        return;
    showResult(sender_.reporte(ReportXZ::Z));
}
