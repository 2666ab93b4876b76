/*
 * Builds the request records of one fiscal document. DocumentRequestWriter appends them to
 * records_ in a fixed order: opening, optional header block, items, subtotal and payment, purchase
 * order, reference and address for non-Tarnel models, closing texts, optional storage notice, and
 * close. The SpoolerModel decides widths and which blocks appear. freeText counts the lines that
 * freeTextLimit caps. Missing customer name, identification, or note reference data throw AppError
 * before write returns. reprintKind and reprintRecord build the single record that a reprint
 * needs.
 */
#include "SpoolerDocumentRequest.h"

#include "Errors.h"
#include "Rounding.h"
#include "TextHelpers.h"

#include <cmath>

namespace {
const QString kText = "<TEXTO_CF,";
const QString kIndentedText = "<TEXTO_CF,                     ";
const QString kRule =
    "<TEXTO_CF,------------------------------------------------------------------------------->";
const QString kColumnTitles =
    "<TEXTO_CF,CODIGO     DESCRIPCION                      CANTIDAD        PRECIO        TOTAL>";
const char* const kStorageNotice[] = {
    "<TEXTO_CF,LOS SELLADORES DEBEN PERMANECER>",
    "<TEXTO_CF,ALMACENADOS EN BODEGA SECA Y FRESCA>",
    "<TEXTO_CF,A MENOS DE 27º C O 80º F>",
    "<TEXTO_CF,DESPUES DE 3 MESES NO ACEPTAMOS>",
    "<TEXTO_CF,DEVOLUCIONES.>",
    "<TEXTO_CF,PRECIOS SUJETOS A CAMBIOS SIN PREVIO AVISO.>",
    "<TEXTO_CF,  >",
    "<TEXTO_CF,RECIBO CONFORME:___________________________>",
    "<TEXTO_CF,  >",
    "<TEXTO_CF,FECHA DE RECIBIDO:_________________________>",
};
constexpr int kIdentificationWidth = 20;
constexpr int kReferenceNumberWidth = 7;
constexpr int kRegistrationWidth = 13;

// Splits text into pieces of at most `width` characters, so "ABCDE" with width 2 gives "AB", "CD"
// and "E". Empty text gives no pieces, so blank observations add no record.
QStringList chunks(const QString& text, int width)
{
    QStringList result;
    for (qsizetype at = 0; at < text.size(); at += width)
        result << text.mid(at, width);
    return result;
}

bool isBlank(const QString& s) { return Trim(s).isEmpty(); }

// Trailing line breaks and blanks off, quotes and commas out, trimmed.
QString cleanText(const QString& s) { return Trim(QuitarComillasComas(TrimRight(s))); }

// The value rounded half up to `decimals` and written in units of that last decimal.
long long scaled(Money value, int decimals)
{
    return Decimal(value).scaledInteger(decimals);
}

class DocumentRequestWriter {
public:
    DocumentRequestWriter(const PrintJob& job, const SpoolerModel& model)
        : job_(job), h_(job.header), model_(model), purchaseOrder_(job.purchaseOrderLayout())
    {
    }

    QStringList write()
    {
        records_ << openingRecord();
        if (model_.headerBlock)
            headerBlock();
        for (const PrintLine& line : job_.lines)
            documentLine(line);
        // A single subtotal record follows the last item, then one payment record.
        records_ << "<SUBTOTAL_CF,1>" << paymentRecord();
        if (purchaseOrder_ && !isBlank(h_.USUARIO))
            freeText("<TEXTO_CF,O/C.: " + h_.USUARIO.left(30) + ">");
        // Tarnel models set headerBlock, so their reference, seller and address come before the
        // items. Zelt models get them here, after the payment, with a 30-character reference.
        if (!model_.isTarnel()) {
            referenceAndSeller(30);
            addressLines();
        }
        closingTexts();
        // The check is case-insensitive, because ACTIVACION is upper-cased first.
        if (job_.ACTIVACION.toUpper().contains("INTERF") && !model_.isTarnel())
            for (const char* line : kStorageNotice)
                records_ << QString::fromUtf8(line);
        records_ << "<CERRAR_CF>";
        return records_;
    }

private:
    QString openingRecord() const
    {
        const QString name = QuitarComillasComas(h_.NOMBRECLIENTE.left(99));
        if (isBlank(name))
            throw AppError("Debe Ingresar Nombre de Cliente");
        // The kind is IDTRANSACCIONINV minus one, so invoice 1 gives "0".
        QString record = QString("<ABRIR_CF,%1,0001,0001,").arg(reprintKind(h_.IDTRANSACCIONINV));
        record += name + "," + identification();
        // An invoice leaves the three reference fields empty. Notes carry the reference number,
        // date and registration, each checked and thrown on when missing.
        if (h_.IDTRANSACCIONINV == 1)
            return record + ",,,,1>";
        return record + "," + referenceNumber() + "," + referenceDate() + "," + referenceRegistration() + ",1>";
    }

