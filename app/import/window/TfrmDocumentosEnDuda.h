#pragma once
// "Documentos en duda": the documents sent to the fiscal printer whose outcome the printer
// could not tell, for a person to decide with the paper in hand, those waiting for a
// printer that does not answer, and the printed documents whose source has not received
// its number yet.
#include <QWidget>

class QLabel;
class QTableWidget;
class TdmGeneral;

class TfrmDocumentosEnDuda : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDocumentosEnDuda(TdmGeneral& dm, QWidget* parent = nullptr);

    // Reads the journal again.
    void refresh();
    // The two decisions on the selected document in doubt.
    void markPrinted();
    void printAgain();

    QTableWidget* doubts() const { return doubts_; }
    QTableWidget* waiting() const { return waiting_; }
    QTableWidget* owed() const { return owed_; }

private:
    qlonglong selectedEntry() const;

    TdmGeneral& dm_;
    QTableWidget* doubts_;
    QTableWidget* waiting_;
    QTableWidget* owed_;
    QLabel* summary_;
};
