/*
 * Shows the print journal's entries in three read-only tables, one per journal state: in doubt,
 * sending and stored. Each row is completed with the customer and total read from MOVIMIENTO. Only
 * the in-doubt table can be acted on: the selected row's journal id, taken from column 0, is
 * passed to the mark-printed or print-again call. Every action, whether it succeeds, fails or is
 * declined at the confirmation, ends with refresh, so the tables show the journal as it is after
 * the decision.
 */
#include "TfrmDocumentosEnDuda.h"

#include "JournalSources.h"
#include "Notifier.h"
#include "PrintJournal.h"
#include "PrintReconciliation.h"
#include "TdmGeneral.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// fill writes the cells in this order, and selectedEntry reads the journal id back from column 0
// ("Diario"), so that column must stay first.
const QStringList kColumns = {"Diario", "Transaccion", "Tipo", "Cliente", "Total", "Origen", "Impresora",
                              "Ultimo numero antes", "Enviado", "Nota"};

QTableWidget* makeTable(QWidget* parent)
{
    // The table starts with no rows; fill sets the row count each time it runs.
    auto* table = new QTableWidget(0, static_cast<int>(kColumns.size()), parent);
    // Tab leaves the list for the buttons, as everywhere else; arrows move in it.
    table->setTabKeyNavigation(false);
    table->setHorizontalHeaderLabels(kColumns);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are for display only, which also keeps the id text in column 0 as the journal wrote
    // it.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    return table;
}

// 2 is a credit note and 3 a debit note; any other value, 1 included, is shown as an invoice.
QString kindName(int transaccion)
{
    return transaccion == 2 ? "Nota de Credito" : transaccion == 3 ? "Nota de Debito" : "Factura";
}

void fill(QTableWidget* table, const QVector<JournalEntry>& entries, TdmGeneral& dm)
{
    // Resizing to the new count drops rows left over from an earlier refresh; setItem below
    // replaces the items in the rows that remain.
    table->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const JournalEntry& e = entries[row];
        QString customer, total;
        // One query per row. When no MOVIMIENTO matches, the customer and total cells stay empty
        // and the row is still shown.
        QSqlQuery q = dm.DbPrincipal.exec(
            "SELECT NOMBRECLIENTE, CAST(TOTAL AS VARCHAR(40)) FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {e.idMovimiento});
        if (Database::next(q)) {
            customer = q.value(0).toString();
            total = q.value(1).toString();
        }
        // A file name wins over a link, and "Captura" is used only when both are empty. For
        // example, an empty archivo with enlace "7" gives "Enlace 7".
        const QString source = !e.archivo.isEmpty() ? e.archivo : !e.enlace.isEmpty() ? "Enlace " + e.enlace : "Captura";
        const QStringList cells = {QString::number(e.id), QString::number(e.idMovimiento), kindName(e.transaccion),
                                   customer, total, source, e.serial,
                                   e.lastNumber ? QString::number(*e.lastNumber) : QString("(no informado)"),
                                   e.creado.toString("yyyy-MM-dd HH:mm:ss"), e.nota};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();
}
}

