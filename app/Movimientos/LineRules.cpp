// Rules of the transaction lines (MOVIMIENTODETALLE).
#include "DocumentTotals.h"
#include "MovimientoModel.h"

#include "Notifier.h"
#include "PrinterCatalogue.h"
#include "Rounding.h"
#include "TdmGeneral.h"

namespace {
void refuse(const QString& message)
{
    notifier().message(message, Notifier::Kind::Error);
    throw EAbort();
}

// A price keeps the decimals the company's printer prints, so the stored amounts are the
// printed ones: three with the three-decimal switch, but two on the spooler and Bematech
// models, whose printers take no more.
int priceDecimals(int idImpresora, bool tresDecimales)
{
    const PrinterFamily family = printerFamily(idImpresora);
    const bool printerTakesTwo = family == PrinterFamily::Spooler || family == PrinterFamily::Bematech;
    // Example: the three-decimal switch on with a Bematech printer still gives 2 decimals.
    return tresDecimales && !printerTakesTwo ? 3 : 2;
}
}

int MovimientoModel::priceDecimals() const { return ::priceDecimals(idImpresora_, tresDecimales_); }

// Rebuilds the whole document from the lines storedTaxedLines returns for this row's key, plus the
// row being posted, whose rate is read from ARANCEL (an unknown rate counts as zero). If the
// totals fit, the row passes; otherwise, including when the computation itself fails, the post is
// refused. The message names the row number and the code, or the description when the code is
// empty.
void MovimientoModel::refuseLineBeyondTheHeader(const Dataset& d) const
{
    QVector<TaxedLine> lines = storedTaxedLines(d.value("IDMOVIMIENTODETALLE"));
    QSqlQuery rate = dm_.DbPrincipal.exec("SELECT VALOR FROM ARANCEL WHERE IDARANCEL = ?", {d.value("IDARANCEL")});
    lines.push_back({d.money("PRECIO"), d.money("CANTIDAD"), d.money("DESCUENTO"),
                     Decimal::fromBinary(Database::next(rate) ? rate.value(0).toDouble() : 0.0)});
    QString total;
    try {
        const DocumentTotals t = documentTotals(lines);
        if (t.fitsTheHeader())
            return;
        total = t.total.format(2);
    } catch (const AppError&) {
        total = "un importe que no se puede calcular";
    }
    const QString name = d.text("CODIGO").isEmpty() ? d.text("DESCRIPCION") : d.text("CODIGO");
    refuse(QString("ERROR: La linea %1 (%2) lleva el total del documento a %3; un documento admite hasta %4.")
               .arg(d.currentIndex() + 1)
               .arg(name, total, kLargestDocumentAmount.format(2)));
}