    QString identification() const
    {
        // Spaces are removed before the search, so "8-123-456 DV 77" becomes "8-123-456DV77". DV
        // is found at index 9, and the result is "8-123-456,77". Without DV the check digits field
        // is "00".
        const QString idt = QuitarEspacios(Trim(QuitarComillasComas(h_.IDT))).toUpper();
        if (idt.isEmpty())
            throw AppError("Debe Ingresar RUC/Cedula del Cliente");
        const qsizetype dv = idt.indexOf("DV");
        if (dv < 0)
            return idt.left(kIdentificationWidth) + ",00";
        return idt.left(dv).left(kIdentificationWidth) + "," + idt.mid(dv + 2);
    }

    QString referenceNumber() const
    {
        if (isBlank(h_.NUMEROREFFACT))
            throw AppError("Debe Ingresar Numero de Factura de Referencia");
        // The value is trimmed and cut to 7 characters before quotes and commas are removed, then
        // zero-filled on the left: "153" gives "0000153". A value made only of quotes or commas
        // leaves nothing and throws the second message.
        const QString number = QuitarComillasComas(Trim(h_.NUMEROREFFACT).left(kReferenceNumberWidth));
        if (number.isEmpty())
            throw AppError("Numero factura referencia incorrecta.");
        return number.rightJustified(kReferenceNumberWidth, '0');
    }

    QString referenceDate() const
    {
        if (!h_.FECHAREF.isValid())
            throw AppError("Debe Ingresar Fecha de la Factura de Referencia");
        return h_.FECHAREF.toString("ddMMyyyy");
    }

    QString referenceRegistration() const
    {
        const QString serie = QuitarComillasComas(h_.SERIEREF.left(kRegistrationWidth));
        if (isBlank(serie))
            throw AppError("Serie Impresora Incorrecto");
        // The series is padded with spaces to exactly 13 characters, and was already cut to 13
        // above.
        return serie.leftJustified(kRegistrationWidth, ' ');
    }

    void headerBlock()
    {
        referenceAndSeller(20);
        addressLines();
        if (model_.columnTitles)
            records_ << kRule << kColumnTitles << kRule;
    }

    void referenceAndSeller(int referenceWidth)
    {
        if (!isBlank(h_.ENLACE))
            records_ << "<TEXTO_CF,REF.: " + h_.ENLACE.left(referenceWidth) + ">";
        if (!isBlank(h_.VENDEDOR))
            records_ << "<TEXTO_CF,VENDEDOR: " + h_.VENDEDOR.left(model_.textWidth) + ">";
    }

    void addressLines()
    {
        // Only the first chunk carries the "DIRECCION: " label. Each chunk is its own record and
        // counts against the free text limit.
        for (const QString& chunk : chunks("DIRECCION: " + cleanText(h_.DIRECCION), model_.textWidth))
            freeText(kText + chunk + "->");
    }

