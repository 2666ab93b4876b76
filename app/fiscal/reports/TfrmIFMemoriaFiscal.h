#pragma once
// "Reportes de Memoria Fiscal": the printer's fiscal memory by dates, by numbers, or its
// last document.
#include "MemoriaFiscal.h"

#include <QWidget>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmIFMemoriaFiscal : public QWidget {
    Q_OBJECT
public:
    TfrmIFMemoriaFiscal(int idImpresora, const QDate& today, QWidget* parent = nullptr);

private:
    QWidget* buildTypes();
    QWidget* buildDates();
    QWidget* buildNumbers();
    // Copies the fields into the logic and shows what the request returned.
    void run(QString (MemoriaFiscal::*request)());

    MemoriaFiscal logic_;
    QButtonGroup* tipo_ = nullptr;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QLineEdit* edtMontoIni_ = nullptr;
    QLineEdit* edtMontoFin_ = nullptr;
    QList<QPushButton*> buttons_;
};
