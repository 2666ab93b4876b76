/*
 * Turns a print job into the HKA command sequence and drives one fiscal document through the
 * single shared InterfazFiscal driver. ImprimeTheFactory checks the port and the line limits,
 * reads S1 for the printer's serial, date and last number, and lets the context accept the start.
 * ImpresoraFiscal then sends the header, the items, command "3", the footers, an optional address
 * block and the payments through a DocumentSender, which stops at the first refused command. After
 * success the next number is stored as serial plus eight digits, links are updated, copies are
 * reprinted and the context is finished. Every step reads the driver's errorText, so commands must
 * run one after another.
 */
#include "ImprimeTheFactory.h"

#include "Errors.h"
#include "HkaCounters.h"
#include "HkaStatus.h"
#include "InterfazFiscal.h"
#include "Notifier.h"
#include "PrintContext.h"
#include "PrintJob.h"
#include "PrintableLines.h"
#include "Rounding.h"
#include "WaitService.h"

namespace {
// Every helper goes through the one process-wide driver, so errorText and statusText always
// describe the last command sent.
InterfazFiscal& hka() { return InterfazFiscal::instance(); }

// A command text never carries a line break: the printer takes one command per line.
QString printable(const QString& text)
{
    QString t = text;
    // Each break becomes a space, so the text keeps its length: "A\nB" goes out as "A B".
    t.replace('\r', ' ').replace('\n', ' ');
    return t;
}

// The value in units of its `decimals`-th decimal, zero-padded to `width` digits.
QString digits(const Decimal& value, int decimals, int width)
{
    // scaledInteger turns 12.50 at two decimals into 1250, padded to ten digits as 0000001250;
    // rightJustified only pads, so a longer number is not cut.
    return QString::number(value.scaledInteger(decimals)).rightJustified(width, '0');
}

// Payments carry cents in twelve digits: 20.00 becomes 000000002000.
QString paymentAmount(const Money& amount) { return digits(amount, 2, 12); }

// The tax prefix of an item: by document kind and tax rate identifier.
QString taxPrefix(int kind, int arancel)
{
    // Identifiers 0 and 1 both give rate 0, and 2 gives rate 1, so an item at identifier 2 on an
    // invoice gets "!".
    const int rate = arancel <= 1 ? 0 : arancel - 1;
    // Credit notes (kind 2) use "d" and the rate digit, as in d1.
    if (kind == 2)
        return "d" + QString::number(rate);
    if (kind == 3)
        return QChar(96) + QString::number(rate);
    // Invoices, and any kind other than 2 and 3, take one character for each rate from 0 to 3.
    static const char* const invoice[] = {" ", "!", "\"", "#"};
    return invoice[rate];
}

// Every step sends one command, logs it when asked, and stops the document on a refusal.
class DocumentSender {
public:
    explicit DocumentSender(PrintContext& context) : context_(context) {}

    // The command is logged before it is sent, so a refused command still appears in the context's
    // log. The result is true only when errorText is empty afterwards; withStatus adds the status
    // text to the error, and item and discount commands use it.
    bool send(const QString& command, bool logged = true, bool withStatus = false)
    {
        if (logged)
            context_.logCommand(command);
        hka().EnviarComando(command);
        if (hka().errorText.isEmpty())
            return true;
        if (withStatus)
            hka().errorText += " " + hka().statusText;
        return false;
    }

    // "@" comment lines of `width` characters.
    bool comments(const QString& text, int width, bool logged = true)
    {
        // A 70-character text at width 34 goes out as three lines of 34, 34 and 2 characters; an
        // empty text sends nothing and succeeds.
        for (qsizetype i = 0; i < text.size(); i += width)
            if (!send("@" + text.mid(i, width), logged))
                return false;
        return true;
    }