// The tables and label are children of this widget, so Qt deletes them with it; dm_ is a reference
// and must outlive the window.
TfrmDocumentosEnDuda::TfrmDocumentosEnDuda(TdmGeneral& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), doubts_(makeTable(this)), waiting_(makeTable(this)), owed_(makeTable(this)),
      summary_(new QLabel(this))
{
    setObjectName("TfrmDocumentosEnDuda");
    setWindowTitle("Documentos en duda");
    // Closing the window destroys it, so each opening builds a new one that reads the journal
    // afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    installJournalFileHooks();
    auto* help = new QLabel("Documentos enviados a la impresora fiscal cuyo resultado la impresora no permitio saber. "
                            "Revise el papel: si el documento salio, marquelo impreso con el numero que trae; si no "
                            "salio, mandelo imprimir de nuevo. Ninguno se imprime ni se descarta sin esa decision.",
                            this);
    help->setWordWrap(true);
    auto* printed = new QPushButton("Marcar impreso...", this);
    auto* again = new QPushButton("Imprimir de nuevo", this);
    auto* reload = new QPushButton("Actualizar", this);
    for (QPushButton* b : {printed, again, reload})
        b->setAutoDefault(true);  // Enter presses the button the cursor is on, as Space does
    connect(printed, &QPushButton::clicked, this, &TfrmDocumentosEnDuda::markPrinted);
    connect(again, &QPushButton::clicked, this, &TfrmDocumentosEnDuda::printAgain);
    connect(reload, &QPushButton::clicked, this, &TfrmDocumentosEnDuda::refresh);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printed);
    buttons->addWidget(again);
    buttons->addStretch();
    buttons->addWidget(reload);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(doubts_, 2);
    layout->addLayout(buttons);
    auto* waitingCaption = new QLabel("Enviados a una impresora que aun no responde si los imprimio (se le pregunta "
                                      "en cada pasada; mientras tanto no se imprime otro en ella):",
                                      this);
    waitingCaption->setWordWrap(true);  // the window opens narrower than the sentence
    layout->addWidget(waitingCaption);
    layout->addWidget(waiting_, 1);
    layout->addWidget(new QLabel("Impresos cuyo origen aun no recibe el numero (se reintenta en cada pasada):", this));
    layout->addWidget(owed_, 1);
    layout->addWidget(summary_);
    refresh();
}

// Each state is read separately, and the summary counts are the row counts fill has just set.
void TfrmDocumentosEnDuda::refresh()
{
    const PrintJournal journal(dm_.DbPrincipal);
    fill(doubts_, journal.entries({JournalState::InDoubt}), dm_);
    fill(waiting_, journal.entries({JournalState::Sending}), dm_);
    fill(owed_, journal.entries({JournalState::Stored}), dm_);
    summary_->setText(QString("%1 en duda, %2 esperando a la impresora, %3 con origen pendiente")
                          .arg(doubts_->rowCount())
                          .arg(waiting_->rowCount())
                          .arg(owed_->rowCount()));
}

// Returns 0 when no row is current, when column 0 has no item, or when its text does not parse as
// a number; both actions treat 0 as nothing chosen.
qlonglong TfrmDocumentosEnDuda::selectedEntry() const
{
    const int row = doubts_->currentRow();
    return row < 0 || !doubts_->item(row, 0) ? 0 : doubts_->item(row, 0)->text().toLongLong();
}

// Cancelling the number prompt returns before refresh and changes nothing. An unexpected-number
// warning must be confirmed, and declining it leaves the entry in doubt. A raised AppError is
// shown, and the tables are refreshed after it.
void TfrmDocumentosEnDuda::markPrinted()
{
    const qlonglong entry = selectedEntry();
    if (entry == 0) {
        notifier().message("Elija primero un documento de la lista.", Notifier::Kind::Warning);
        return;
    }
    const std::optional<QString> number =
        notifier().input("Documento impreso", "Numero del documento, tal como esta impreso en el papel:");
    if (!number)
        return;
    try {
        const QString warning = unexpectedNumberWarning(dm_.DbPrincipal, entry, *number);
        if (warning.isEmpty() || notifier().confirm(warning))
            markInDoubtPrinted(dm_.DbPrincipal, entry, *number);
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Error);
    }
    refresh();
}

// Nothing is sent to the journal unless the person confirms. An AppError from the journal call is
// shown, and refresh still runs, so the list reflects whatever state the entry was left in.
void TfrmDocumentosEnDuda::printAgain()
{
    const qlonglong entry = selectedEntry();
    if (entry == 0) {
        notifier().message("Elija primero un documento de la lista.", Notifier::Kind::Warning);
        return;
    }
    if (!notifier().confirm("El documento no salio en el papel y se imprime de nuevo. ¿Continuar?"))
        return;
    try {
        markInDoubtToPrintAgain(dm_.DbPrincipal, entry);
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Error);
    }
    refresh();
}
