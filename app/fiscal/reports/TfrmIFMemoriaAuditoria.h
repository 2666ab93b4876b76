#pragma once
// "Reportes de Memoria de Auditoria": the printer's audit memory by document kind and
// dates or numbers, by customer identification, and the memory's state. On spooler
// printers the number button reprints one document.
#include "MemoriaAuditoria.h"

#include <QWidget>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmIFMemoriaAuditoria : public QWidget {
    Q_OBJECT
public:
    TfrmIFMemoriaAuditoria(int idImpresora, const QDate& today, QWidget* parent = nullptr);

private:
    QWidget* buildKinds();
    QWidget* buildDates();
    QWidget* buildNumbers();
    QWidget* buildRuc();
    void run(QString (MemoriaAuditoria::*request)());

    MemoriaAuditoria logic_;
    QButtonGroup* tipo_ = nullptr;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QLineEdit* edtMontoIni_ = nullptr;
    QLineEdit* edtMontoFin_ = nullptr;
    QLineEdit* edtRUC_ = nullptr;
    QList<QPushButton*> buttons_;
    QPushButton* byDates_ = nullptr;
};