    // Footer lines j1..j6; later ones are dropped.
    bool EnviarPie(const QString& text)
    {
        // The counter starts at 1 and rises on every call, so the seventh and later footers return
        // true without sending. Footers are sent unlogged.
        const int n = footerCounter_++;
        return n > 6 || send("j" + QString::number(n) + printable(text), false);
    }

private:
    PrintContext& context_;
    // The next footer line number, shared by the purchase-order footer and the PIEPAG texts.
    int footerCounter_ = 1;
};

bool sendHeader(const PrintJob& job, DocumentSender& out)
{
    const PrintHeader& h = job.header;
    // Identification and name are always sent, and a refusal of either stops the document.
    if (!out.send("jR" + printable(h.IDT)) || !out.send("jS" + printable(h.NOMBRECLIENTE)))
        return false;
    if (!h.NUMEROREFFACT.isEmpty()) {
        // References of 22 characters or more keep 13 characters, a dash and up to 8 from position
        // 16: "ABC1234567890 00000153" becomes "ABC1234567890-000153", the last six being all that
        // is left.
        const QString ref = h.NUMEROREFFACT.size() < 22 ? h.NUMEROREFFACT
                                                        : h.NUMEROREFFACT.mid(0, 13) + "-" + h.NUMEROREFFACT.mid(16, 8);
        if (!out.send("jF" + printable(ref)))
            return false;
    }
    // Interface type 10 swaps the labels: the seller goes out as user, and the user note as due
    // date.
    const bool tipo10 = job.tipoInterfaz == 10;
    if (!out.send((tipo10 ? "j1USUA: " : "j1VEND: ") + printable(h.VENDEDOR)))
        return false;
    if (!job.userNote.isEmpty() && !out.send((tipo10 ? "j2VENCIMIENTO: " : "j2USUA: ") + printable(job.userNote)))
        return false;
    // ENLACE and the phone share line j3, joined by ". " when both exist. Like j4 to j6, it is cut
    // to 100 characters, and an empty part sends no line.
    QString reference = h.ENLACE.isEmpty() ? QString() : "REF: " + h.ENLACE;
    if (!h.CLIENTETELEFONO.isEmpty())
        reference += (reference.isEmpty() ? "" : ". ") + QString("TEL:") + h.CLIENTETELEFONO;
    if (!reference.isEmpty() && !out.send("j3" + printable(reference.left(100))))
        return false;
    if (!h.DIRECCION.isEmpty() && !out.send("j4DIR:" + printable(h.DIRECCION.left(100))))
        return false;
    if (!h.CONDICIONVENTA.isEmpty() && !out.send("j5" + printable(h.CONDICIONVENTA.left(100))))
        return false;
    return h.CLIENTEALIAS.isEmpty() || out.send("j6" + printable(h.CLIENTEALIAS.left(100)));
}

bool sendLine(const PrintJob& job, const PrintLine& line, DocumentSender& out)
{
    const QString description = printable(line.DESCRIPCION);
    // A line with zero quantity and zero price is only a comment, split into 34-character "@"
    // lines; a zero in only one of them still goes out as an item.
    if (line.CANTIDAD.isZero() && line.PRECIO.isZero())
        return out.comments(description, 34);
    // Model 1 takes 100 description characters on the item and the other models take 34; the rest
    // follows as comment lines of the same width.
    const int width = job.IDIMPRESORA == 1 ? 100 : 34;
    // Model 2 under interface types 6 and 12 puts the code before the description, and that longer
    // text is what gets cut at the width.
    const bool codePrefix = job.IDIMPRESORA == 2 && (job.tipoInterfaz == 6 || job.tipoInterfaz == 12);
    const QString text = codePrefix ? line.CODIGO + ". " + description : description;
    const int priceDecimals = job.FLAGTRESDECIMALES == 1 ? 3 : 2;
    // Layout: tax prefix, ten-digit price, eight-digit quantity in thousandths, the code without
    // spaces between bars, then the text. Price 12.50, quantity 2 and code A-100 give
    // !000000125000002000|A-100| TORNILLO.
    const QString item = taxPrefix(job.header.IDTRANSACCIONINV, line.ARANCEL) +
                         digits(line.PRECIO, priceDecimals, 10) +
                         digits(line.CANTIDAD, 3, 8) + "|" +
                         QString(line.CODIGO).remove(' ').trimmed() + "| " + text.left(width);
    if (!out.send(item, true, true))
        return false;
    // Only a positive discount is sent, as four digits of hundredths: 5.50 becomes p-0550.
    if (line.DESCUENTO > Money() && !out.send("p-" + digits(line.DESCUENTO, 2, 4), true, true))
        return false;
    return out.comments(text.mid(width), width);
}

bool sendFooter(const PrintJob& job, DocumentSender& out)
{
    // The purchase-order footer takes the first footer number, which pushes the PIEPAG texts down
    // one line.
    if (job.purchaseOrderLayout() && !job.header.USUARIO.trimmed().isEmpty() &&
        !out.EnviarPie("O/C.: " + job.header.USUARIO.left(30)))
        return false;
    // Blank footer texts do not use up a footer number.
    for (const QString& pie : job.header.PIEPAG)
        if (!pie.trimmed().isEmpty() && !out.EnviarPie(pie))
            return false;
    return true;
}

bool sendAddressBlock(const PrintJob& job, const QString& serial, DocumentSender& out)
{
    // The address block prints only on the printer whose serial equals serieConDireccion; an empty
    // setting prints it on none.
    if (job.serieConDireccion.isEmpty() || serial != job.serieConDireccion)
        return true;
    const QString address = printable(job.header.DIRECCION);
    // The first 29 characters follow the label, and the rest go out as unlogged comment lines of
    // 35.
    return out.send("@DIRECCION: " + address.left(29), false) && out.comments(address.mid(29), 35, false);
}

bool sendPayments(const PrintJob& job, DocumentSender& out)
{
    // Codes by payment group 1 to 3: a whole code (1xx) when one payment covers the document, and
    // a partial code (2xx) followed by an amount when there are several.
    static const char* const whole[] = {"101", "109", "105"};
    static const char* const partial[] = {"201", "209", "205"};
    // With no payments, 113 is sent.
    if (job.payments.isEmpty())
        return out.send("113");
    if (job.payments.size() == 1) {
        const PrintPayment& p = job.payments.first();
        // Fast invoicing sends 1 followed by the payment form id in two digits, so id 1 gives 101.
        if (job.FLAGFACTURACIONRAPIDA == 1)
            return out.send("1" + QString::number(p.IDFORMAPAGO).rightJustified(2, '0'));
        const int group = p.IDAGRUPADORPAGO;
        return out.send(group >= 1 && group <= 3 ? whole[group - 1] : "113");
    }
    // Payments outside groups 1 to 3 are summed and sent as one 213 amount.
    Money others;
    for (const PrintPayment& p : job.payments) {
        const int group = p.IDAGRUPADORPAGO;
        if (group >= 1 && group <= 3) {
            if (!out.send(partial[group - 1] + paymentAmount(p.TOTAL)))
                return false;
        } else {
            others += p.TOTAL;
        }
    }
    if (others > Money() && !out.send("213" + paymentAmount(others)))
        return false;
    // After the partial payments, S2 tells what the printer still expects. A failed S2 ends the
    // document as unfinished, with its error left in errorText; a positive balance is paid with
    // one more 213.
    const QString answer = hka().ConsultarEstado("S2");
    if (!hka().errorText.isEmpty())
        return false;
    const tgIFS2 s2 = LeerS2(answer);
    if (s2.MotoPorPagar > 0)
        return out.send("213" + paymentAmount(Money::fromLongDouble(s2.MotoPorPagar)));
    return true;
}

// What the HKA printers take: a price of ten digits with two decimals (three with the
// three-decimal switch), a quantity of eight digits with three, a discount of four digits
// with two, and items at a quantity or a price of zero.
PrinterLineLimits hkaLineLimits(const PrintJob& job)
{
    // The limits are read from the job on each call, so the checks in ImprimeTheFactory and
    // ImpresoraFiscal use the same values.
    return {.priceDecimals = job.FLAGTRESDECIMALES == 1 ? 3 : 2,
            .largestQuantity = *Money::parse("99999.999"),
            .largestDiscount = *Money::parse("99.99"),
            .lowestArancel = 0,
            .zeroAmountItems = true};
}

// S1 before the document: the printer's date and the numbers it has given.
std::optional<tgIFS1> readS1(int model, QString& failure)
{
    WaitService& w = waitService();
    // Each step is followed by a 100 ms wait. On the path without errors the four waits add up to
    // 400 ms, which the copies test counts.
    w.wait(100);
    // The result of this first check is ignored; only the S1 request below decides whether to
    // retry.
    hka().VerificarImpresora(model);
    w.wait(100);
    hka().currentCommand = "S1";
    w.wait(100);
    QString answer = hka().ConsultarEstado("S1");
    w.wait(100);
    // When S1 fails, the port is closed and the printer is checked again, which may reopen the
    // port or cancel an open document. Then S1 is asked once more, and a second failure gives no
    // number.
    if (!hka().errorText.isEmpty()) {
        hka().CloseFpctrl();
        w.wait(100);
        const QString problem = hka().VerificarImpresora(model);
        w.wait(100);
        if (!problem.isEmpty()) {
            failure = problem;
            return std::nullopt;
        }
        answer = hka().ConsultarEstado("S1");
        if (!hka().errorText.isEmpty()) {
            failure = hka().errorText;
            return std::nullopt;
        }
    }
    tgIFS1 s1;
    // A field that is not a number becomes a failure text carrying the conversion's message, so no
    // document is started.
    try {
        s1 = LeerS1(answer);
    } catch (const AppError& e) {
        failure = QString("La impresora fiscal devolvio un estado que no se puede leer (%1); no se puede numerar el "
                          "documento. Verifique la impresora e intente nuevamente.")
                      .arg(e.message());
        return std::nullopt;
    }
    // An answer too short to hold every field gives no number.
    if (!s1.valid) {
        failure = "La impresora fiscal devolvio un estado incompleto; no se puede numerar el documento. "
                  "Verifique la impresora e intente nuevamente.";
        return std::nullopt;
    }
    return s1;
}

QString lastNumberOfKind(const tgIFS1& s1, int kind)
{
    // Kinds 1 to 3 select the last invoice, credit note or debit note number; any other kind gives
    // "-1".
    return kind == 1 ? s1.UltimaFactura : kind == 2 ? s1.UltimaNC : kind == 3 ? s1.UltimaND : QString("-1");
}

void printCopies(const PrintJob& job, long long number, PrintContext& context)
{
    // Copies run only with the automatic-copy flag; a NUMCOPIAS of 0 or less sends none.
    if (job.FLAGCOPIAAUTOMATICA != 1)
        return;
    const int kind = job.header.IDTRANSACCIONINV;
    // Any kind other than 1 or 2 uses the RD prefix.
    const QString prefix = kind == 1 ? "RF" : kind == 2 ? "RC" : "RD";
    // The number is padded to seven digits and sent twice in the command, so number 1 gives
    // RF00000010000001.
    const QString n = QString::number(number).rightJustified(7, '0');
    for (int copy = 1; copy <= job.NUMCOPIAS; ++copy) {
        // The wait is 4 s before the first copy and 12 s before each later one, so two copies wait
        // 16 s in all.
        waitService().wait(copy == 1 ? 4000 : 12000);
        hka().errorText.clear();
        const QString command = prefix + n + n;
        context.logCommand(command);
        hka().EnviarComando(command);
        // A refused copy is only reported: the remaining copies are still tried and the document
        // stays printed.
        if (!hka().errorText.isEmpty())
            notifier().message(hka().errorText + " " + hka().statusText, Notifier::Kind::Error);
    }
}
}