    void documentLine(const PrintLine& line)
    {
        const QString description = cleanText(line.DESCRIPCION);
        // A line is a sale only with positive quantity and price and a non-empty description. Any
        // other line prints its description as text chunks of itemWidth, and nothing at all when
        // the description is empty.
        const bool sale = line.CANTIDAD > Money() && line.PRECIO > Money() && !description.isEmpty();
        if (!sale) {
            const QString& prefix = model_.indentedDescriptionLines ? kIndentedText : kText;
            for (const QString& chunk : chunks(description, model_.itemWidth))
                records_ << prefix + chunk + ">";
            return;
        }
        // The purchase-order layout blanks the code column with ten spaces. Otherwise the code is
        // cut or padded to ten characters.
        const QString code = purchaseOrder_ ? QString(10, ' ')
                                            : QuitarComillasComas(line.CODIGO.left(10)).leftJustified(10, ' ');
        const QString head = description.left(model_.itemWidth);
        // The tax field is ARANCEL minus one, so ARANCEL 3 is written as "2".
        const QString tax = QString::number(line.ARANCEL - 1);
        // One substitution for all: a product code holding "%3" stays as it is.
        records_ << QString("<ITEM_CF,0,%1,%2,%3,,%4,%5>")
                        .arg(head, code, QString::number(scaled(line.CANTIDAD, 3)), QString::number(scaled(line.PRECIO, 2)), tax);
        // The discount record reuses description, code and tax. Its quantity is 1000, which is 1
        // in thousandths, and its price is the line's total discount in cents.
        if (line.DESCUENTO > Money())
            records_ << QString("<ITEM_CF,2,%1,%2,1000,,%3,%4>").arg(head, code, QString::number(scaled(line.DescTotal, 2)), tax);
        const QString& prefix = purchaseOrder_ ? kIndentedText : kText;
        // The rest of a long description follows in itemWidth chunks. These records do not pass
        // through freeText, so the limit does not cap them.
        for (const QString& chunk : chunks(description.mid(model_.itemWidth), model_.itemWidth))
            records_ << prefix + chunk + ">";
    }

    QString paymentRecord() const
    {
        // Only the first payment is read, and with no payments QList::value gives a
        // default-constructed one. The amount written is the job total, not that payment's total.
        // An observation of " 30 dias " becomes "TERMINO: 30dias".
        const PrintPayment first = job_.payments.value(0);
        QString term = Trim(first.OBSERVACION);
        term.remove('\'').remove(' ').remove('"').remove(',');
        if (!term.isEmpty())
            term = "TERMINO: " + term;
        return "<PAGO_CF,1," + paymentCode(first.IDAGRUPADORPAGO) + "," + term + "," +
               QString::number(scaled(job_.total, 2)) + ">";
    }

    QString paymentCode(int group) const
    {
        static const char* const codes[] = {"0", "2", "3", "6", "9", "8"};
        if (group < 1 || group > 6)
            throw AppError(QString("La forma de pago del grupo %1 no tiene codigo en la impresora fiscal. "
                                   "Use un grupo de pago del 1 al 6.")
                               .arg(group));
        // Group 4 maps to "6", written as "6" for Tarnel and "06" for other models.
        const QString code = codes[group - 1];
        return model_.isTarnel() ? code : code.rightJustified(2, '0');
    }

    void closingTexts()
    {
        if (purchaseOrder_)
            records_ << "<TEXTO_CF,     >" << "<TEXTO_CF,     >";
        for (const QString& chunk : chunks(cleanText(h_.OBSERVACIONES), model_.textWidth))
            freeText(kText + chunk + "->");
        // The user line ends in "->" like free text but is added directly, so the limit does not
        // cap it. It is left out in the purchase-order layout.
        if (!purchaseOrder_ && !job_.userNote.isEmpty())
            records_ << "<TEXTO_CF,USUARIO: " + job_.userNote.left(model_.itemWidth) + "->";
        for (const QString& footer : h_.PIEPAG)
            if (!isBlank(footer))
                freeText(kText + footer.left(model_.textWidth) + "->");
    }

    // A line of the kinds the free text limit counts; dropped once the limit is reached.
    void freeText(const QString& record)
    {
        // A limit of 0 means no cap. With Tarnel's limit of 6, the seventh limited line and any
        // after it are silently dropped.
        if (model_.freeTextLimit > 0 && freeTextLines_ >= model_.freeTextLimit)
            return;
        records_ << record;
        ++freeTextLines_;
    }

    const PrintJob& job_;
    const PrintHeader& h_;
    const SpoolerModel& model_;
    const bool purchaseOrder_;
    QStringList records_;
    int freeTextLines_ = 0;
};
}

QStringList documentRequest(const PrintJob& job, const SpoolerModel& model)
{
    return DocumentRequestWriter(job, model).write();
}

QString reprintKind(int transaccion) { return QString::number(transaccion - 1); }

QString reprintRecord(const QString& kind, long long number)
{
    // The number is zero-filled to eight digits, so kind "0" and number 153 give
    // "<BUSQUEDA_REIMPRESION,1,0,00000153>".
    return QString("<BUSQUEDA_REIMPRESION,1,%1,%2>").arg(kind).arg(number, 8, 10, QChar('0'));
}
