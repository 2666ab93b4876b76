#pragma once
// "Reportes de Memoria de Auditoria": the printer's audit memory by document kind and
// dates or numbers, by customer identification, and the memory's state. On spooler
// printers the number button reprints one document.
#include "MemoriaAuditoria.h"
#include "MemoryReportFields.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;

class TfrmIFMemoriaAuditoria : public QWidget {
    Q_OBJECT
public:
    TfrmIFMemoriaAuditoria(int idImpresora, const QDate& today, QWidget* parent = nullptr);

private:
    QWidget* buildKinds();
    QWidget* buildRuc();
    void run(QString (MemoriaAuditoria::*request)());

    MemoriaAuditoria logic_;
    MemoryReportFields fields_;
    QButtonGroup* tipo_ = nullptr;
    QLineEdit* edtRUC_ = nullptr;
};
