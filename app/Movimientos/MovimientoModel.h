#pragma once
// The transaction window without its widgets: the header, its lines and its payments,
// every rule that keeps them consistent, the window's actions and their states. The
// window binds to it; importers and the print dispatch drive it exactly as the window does.
#include "Dataset.h"
#include "Money.h"

#include <QObject>
#include <QStringList>
#include <functional>

class TdmGeneral;
struct TaxedLine;

inline constexpr const char* kEnProceso = "EN PROCESO";

class MovimientoModel : public QObject {
    Q_OBJECT
public:
    enum class Field { None, Transaccion, Enlace, Observaciones, Idt, Nombre, PieLinea1, PieLinea2, LineCodigo, LinePrecio };
    enum class State { Browsing, NewNotStored, Capturing, Printed };
    enum class Grid { Lines, Payments };
    // The header field of a column, for the cursor after a refusal (None when it has no editor of its own).
    static Field headerField(const QString& column);

    explicit MovimientoModel(TdmGeneral& dm, QObject* parent = nullptr);
    ~MovimientoModel() override;

    Dataset tbMovimiento;
    Dataset tbMovimientoDetalle;
    Dataset tbMovimientoPago;

    // FormCreate: set-up by printer model and import kind, open the tables on the last
    // header, clean up or resume an interrupted capture.
    void open();
    // Closing the window: the printer port is released.
    void close();

    // The actions.
    void actNuevoExecute();
    void actCancelarExecute();
    void actImprimirExecute();
    void actImportarExecute();
    // F1 with the focus on `field`: customers, products or transactions. True when a
    // row was chosen.
    bool actBuscarExecute(Field focus);
    bool actNuevoEnabled() const { return nuevo_; }
    bool actImportarEnabled() const { return importar_; }
    bool actImprimirEnabled() const { return imprimir_; }
    bool actCancelarEnabled() const { return cancelar_; }
    State state() const;

    // Moving the cursor: entering the lines or payments grid stores the header first. A
    // refused store puts the cursor on the field to correct (focusRequested) and throws.
    void enterLinesGrid();
    // Enter from the header goes on with the capture: a new line after the stored ones, so a
    // typed code never lands on a line already there.
    void openNewLine();
    void enterPaymentsGrid();
    // Leaving a grid keeps what was typed: a row with nothing typed is dropped, any other
    // is stored (a refused row stays in edit, with its values, for the operator to correct).
    void leaveGrid(Grid grid);
    // Where Enter goes from `field` of the grid's current row: the next field to type, or
    // an empty text when the row is complete. A known product fills its line, so only the
    // quantity is left to type; a payment needs its form and its amount.
    QString nextEnterField(Grid grid, const QString& field) const;
    // The current row is a new one with nothing typed into it.
    bool currentRowBlank(Grid grid) const;
    // Enter past a complete row: stores it and opens the next one. Returns false when there
    // is nothing more to type (the payments cover the total).
    bool finishRow(Grid grid);
    // A transaction with lines whose stored payments cover its total: what is left is to print.
    bool paidInFull() const;
    // What to ask before the window closes; empty when nothing is lost or left in capture.
    QString closeQuestion() const;
    // Closing with a capture: stores what was typed so the capture is resumed next time.
    void keepCaptureForLater();
    // Leaving a field; the customer code and the first two footer lines put "C/F" back
    // into an empty customer code. Leaving the link imports its document; when that
    // fails the focus goes back to the link.
    void leaveField(Field field);

    // Goes to the transaction with this key (look-up, tests).
    bool gotoMovimiento(qlonglong idMovimiento);
    // Stores one line as an operator or an importer types it: code first (so a known
    // product fills the line), then the rest; every rule of a typed line applies.
    struct Line {
        QString codigo;
        QString descripcion;
        QVariant cantidad = 1;
        QVariant precio = 0;
        int idArancel = 2;
        QVariant descuento = 0;
    };
    void appendLine(const Line& line);
    // Stores one payment of the given form and amount (an importer may add a remark). With
    // quick invoicing it fills the transaction's one payment instead.
    void appendPayment(int idFormaPago, const Money& valor, const QString& observacion = {});
    // A line being typed is stored when it has a description, else dropped; a payment
    // being typed is stored when its amount is above zero, else dropped.
    void settlePendingLine();
    void settlePendingPayment();
    // After a print: "Nuevo" only, the wait message hidden.
    void finishPrint();
    // Recomputes SUBTOTAL, IMPUESTO and TOTAL from the stored lines (qryImpuesto).
    void recomputeTotals();
    // The line amount after its own discount.
    static Money SubTotal(Money precio, Money cantidad, Money descuento);

