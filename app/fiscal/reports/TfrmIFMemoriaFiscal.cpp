/*
 * Builds the fiscal-memory report window: a fixed printer mode, three report kinds, the date and
 * number ranges from MemoryReportFields, and a last-document button. Each button goes through run.
 * run copies the values on screen into the MemoriaFiscal object, calls the chosen request and
 * shows the text it returns.
 */
#include "TfrmIFMemoriaFiscal.h"

#include "FiscalReportWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmIFMemoriaFiscal::TfrmIFMemoriaFiscal(int idImpresora, const QDate& today, QWidget* parent)
    : QWidget(parent), logic_(idImpresora, today), fields_(this, logic_)
{
    setWindowTitle("Reportes de Memoria Fiscal");
    auto* layout = new QVBoxLayout(this);
    auto* mode = new QGroupBox("Modo del Reporte", this);
    auto* printer = new QRadioButton("En impresora", mode);
    printer->setObjectName("rgModoReporte");
    printer->setChecked(true);
    (new QVBoxLayout(mode))->addWidget(printer);
    layout->addWidget(mode);
    layout->addWidget(buildTypes());
    layout->addWidget(fields_.dates);
    layout->addWidget(fields_.numbers);
    QPushButton* last = fields_.addButton("Imprimir Ultimo Documento", "btnUltimoDocumento", this);
    layout->addWidget(last);
    if (!logic_.entiendeLaImpresora())
        layout->addWidget(hkaOnlyNote(this));
    layout->addStretch();
    connect(fields_.byDates, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirPorFechas); });
    connect(fields_.byNumbers, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirPorNumeros); });
    connect(last, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirUltimoDocumento); });
    // Tab follows the window from the top: the kinds of report, then the ranges below them.
    fields_.followInTabOrder(tipo_->buttons().constLast());
    resize(380, 470);
    // Unlike the audit window, no predicate singles out any button here.
    fields_.checkWhenShown(this, logic_);
}

QWidget* TfrmIFMemoriaFiscal::buildTypes()
{
    auto* box = new QGroupBox("Tipo de Reporte", this);
    auto* layout = new QVBoxLayout(box);
    tipo_ = new QButtonGroup(box);
    // The index of each caption becomes its button id.
    const QStringList captions = {"Reporte Detallado", "Resumen de Totales", "Resumen Mensual"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QString("rgTipoReporte%1").arg(i));
        tipo_->addButton(radio, i);
        layout->addWidget(radio);
    }
    tipo_->button(0)->setChecked(true);
    return box;
}

void TfrmIFMemoriaFiscal::run(QString (MemoriaFiscal::*request)())
{
    fields_.read(logic_);
    // The button id is cast straight to TipoReporte, so the captions must stay in the order of
    // that enum's values.
    logic_.tipo = static_cast<TipoReporte>(tipo_->checkedId());
    showResult((logic_.*request)());
}
