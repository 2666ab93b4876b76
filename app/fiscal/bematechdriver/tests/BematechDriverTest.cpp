/*
 * Test fixture for the Bematech driver. Each test gets settings in a temporary folder, a fixed
 * wait-service clock and a virtual printer installed as the program's library, and the destructor
 * undoes all three. The printer's own clock is fixed at 15 March 2024 10:30 local time, while the
 * wait service reports 20 March 2024 09:00. Helpers read the printer's journal and call log, and
 * build a sample invoice and a credit note from the same lines and payment.
 */
#include "BematechDriverTest.h"

#include "BematechAccess.h"
#include "Settings.h"

#include <QFile>
#include <ctime>

namespace {
Money money(const char* text) { return *Money::parse(text); }

std::chrono::system_clock::time_point printerNow()
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March; tm_isdst -1 lets mktime decide on daylight saving.
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = 10;
    local.tm_min = 30;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

QString readUtf8(const std::filesystem::path& file)
{
    QFile f(QString::fromStdString(file.string()));
    // A missing or unreadable file reads as empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}

BematechDriverTest::BematechDriverTest()
{
    setSettings(std::make_shared<Settings>(dir_.path() + "/tarnelkav.ini"));
    clock_.fixedNow = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
    previousWait_ = setWaitService(&clock_);
    installPrinter(printerSettings());
}

BematechDriverTest::~BematechDriverTest()
{
    setBematechLibrary(nullptr);
    setWaitService(previousWait_);
    setSettings(nullptr);
}

fiscal::VirtualBematechSettings BematechDriverTest::printerSettings() const
{
    fiscal::VirtualBematechSettings s;
    s.folder = (dir_.path() + "/printer").toStdString();
    s.clock = printerNow;
    return s;
}

fiscal::VirtualBematechPrinter& BematechDriverTest::installPrinter(const fiscal::VirtualBematechSettings& settings)
{
    setBematechLibrary(nullptr);  // one printer object per folder at a time
    auto printer = std::make_unique<fiscal::VirtualBematechPrinter>(settings);
    // printer_ does not own the printer; it stays valid only until setBematechLibrary replaces the
    // library again.
    printer_ = printer.get();
    setBematechLibrary(std::move(printer));
    return *printer_;
}

QString BematechDriverTest::journal() const { return readUtf8(printer_->journalPath()); }

QStringList BematechDriverTest::calls(const QString& function) const
{
    QStringList result;
    // Keeps only lines that name the function followed by "(". Each is returned from the function
    // name on, for example "VendeArticulo(...)", without the Bematech_FI_ prefix.
    for (const QString& line : readUtf8(printer_->callLogPath()).split('\n'))
        if (line.contains(" Bematech_FI_" + function + "("))
            result << line.mid(line.indexOf(function + "("));
    return result;
}

PrintLine bematechLine(const QString& code, const QString& description, const char* quantity, const char* price,
                       const char* descuento, int arancel)
{
    PrintLine line;
    line.CODIGO = code;
    line.DESCRIPCION = description;
    line.CANTIDAD = money(quantity);
    line.PRECIO = money(price);
    line.DESCUENTO = money(descuento);
    line.ARANCEL = arancel;
    // DescTotal is derived from quantity, price and discount, the same amount the driver sends as
    // the line's discount.
    line.DescTotal = descTotal(line.CANTIDAD, line.PRECIO, line.DESCUENTO);
    return line;
}

PrintJob bematechInvoice()
{
    PrintJob job;
    job.IDIMPRESORA = 14;
    job.header.IDT = "8-123-456";
    job.header.NOMBRECLIENTE = "CLIENTE DE PRUEBA";
    job.header.DIRECCION = "CALLE 50";
    job.header.IDTRANSACCIONINV = 1;
    job.lines = {bematechLine("A-100", "TORNILLO", "2", "12.50"),
                 bematechLine("B-7", "ARANDELA", "1.5", "10", "10")};
    PrintPayment cash;
    cash.DESCRIPCION = "EFECTIVO";
    cash.IDAGRUPADORPAGO = 1;
    // Equals the lines: 2 x 12.50 = 25.00, plus 1.5 x 10 = 15.00 less its 10 percent discount of
    // 1.50, gives 38.50.
    cash.TOTAL = money("38.50");
    job.payments = {cash};
    job.total = cash.TOTAL;
    return job;
}

PrintJob bematechCreditNote()
{
    PrintJob job = bematechInvoice();
    job.header.IDTRANSACCIONINV = 2;
    job.header.NUMEROREFFACT = "0001234";
    job.header.FECHAREF = QDate(2024, 3, 15);
    job.header.SERIEREF = "ABC1234567890";
    return job;
}