void MovimientoModel::installLineRules()
{
    Dataset& l = tbMovimientoDetalle;
    const std::pair<const char*, const char*> captions[] = {{"CODIGO", "Codigo"},     {"DESCRIPCION", "Descripcion"},
                                                            {"IDARANCEL", "Impuesto"}, {"CANTIDAD", "Cantidad"},
                                                            {"PRECIO", "Precio"},      {"DESCUENTO", "Descuento"}};
    for (const auto& [field, caption] : captions)
        l.setFieldCaption(field, caption);
    // The description's length depends on the printer model (set at opening).
    l.setFieldLength("CODIGO", 30);
    l.setFieldLength("OBSERVACION", 1000);
    // SUBTOTAL is computed for each row from its price, quantity and discount.
    l.addComputedField("SUBTOTAL", [](const Dataset& d, int row) {
        try {
            return QVariant::fromValue(SubTotal(d.value(row, "PRECIO").value<Money>(),
                                                d.value(row, "CANTIDAD").value<Money>(),
                                                d.value(row, "DESCUENTO").value<Money>()));
        } catch (const AppError&) {
            return QVariant();  // beyond any amount a document holds; its post is refused
        }
    });
    // Lines change only while their header is still being captured.
    auto onlyInCapture = [this](Dataset&) {
        if (!headerInCapture())
            throw EAbort();
    };
    l.beforeInsert = onlyInCapture;
    l.beforeEdit = onlyInCapture;
    // Deleting a line also checks that the capture is still stored, since another program of the
    // desk may have printed it.
    l.beforeDelete = [this, onlyInCapture](Dataset& d) {
        onlyInCapture(d);
        requireCaptureStillStored();
    };
    // Up from a new line with nothing typed drops it, as leaving the grid does.
    l.beforeScroll = [this](Dataset& d) {
        if (currentRowBlank(Grid::Lines))
            d.cancel();
    };

    // New lines take the header's key and a generator key, empty texts, zero amounts and IDARANCEL
    // 2.
    l.onNewRecord = [this](Dataset& d) {
        d.setValue("IDMOVIMIENTO", tbMovimiento.value("IDMOVIMIENTO"));
        d.setValue("IDMOVIMIENTODETALLE", dm_.nextGeneratorKey("MOVIMIENTODETALLE"));
        for (const char* text : {"CODIGO", "DESCRIPCION", "OBSERVACION"})
            d.setValue(text, "");
        for (const char* number : {"CANTIDAD", "PRECIO", "DESCUENTO", "ARANCEL"})
            d.setValue(number, 0);
        d.setValue("IDARANCEL", 2);
    };
    // A code fills product, description, price (0 when null) and tax from the lowest-keyed product
    // with that code; an empty code does nothing. The warning is skipped while appending_ is set,
    // which appendLine does for imported lines.
    l.setFieldChangeHandler("CODIGO", [this](Dataset& d) {
        if (d.text("CODIGO").isEmpty())
            return;
        QSqlQuery q = dm_.DbPrincipal.exec(
            "SELECT FIRST 1 IDPRODUCTO, DESCRIPCION, PRECIO, IDARANCEL FROM PRODUCTO WHERE CODIGO = ? "
            "ORDER BY IDPRODUCTO",
            {d.value("CODIGO")});
        if (!Database::next(q)) {
            // A typed code that matches no product is most likely a typing slip; the line keeps
            // it all the same and may go on as a free-text line.
            d.setValue("IDPRODUCTO", QVariant());
            if (!appending_)
                notifier().message(QString("El codigo %1 no existe en Productos. Corrijalo, busque el producto con "
                                           "F1, o escriba la descripcion para una linea libre.")
                                       .arg(d.text("CODIGO")),
                                   Notifier::Kind::Warning);
            return;
        }
        d.setValue("IDPRODUCTO", q.value(0));
        d.setValue("DESCRIPCION", q.value(1));
        d.setValue("PRECIO", q.value(2).isNull() ? QVariant(0) : q.value(2));
        d.setValue("IDARANCEL", q.value(3));
    });
    l.setFieldChangeHandler("PRECIO", [this](Dataset& d) {
        // Setting PRECIO from inside its own handler would run the handler again; priceGuard_
        // stops that second round and is reset even when setValue throws. Example: with 2 decimals
        // a typed 1.005 becomes 1.01.
        if (priceGuard_)
            return;
        priceGuard_ = true;
        const Money rounded = RoundHalfUp(priceDecimals(), d.money("PRECIO"));
        try {
            d.setValue("PRECIO", QVariant::fromValue(rounded));
        } catch (...) {
            priceGuard_ = false;
            throw;
        }
        priceGuard_ = false;
    });
    l.setFieldChangeHandler("IDARANCEL", [](Dataset& d) {
        // Only tax 5 on a row in edit asks for an additional tax. Cancelling the prompt keeps
        // ARANCEL as it is, commas are removed first so 1,250.50 is read as 1250.50, text that
        // does not parse raises an error, and a zero or negative value stores zero.
        if (d.integer("IDARANCEL") != 5 || !d.isEditing())
            return;
        const std::optional<QString> answer = notifier().input("Impuesto Adicional", "Valor Impuesto", "0.00");
        if (!answer)
            return;
        const std::optional<Money> value = Money::parse(QString(*answer).remove(','));
        if (!value)
            throw AppError(QString("'%1' no es un numero valido para el Impuesto Adicional.").arg(*answer));
        d.setValue("ARANCEL", QVariant::fromValue(value->units() > 0 ? *value : Money()));
    });
    l.beforePost = [this](Dataset& d) {
        // Order of checks: the capture must still be stored, then the printer 14 rule outside
        // quick mode (price times quantity of zero or less is refused), then the header limit;
        // only the first line of an insert gets the comment and sign checks.
        requireCaptureStillStored();
        const Money precio = d.money("PRECIO");
        const Money cantidad = d.money("CANTIDAD");
        if (idImpresora_ == 14 && !quick_ && precio.toLongDouble() * cantidad.toLongDouble() <= 0)
            refuse("Error: No se permiten ITEMS sin precio ni cantidad.  ");
        refuseLineBeyondTheHeader(d);
        const bool firstLine = d.state() == Dataset::State::Insert && d.recordCount() == 1;
        if (!firstLine)
            return;
        if (!quick_ && SubTotal(precio, cantidad, d.money("DESCUENTO")).isZero())
            refuse("ERROR: La primer linea no puede ser un comentario.");
        if (cantidad < Money())
            refuse("ERROR: Cantidad Invalida.");
        if (precio < Money())
            refuse("ERROR: Precio Invalida.");
        if (d.money("DESCUENTO") < Money())
            refuse("ERROR: Descuento Invalida.");
    };
    // Header totals are recomputed after every stored or deleted line.
    l.afterPost = [this](Dataset&) { recomputeTotals(); };
    l.afterDelete = [this](Dataset&) { recomputeTotals(); };
}
