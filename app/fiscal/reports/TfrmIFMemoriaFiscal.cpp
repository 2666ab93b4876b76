#include "TfrmIFMemoriaFiscal.h"

#include "FiscalReportWidgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmIFMemoriaFiscal::TfrmIFMemoriaFiscal(int idImpresora, const QDate& today, QWidget* parent)
    : QWidget(parent), logic_(idImpresora, today)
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
    layout->addWidget(buildDates());
    layout->addWidget(buildNumbers());
    QPushButton* last = printButton("Imprimir Ultimo Documento", "btnUltimoDocumento", this);
    connect(last, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirUltimoDocumento); });
    buttons_ << last;
    layout->addWidget(last);
    if (!logic_.entiendeLaImpresora())
        layout->addWidget(hkaOnlyNote(this));
    layout->addStretch();
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
    resize(380, 470);
    checkWhenShown(this, [this] {
        const QString problem = logic_.abrir();
        for (QPushButton* b : buttons_)
            b->setEnabled(logic_.botonesHabilitados());
        showResult(problem);
    });
}

QWidget* TfrmIFMemoriaFiscal::buildTypes()
{
    auto* box = new QGroupBox("Tipo de Reporte", this);
    auto* layout = new QVBoxLayout(box);
    tipo_ = new QButtonGroup(box);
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

QWidget* TfrmIFMemoriaFiscal::buildDates()
{
    auto* box = new QGroupBox("Por Fechas", this);
    auto* form = new QFormLayout(box);
    dtpIni_ = dateEdit("dtpIni", logic_.fechaInicial, box);
    dtpFin_ = dateEdit("dtpFin", logic_.fechaFinal, box);
    form->addRow("Fecha Inicial", dtpIni_);
    form->addRow("Fecha Final", dtpFin_);
    QPushButton* print = printButton("Imprimir", "btnImprimirFechas", box);
    connect(print, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirPorFechas); });
    buttons_ << print;
    form->addRow(print);
    return box;
}

QWidget* TfrmIFMemoriaFiscal::buildNumbers()
{
    auto* box = new QGroupBox("Por Numeros", this);
    auto* form = new QFormLayout(box);
    edtMontoIni_ = rangeEdit("edtMontoIni", box);
    edtMontoFin_ = rangeEdit("edtMontoFin", box);
    form->addRow("Rango Inicial", edtMontoIni_);
    form->addRow("Rango Final", edtMontoFin_);
    QPushButton* print = printButton("Imprimir", "btnImprimirNumeros", box);
    connect(print, &QPushButton::clicked, this, [this] { run(&MemoriaFiscal::imprimirPorNumeros); });
    buttons_ << print;
    form->addRow(print);
    return box;
}

void TfrmIFMemoriaFiscal::run(QString (MemoriaFiscal::*request)())
{
    for (QLineEdit* range : {edtMontoIni_, edtMontoFin_})
        if (range->text().isEmpty())
            range->setText("0");
    logic_.tipo = static_cast<TipoReporte>(tipo_->checkedId());
    logic_.fechaInicial = dtpIni_->date();
    logic_.fechaFinal = dtpFin_->date();
    logic_.rangoInicial = edtMontoIni_->text();
    logic_.rangoFinal = edtMontoFin_->text();
    showResult((logic_.*request)());
}
