#pragma once
// "Reportes de Memoria Fiscal": the printer's fiscal memory by dates, by numbers, or its
// last document.
#include "MemoriaFiscal.h"
#include "MemoryReportFields.h"

#include <QWidget>

class QButtonGroup;

class TfrmIFMemoriaFiscal : public QWidget {
    Q_OBJECT
public:
    TfrmIFMemoriaFiscal(int idImpresora, const QDate& today, QWidget* parent = nullptr);

private:
    QWidget* buildTypes();
    // Copies the fields into the logic and shows what the request returned.
    void run(QString (MemoriaFiscal::*request)());

    MemoriaFiscal logic_;
    MemoryReportFields fields_;
    QButtonGroup* tipo_ = nullptr;
};
