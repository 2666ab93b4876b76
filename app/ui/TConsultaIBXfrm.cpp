/*
 * Modal look-up dialog over a ConsultaQuery. The query is the grid's model, a FilterRow above the
 * grid feeds per-column filter text back into the query, and a label shows the query's record
 * count. Accepting (the button, a double-click, or Enter in the grid) sets Acepta and closes the
 * dialog; Escape and Cancelar clear it. Focus starts in the first filter cell, Enter there moves
 * to the grid, and Enter in the grid accepts. The grid's Enter is caught by an event filter,
 * because the dialog's own key handler only moves focus.
 */
#include "TConsultaIBXfrm.h"

#include "ConsultaQuery.h"
#include "FilterRow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

TConsultaIBXfrm::TConsultaIBXfrm(ConsultaQuery& query, const QString& titulo, QWidget* parent)
    : QDialog(parent), query_(query)
{
    setObjectName("TConsultaIBXfrm");
    setWindowTitle(titulo.isEmpty() ? QString("Consulta") : titulo);

    grid_ = new QTableView(this);
    grid_->setModel(&query);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->horizontalHeader()->setHighlightSections(false);
    // Text columns keep their width unless a value would be cut (a document number).
    for (int c = 0; c < query.columns().size(); ++c) {
        // Only text columns are measured, and only over the first 500 rows, which keeps the cost
        // bounded on long lists.
        if (query.columns()[c].kind != ConsultaColumn::Kind::Text)
            continue;
        int widest = 0;
        for (int row = 0; row < std::min(query.rowCount(), 500); ++row)
            widest = std::max(widest, grid_->fontMetrics().horizontalAdvance(query.index(row, c).data().toString()));
        // Padding is 16 pixels and the request is capped at 360: a value 400 pixels wide asks for
        // 360, and one 100 pixels wide asks for 116.
        query.widenColumn(c, std::min(widest + 16, 360));
    }
    // Applied after every column has been widened, so the grid takes the query's final widths.
    for (int c = 0; c < query.columns().size(); ++c)
        grid_->setColumnWidth(c, query.columns()[c].width);
    // Lets eventFilter see Enter before the grid handles it.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, &TConsultaIBXfrm::aceptar);

    filterRow_ = new FilterRow(grid_, "CLICK AQUI PARA FILTRAR", this);
    for (int c = 0; c < query.columns().size(); ++c) {
        filterRow_->setChoices(c, query.filterChoices(c));
        // The list of values a cell offers while one types takes Enter for itself and hands
        // the cell a copy that goes no further: the cell's own signal still moves on to the grid.
        if (QLineEdit* cell = filterRow_->cell(c))
            connect(cell, &QLineEdit::returnPressed, grid_, qOverload<>(&QWidget::setFocus));
    }

    count_ = new QLabel(query.recordCountText(), this);
    // After each filter change the first remaining row is selected, so Enter and selectedRow act
    // on a row that is still listed.
    auto refreshCount = [this] {
        count_->setText(query_.recordCountText());
        if (query_.rowCount() > 0)
            grid_->selectRow(0);
    };
    connect(filterRow_, &FilterRow::filterChanged, this, [this, refreshCount](int column, const QString& text) {
        query_.setFilter(column, text);
        refreshCount();
    });

    auto* aceptar = new QPushButton("Aceptar", this);
    auto* cancelar = new QPushButton("Cancelar", this);
    // Neither button is auto-default, so a focused button does not take Enter; keyPressEvent and
    // eventFilter decide what Enter does.
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &TConsultaIBXfrm::aceptar);
    connect(cancelar, &QPushButton::clicked, this, &TConsultaIBXfrm::cancelar);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_);
    buttons->addStretch();
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(filterRow_);
    layout->addWidget(grid_, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The width is the query's preferred width, clipped to the primary screen's free width, and
    // the height is fixed at 420. With no screen the width is used as is and the dialog is not
    // centred.
    setFixedSize(screen ? std::min(query.dialogWidth(), screen->availableGeometry().width()) : query.dialogWidth(), 420);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    if (query.rowCount() > 0)
        grid_->selectRow(0);
}

int TConsultaIBXfrm::selectedRow() const
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        return current.row();
    // With rows but no current index the first row counts as chosen, so accepting a non-empty list
    // always gives a row of 0 or more; -1 comes only from an empty list.
    return query_.rowCount() > 0 ? 0 : -1;
}

void TConsultaIBXfrm::aceptar()
{
    Acepta = true;
    accept();
}

void TConsultaIBXfrm::cancelar()
{
    Acepta = false;
    reject();
}

void TConsultaIBXfrm::showEvent(QShowEvent* event)
{
    // Focus is set after the base show, so the first filter cell receives it once the dialog is
    // visible. Without a cell 0, focus stays wherever Qt puts it.
    QDialog::showEvent(event);
    if (QLineEdit* first = filterRow_->cell(0))
        first->setFocus();
}

void TConsultaIBXfrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through cancelar so that Acepta is cleared as well as the dialog being rejected.
        cancelar();
        return;
    }
    // Enter in the filter row moves to the grid; Enter in the grid accepts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        grid_->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TConsultaIBXfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            aceptar();
            // Returning true consumes the key, so it is not also passed on to the grid or the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
