#include "TfrmIFMemoriaAuditoria.h"

#include "FiscalReportRequests.h"
#include "FiscalReportWidgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmIFMemoriaAuditoria::TfrmIFMemoriaAuditoria(int idImpresora, const QDate& today, QWidget* parent)
    : QWidget(parent), logic_(idImpresora, today)
{
    setWindowTitle("Reportes de Memoria de Auditoria");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKinds());
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(buildDates());
    ranges->addWidget(buildNumbers());
    layout->addLayout(ranges);
    layout->addWidget(buildRuc());
    QPushButton* state = printButton("Estado de memoria", "btnEstadoMemoria", this);
    connect(state, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::estadoDeMemoria); });
    buttons_ << state;
    layout->addWidget(state);
    if (!logic_.entiendeLaImpresora())
        layout->addWidget(hkaOnlyNote(this));
    layout->addStretch();
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
    resize(640, 560);
    checkWhenShown(this, [this] {
        const QString problem = logic_.abrir();
        for (QPushButton* b : buttons_)
            b->setEnabled(logic_.botonesHabilitados() && (b != byDates_ || logic_.porFechasDisponible()));
        showResult(problem);
    });
}

QWidget* TfrmIFMemoriaAuditoria::buildKinds()
{
    auto* box = new QGroupBox("Tipo de Documento", this);
    auto* grid = new QGridLayout(box);
    tipo_ = new QButtonGroup(box);
    const auto& kinds = auditKinds();
    const int perColumn = (static_cast<int>(kinds.size()) + 1) / 2;
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        auto* radio = new QRadioButton(kinds[i].caption, box);
        radio->setObjectName(QString("rgTipo%1").arg(i));
        tipo_->addButton(radio, i);
        grid->addWidget(radio, i % perColumn, i / perColumn);
    }
    tipo_->button(0)->setChecked(true);
    return box;
}

QWidget* TfrmIFMemoriaAuditoria::buildDates()
{
    auto* box = new QGroupBox("Por Fechas", this);
    auto* form = new QFormLayout(box);
    dtpIni_ = dateEdit("dtpIni", logic_.fechaInicial, box);
    dtpFin_ = dateEdit("dtpFin", logic_.fechaFinal, box);
    form->addRow("Fecha Inicial", dtpIni_);
    form->addRow("Fecha Final", dtpFin_);
    byDates_ = printButton("Imprimir", "btnImprimirFechas", box);
    if (!logic_.porFechasDisponible())
        byDates_->setToolTip("Las impresoras por spooler y Bematech no tienen este reporte.");
    connect(byDates_, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorFechas); });
    buttons_ << byDates_;
    form->addRow(byDates_);
    return box;
}

QWidget* TfrmIFMemoriaAuditoria::buildNumbers()
{
    auto* box = new QGroupBox("Por Numeros", this);
    auto* form = new QFormLayout(box);
    edtMontoIni_ = rangeEdit("edtMontoIni", box);
    edtMontoFin_ = rangeEdit("edtMontoFin", box);
    form->addRow("Rango Inicial", edtMontoIni_);
    auto* finalLabel = new QLabel("Rango Final", box);
    form->addRow(finalLabel, edtMontoFin_);
    // A spooler reprint takes one number.
    finalLabel->setEnabled(logic_.rangoFinalHabilitado());
    edtMontoFin_->setEnabled(logic_.rangoFinalHabilitado());
    QPushButton* print = printButton("Imprimir", "btnImprimirNumeros", box);
    connect(print, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorNumeros); });
    buttons_ << print;
    form->addRow(print);
    return box;
}

QWidget* TfrmIFMemoriaAuditoria::buildRuc()
{
    auto* box = new QGroupBox("Por Cliente", this);
    auto* form = new QFormLayout(box);
    edtRUC_ = new QLineEdit(box);
    edtRUC_->setObjectName("edtRUC");
    form->addRow("Cedula", edtRUC_);
    QPushButton* print = printButton("Imprimir Docto por RUC/CIF", "btnImprimirRuc", box);
    connect(print, &QPushButton::clicked, this, [this] { run(&MemoriaAuditoria::imprimirPorRuc); });
    buttons_ << print;
    form->addRow(print);
    return box;
}

void TfrmIFMemoriaAuditoria::run(QString (MemoriaAuditoria::*request)())
{
    for (QLineEdit* range : {edtMontoIni_, edtMontoFin_})
        if (range->text().isEmpty())
            range->setText("0");
    logic_.tipo = tipo_->checkedId();
    logic_.fechaInicial = dtpIni_->date();
    logic_.fechaFinal = dtpFin_->date();
    logic_.rangoInicial = edtMontoIni_->text();
    logic_.rangoFinal = edtMontoFin_->text();
    logic_.ruc = edtRUC_->text();
    showResult((logic_.*request)());
}
