// Moving through the lines and payments from the keyboard: what Enter types next, what
// leaving a grid keeps, and what closing the window keeps.
#include "MovimientoModel.h"

#include "TdmGeneral.h"

namespace {
// The typed columns of each grid, in the order they are shown.
const QStringList kLineFields = {"CODIGO", "DESCRIPCION", "IDARANCEL", "CANTIDAD", "PRECIO", "DESCUENTO"};
const QStringList kPaymentFields = {"IDFORMAPAGO", "OBSERVACION", "VALOR"};
}

Dataset& MovimientoModel::gridDataset(Grid grid)
{
    // Grid::Lines selects the detail dataset; any other value selects the payments.
    return grid == Grid::Lines ? tbMovimientoDetalle : tbMovimientoPago;
}

const Dataset& MovimientoModel::gridDataset(Grid grid) const
{
    return grid == Grid::Lines ? tbMovimientoDetalle : tbMovimientoPago;
}

// Maps a header column name, in any letter case, to the field the window can focus; unknown names
// give Field::None.
MovimientoModel::Field MovimientoModel::headerField(const QString& column)
{
    static const QHash<QString, Field> fields = {
        {"TRANSACCION", Field::Transaccion}, {"NOMBRECLIENTE", Field::Nombre},  {"IDT", Field::Idt},
        {"OBSERVACIONES", Field::Observaciones}, {"ENLACE", Field::Enlace}, {"PIEPAG1", Field::PieLinea1},
        {"PIEPAG2", Field::PieLinea2}};
    return fields.value(column.toUpper(), Field::None);
}

// Returns the first stop that comes after field in the grid's shown order, or empty when none is
// left. Quick invoicing stops only at the price or the payment kind, and a line with a product
// stops only at code and quantity. Example: product line, field DESCRIPCION (index 1); CODIGO is
// at 0, which is not after it, so CANTIDAD is returned. An unknown field has index -1, so the
// first stop comes back.
QString MovimientoModel::nextEnterField(Grid grid, const QString& field) const
{
    if (!gridDataset(grid).isEditing())
        return {};  // a rule stored the row already (cash with change)
    QStringList stops;
    if (grid == Grid::Payments)
        stops = quick_ ? QStringList{"IDFORMAPAGO"} : QStringList{"IDFORMAPAGO", "VALOR"};
    else if (quick_)
        stops = {"PRECIO"};
    else if (!tbMovimientoDetalle.isNull("IDPRODUCTO"))
        stops = {"CODIGO", "CANTIDAD"};
    else
        stops = kLineFields;
    const QStringList& order = grid == Grid::Lines ? kLineFields : kPaymentFields;
    const int from = order.indexOf(field.toUpper());
    for (const QString& stop : stops)
        if (order.indexOf(stop) > from)
            return stop;
    return {};
}

// Only a row being inserted can be blank; an edited stored row never counts, so leaving it always
// posts.
bool MovimientoModel::currentRowBlank(Grid grid) const
{
    const Dataset& d = gridDataset(grid);
    if (d.state() != Dataset::State::Insert)
        return false;
    const QStringList texts = grid == Grid::Lines ? QStringList{"CODIGO", "DESCRIPCION"} : QStringList{"OBSERVACION"};
    const QStringList numbers = grid == Grid::Lines ? QStringList{"CANTIDAD", "PRECIO", "DESCUENTO"}
                                                    : QStringList{"VALOR"};
    for (const QString& f : texts)
        if (!d.text(f).trimmed().isEmpty())
            return false;
    for (const QString& f : numbers)
        if (!d.money(f).isZero())
            return false;
    // A payment row must also have no payment kind chosen to count as blank; line rows ignore
    // IDARANCEL, which their onNewRecord presets to 2.
    return grid == Grid::Lines || d.isNull("IDFORMAPAGO");
}

void MovimientoModel::leaveGrid(Grid grid)
{
    Dataset& d = gridDataset(grid);
    if (!d.isEditing())
        return;
    // An untouched new row is dropped and anything else is stored, so leaving a grid never leaves
    // a row in edit.
    if (currentRowBlank(grid))
        d.cancel();
    else
        d.post();
}

// Leaves out the row being edited, whose typed VALOR is not stored yet, so the sum covers only
// stored payments.
Money MovimientoModel::storedPaymentTotal() const
{
    Money sum;
    for (int row = 0; row < tbMovimientoPago.recordCount(); ++row)
        if (row != tbMovimientoPago.currentIndex() || !tbMovimientoPago.isEditing())
            sum += tbMovimientoPago.value(row, "VALOR").value<Money>();
    return sum;
}

bool MovimientoModel::paidInFull() const
{
    // Needs a header in edit, at least one line and one payment, and stored payments that cover
    // TOTAL.
    return tbMovimiento.isEditing() && !tbMovimientoDetalle.isEmpty() && !tbMovimientoPago.isEmpty() &&
           storedPaymentTotal() >= tbMovimiento.money("TOTAL");
}

// Returns whether a next row was opened. In the payments grid a new row opens only outside quick
// mode, while stored payments fall short of TOTAL (example: TOTAL 10.00 with 6.00 stored after
// this post appends a row). Quick mode walks the preset lines and stops after the last one;
// otherwise a new line is always appended.
bool MovimientoModel::finishRow(Grid grid)
{
    Dataset& d = gridDataset(grid);
    d.post();
    if (grid == Grid::Payments) {
        if (quick_ || storedPaymentTotal() >= tbMovimiento.money("TOTAL"))
            return false;
        d.append();
        return true;
    }
    if (quick_) {
        if (d.currentIndex() >= d.recordCount() - 1)
            return false;
        d.next();
        return true;
    }
    d.append();
    return true;
}

// Empty when closing loses nothing. An unstored new header is lost; a capture of this desk in edit
// is kept, but the message differs for the interface kinds whose reopening drops it.
QString MovimientoModel::closeQuestion() const
{
    if (tbMovimiento.state() == Dataset::State::Insert)
        return "La transaccion nueva aun no se ha guardado y se perdera. ¿Desea cerrar la ventana?";
    if (headerInCapture() && tbMovimiento.isEditing() && resumedCaptureIsDropped())
        return "Hay una transaccion en proceso. Con esta interfaz de importacion se descarta al abrir de nuevo "
               "esta ventana o al iniciar el servicio de impresion. ¿Desea cerrar la ventana?";
    if (headerInCapture() && tbMovimiento.isEditing())
        return "Hay una transaccion en proceso. Se conserva y se retoma al abrir de nuevo esta ventana. "
               "¿Desea cerrar la ventana?";
    return {};
}

// A new header is only dropped. A capture of this desk in edit has its pending line and payment
// settled the way leaving the grids does, then the header is posted, so everything typed is stored
// before the window goes.
void MovimientoModel::keepCaptureForLater()
{
    if (tbMovimiento.state() == Dataset::State::Insert) {
        tbMovimiento.cancel();
        return;
    }
    if (!headerInCapture() || !tbMovimiento.isEditing())
        return;
    leaveGrid(Grid::Lines);
    leaveGrid(Grid::Payments);
    tbMovimiento.post();
}
