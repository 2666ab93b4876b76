#pragma once
// The transaction window "Movimientos": the header, the footer lines, the lines and
// payments grids, the totals and the button bar, all bound to a MovimientoModel.
// Everything can be done from the keyboard: F2 Nuevo, F1 Buscar, F5 Guardar, F4 Cancelar,
// Enter to the next field or cell to type, Tab and Shift+Tab through every field, grid and
// button in the order shown, Escape to cancel what is being typed, Ctrl+F4 to close.
#include "MovimientoModel.h"

#include <QDialog>
#include <QHash>

class CaptureGrid;
class DatasetModel;
class FieldBinder;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class TfrmMovimiento : public QDialog {
    Q_OBJECT
public:
    // `prepare` connects the model to printing and importing before it opens.
    TfrmMovimiento(TdmGeneral& dm, const std::function<void(MovimientoModel&)>& prepare, QWidget* parent = nullptr);
    ~TfrmMovimiento() override;

    MovimientoModel& model() { return model_; }
    QTableView* linesGrid() const;
    QTableView* paymentsGrid() const;
    QWidget* editorOf(MovimientoModel::Field field) const { return editors_.value(field); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape, Ctrl+F4, Alt+F4 and the window's close button: asks first when a capture is open.
    void reject() override;
    void done(int result) override;

private:
    QGroupBox* buildHeader();
    QGroupBox* buildFooter();
    QWidget* buildLogo();
    QWidget* buildGrids();
    QWidget* buildButtons();
    QWidget* buildDiagnostics();
    void buildShortcuts();
    void applyLayoutRules();
    void refreshActions();
    void refreshTotals();
    void focusField(MovimientoModel::Field field);
    // A header text box that keeps as many characters as the model's rules keep.
    QLineEdit* addText(class QFormLayout* form, const QString& caption, const QString& field,
                       MovimientoModel::Field id = MovimientoModel::Field::None);
    // Runs one action, showing its failure.
    // Runs what the operator asked for; a refusal is reported. False when it was refused.
    bool run(const std::function<void()>& action);
    bool commitEditors();
    CaptureGrid* buildGrid(DatasetModel* model);
    void gridFocusIn(CaptureGrid* grid, bool backwards);
    void gridFocusOut(CaptureGrid* grid);
    void leaveHeaderField(QObject* editor);
    void focusGuardarWhenPaid();
    void finishRow(CaptureGrid* grid);
    void cancelTypedRow(CaptureGrid* grid, bool& handled);
    void enterFromField(QWidget* field);
    MovimientoModel::Grid gridOf(const CaptureGrid* grid) const;

    MovimientoModel model_;
    FieldBinder* header_ = nullptr;
    DatasetModel* linesModel_ = nullptr;
    DatasetModel* paymentsModel_ = nullptr;
    CaptureGrid* lines_ = nullptr;
    CaptureGrid* payments_ = nullptr;
    // Enter goes along these fields and then to the lines.
    QList<QWidget*> headerEnterChain_;
    QList<QWidget*> footerEnterChain_;
    QGroupBox* footerGroup_ = nullptr;
    QHash<MovimientoModel::Field, QWidget*> editors_;
    QLineEdit* serieRef_ = nullptr;
    QLineEdit* documentoRef_ = nullptr;
    QLineEdit* fechaRef_ = nullptr;
    QLabel* fechaRefLabel_ = nullptr;
    QLineEdit* telefono_ = nullptr;
    QLabel* telefonoLabel_ = nullptr;
    QLabel* vendedorLabel_ = nullptr;
    QLineEdit* enlace_ = nullptr;
    QLabel* enlaceLabel_ = nullptr;
    QLabel* subtotal_ = nullptr;
    QLabel* impuesto_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* paymentsSum_ = nullptr;
    QLabel* wait_ = nullptr;
    QLabel* usuario_ = nullptr;
    QPushButton* nuevo_ = nullptr;
    QPushButton* importar_ = nullptr;
    QPushButton* guardar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QWidget* diagnostics_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

// Opens the window modally (the main menu's "TfrmMovimientos" rows).
void openTransactionWindow(TdmGeneral& dm, const std::function<void(MovimientoModel&)>& prepare, QWidget* parent);
