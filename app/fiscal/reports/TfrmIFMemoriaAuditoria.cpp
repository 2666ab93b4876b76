/*
 * Builds the audit-memory report window over a MemoriaAuditoria object, which does the printer
 * work, and a MemoryReportFields helper, which holds the range widgets and their buttons. The
 * constructor lays out the document kinds, both ranges, the customer box and the memory-state
 * button, and routes every button through run. run copies the values on screen into the logic
 * object, calls one of its request methods and shows the text that method returns. What the
 * printer model allows, a final number or requests by dates, is read from the logic while the
 * window is built.
 */
#include "TfrmIFMemoriaAuditoria.h"

#include "FiscalReportRequests.h"
#include "FiscalReportWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmIFMemoriaAuditoria::TfrmIFMemoriaAuditoria(int idImpresora, const QDate& today, QWidget* parent)
    : QWidget(parent), logic_(idImpresora, today), fields_(this, logic_)
{
    setWindowTitle("Reportes de Memoria de Auditoria");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKinds());
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(fields_.dates);
    ranges->addWidget(fields_.numbers);
    layout->addLayout(ranges);
    layout->addWidget(buildRuc());
    QPushButton* state = fields_.addButton("Estado de memoria", "btnEstadoMemoria", this);
    layout->addWidget(state);
    // On printers that entiendeLaImpresora rejects, a note is added to the window. The tests find
    // it by the object name "notaHka".
    if (!logic_.entiendeLaImpresora())
        layout->addWidget(hkaOnlyNote(this));
    layout->addStretch();
    // A spooler reprint takes one number, and those printers have no request by dates.
    fields_.finalLabel->setEnabled(logic_.rangoFinalHabilitado());
    fields_.edtMontoFin->setEnabled(logic_.rangoFinalHabilitado());
    if (!logic_.porFechasDisponible())
        fields_.byDates->setToolTip("Las impresoras por spooler y Bematech no tienen este reporte.");
    connect(fields_.byDates, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorFechas); });
    connect(fields_.byNumbers, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorNumeros); });
    connect(state, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::estadoDeMemoria); });
    // Tab follows the window from the top: the kinds, then the ranges below them.
    fields_.followInTabOrder(tipo_->buttons().constLast());
    resize(640, 560);
    // The predicate accepts every button except the date button when porFechasDisponible is false.
    // On a spooler model that button therefore stays off after the opening check, even though the
    // printer passed it.
    fields_.checkWhenShown(this, logic_,
                           [this](QPushButton* b) { return b != fields_.byDates || logic_.porFechasDisponible(); });
}

QWidget* TfrmIFMemoriaAuditoria::buildKinds()
{
    auto* box = new QGroupBox("Tipo de Documento", this);
    auto* grid = new QGridLayout(box);
    tipo_ = new QButtonGroup(box);
    const auto& kinds = auditKinds();
    // The kinds go in two columns, with the first one longer when the count is odd. With 15 kinds
    // perColumn is 8, so kinds 0 to 7 fill column 0 and kinds 8 to 14 fill column 1.
    const int perColumn = (static_cast<int>(kinds.size()) + 1) / 2;
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        auto* radio = new QRadioButton(kinds[i].caption, box);
        radio->setObjectName(QString("rgTipo%1").arg(i));
        tipo_->addButton(radio, i);
        grid->addWidget(radio, i % perColumn, i / perColumn);
    }
    // Kind 0 starts checked, so checkedId in run returns a kind index rather than -1.
    tipo_->button(0)->setChecked(true);
    return box;
}

QWidget* TfrmIFMemoriaAuditoria::buildRuc()
{
    auto* box = new QGroupBox("Por Cliente", this);
    auto* form = new QFormLayout(box);
    edtRUC_ = new QLineEdit(box);
    edtRUC_->setObjectName("edtRUC");
    form->addRow("Cedula", edtRUC_);
    QPushButton* print = fields_.addButton("Imprimir Docto por RUC/CIF", "btnImprimirRuc", box);
    connect(print, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorRuc); });
    form->addRow(print);
    return box;
}

void TfrmIFMemoriaAuditoria::run(QString (MemoriaAuditoria::*request)())
{
    // The fields are copied before the request runs so that the request sees what is on screen.
    // The button id is the kind's index in auditKinds.
    fields_.read(logic_);
    logic_.tipo = tipo_->checkedId();
    logic_.ruc = edtRUC_->text();
    showResult((logic_.*request)());
}