    // Settings read at opening.
    int idImpresora() const { return idImpresora_; }
    bool quickInvoicing() const { return quick_; }
    bool tresDecimales() const { return tresDecimales_; }
    // The decimals a line's price keeps: those the company's printer prints.
    int priceDecimals() const;
    int tipoInterfaz() const { return tipoInterfaz_; }

    // What the window shows.
    bool enlaceVisible() const;
    bool referenceFieldsEnabled() const { return referenceEnabled_; }
    bool footerVisible() const { return !quick_ && idImpresora_ != 14; }
    int lineDescriptionLength() const { return idImpresora_ == 14 ? 199 : 1000; }
    int linePriceDecimals() const { return idImpresora_ == 0 || idImpresora_ == 1 ? 4 : 2; }
    // Transaction kinds offered (1..3, or 1..2 on the model that prints no debit notes).
    QVector<QPair<int, QString>> qryTransaccion() const;
    bool waitMessageVisible() const { return waitMessage_; }
    void setWaitMessageVisible(bool visible);
    // The user note an importer shows (lblUsuario); the HKA header prints it once.
    QString lblUsuario;

    // The command log (Memo1).
    const QStringList& Memo1() const { return memo_; }
    void logCommand(const QString& line);

    // Process-wide outcome of the last print.
    static bool ImpresionCompletada;

    // Hooks other parts fill in. The printer check returns empty when ready.
    std::function<QString(int idImpresora)> verificarImpresora;
    std::function<void()> closePrinterPort;
    std::function<void(MovimientoModel&)> printDispatch;
    // At opening, before interrupted captures are cleaned up: what was sent to the printer
    // and did not finish is settled first (a printed one is no capture to clean up).
    std::function<void(MovimientoModel&)> settlePrintJournal;
    std::function<void(MovimientoModel&)> importDocument;
    std::function<void(MovimientoModel&)> startImportTimers;
    // Look-up dialogs: return the chosen key (IDT, CODIGO or IDMOVIMIENTO), or nothing.
    std::function<std::optional<QVariant>(const QString& lookup)> lookUp;

    TdmGeneral& dm() { return dm_; }
    // The desk whose captures this window sees and stores (`installation/desk`).
    const QString& desk() const { return desk_; }

signals:
    void actionsChanged();
    void focusRequested(MovimientoModel::Field field);
    void memoChanged();
    void waitMessageChanged(bool visible);
    void referenceFieldsChanged(bool enabled);

private:
    void installHeaderRules();
    void installLineRules();
    QVector<TaxedLine> storedTaxedLines(const QVariant& exceptLine) const;
    void refuseLineBeyondTheHeader(const Dataset& line) const;
    void installPaymentRules();
    void setActions(bool nuevo, bool importar, bool imprimir, bool cancelar);
    void setEditingActions();
    // Deletes the desk's captures no running program holds, all but the newest, which it
    // returns (0 when there is none) to be resumed.
    qlonglong cleanUpInterruptedCaptures();
    void resumeCapture(qlonglong idMovimiento);
    // The import kind drops a capture an opening finds instead of resuming it.
    bool resumedCaptureIsDropped() const;
    // Marks the header as this model's capture, held until the next one.
    void holdCapture(qlonglong idMovimiento);
    // Throws EAbort, after leaving it, when the capture is no longer this desk's at the server.
    void requireCaptureStillStored();
    void storeHeader();
    Dataset& gridDataset(Grid grid);
    const Dataset& gridDataset(Grid grid) const;
    Money storedPaymentTotal() const;
    void deleteCurrentTransaction();
    void ensureQuickPayment();
    void quickInvoicingNuevo();
    // The current header is the capture this model stores (new, or stored and held by it).
    bool headerInCapture() const;
    qlonglong lastHeaderKey() const;
    qlonglong nextHeaderKey() const;
    int storedPaymentCount() const;
    void applyKindRules();
    void enableReferenceFields();

    TdmGeneral& dm_;
    QString desk_;  // the desk whose captures this model sees
    qlonglong heldCapture_ = 0;  // the capture this model stored or resumed
    int idImpresora_ = 0;
    bool quick_ = false;
    bool tresDecimales_ = false;
    bool vuelto_ = false;
    int tipoInterfaz_ = 0;
    bool nuevo_ = true, importar_ = false, imprimir_ = false, cancelar_ = false;
    bool referenceEnabled_ = true;
    bool waitMessage_ = false;
    bool priceGuard_ = false;
    bool appending_ = false;  // appendLine: codes come from an importer, not from the keyboard
    QStringList memo_;
};