bool ImpresoraFiscal(const PrintJob& job, PrintContext& context, const QString& serial)
{
    // Both texts are cleared first, so a false return with an empty errorText means there were no
    // lines to send.
    hka().errorText.clear();
    hka().statusText.clear();
    // The check is repeated here because this function is also called directly, as the layout
    // tests do.
    const QString refusal = unprintableLine(job.lines, hkaLineLimits(job));
    if (!refusal.isEmpty()) {
        hka().errorText = refusal;
        return false;
    }
    // A job without lines sends nothing and returns false, with errorText still empty.
    if (job.lines.isEmpty())
        return false;
    DocumentSender out(context);
    if (!sendHeader(job, out))
        return false;
    for (const PrintLine& line : job.lines)
        if (!sendLine(job, line, out))
            return false;
    if (!out.send("3") || !sendFooter(job, out))
        return false;
    // The address block comes after the footers and before the payments.
    if (!sendAddressBlock(job, serial, out))
        return false;
    return sendPayments(job, out);
}

QString ImprimeTheFactory(const PrintJob& job, PrintContext& context)
{
    // Without a port, nothing is tried.
    if (hka().port.isEmpty())
        return "Puerto de Impresora no Asignado.";
    // A line the printer cannot take is refused before S1, so no command reaches the printer.
    if (const QString refusal = unprintableLine(job.lines, hkaLineLimits(job)); !refusal.isEmpty())
        return refusal;
    QString failure;
    const std::optional<tgIFS1> s1 = readS1(job.IDIMPRESORA, failure);
    if (!s1)
        return failure;
    const int kind = job.header.IDTRANSACCIONINV;
    // The context may refuse the start, given the serial, the last number of this kind and the
    // printer's date.
    if (const QString refused = context.documentStarting(s1->Serial, hkaNumber(lastNumberOfKind(*s1, kind)), s1->Fecha);
        !refused.isEmpty())
        return refused;
    // A partial document returns a fixed text, while the driver's errorText keeps the printer's
    // reason.
    if (!ImpresoraFiscal(job, context, s1->Serial))
        return "Impresion no completa.";
    // The printed number is the last number from S1 plus one, so a last invoice of 00000000 gives
    // 1. Kinds outside 1 to 3 store 0.
    const long long number = kind >= 1 && kind <= 3 ? lastNumberOfKind(*s1, kind).trimmed().toLongLong() + 1 : 0;
    // The number is stored as serial, a space and eight digits, for example VIRTUAL000001
    // 00000001.
    context.storeFiscalNumber(s1->Serial + " " + QString::number(number).rightJustified(8, '0'), s1->Fecha, true);
    const QString link = context.actualizaEnlaces();
    // A link failure is returned before the print is marked complete and before any copies.
    if (!link.isEmpty())
        return link;
    context.setImpresionCompletada();
    printCopies(job, number, context);
    // One second passes before the context finishes its print actions.
    waitService().wait(1000);
    context.finishPrintActions();
    return {};
}
