#pragma once
// "Reportes X y Z": the printer's X report (the day so far) and Z report (closes the day).
#include "FiscalReportSender.h"

#include <QWidget>

class QPushButton;

class TfrmReporteXZ : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReporteXZ(int idImpresora, QWidget* parent = nullptr);

    void reporteX();
    // Asks first: a Z report closes the fiscal day and cannot be taken back.
    void reporteZ();

private:
    FiscalReportSender sender_;
};
