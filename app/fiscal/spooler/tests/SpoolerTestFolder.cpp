/*
 * A test fixture that points the global folder, the settings and the wait service at a temporary
 * directory, and restores all three in its destructor in reverse order. The constructor creates
 * settings in that folder before writing the spooler config and the simulator switch file, then
 * swaps in a clock with a fixed time. Helpers rewrite the simulator switches, route both families
 * to one program, or wrap the simulator in a script. Sample invoice and credit note builders give
 * jobs that exercise identification splitting, quote and comma cleaning, discounts and payment
 * terms.
 */
#include "SpoolerTestFolder.h"

#include "Globals.h"
#include "Settings.h"
#include "StartupFiles.h"

#include <QCoreApplication>
#include <QFile>

namespace {
Money money(const char* text) { return *Money::parse(text); }

void ensureApplication()
{
    // argc and argv are static because QCoreApplication keeps references to them for its whole
    // life. The application is created once and reused by every later fixture.
    static int argc = 1;
    static char name[] = "test_spooler_driver";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
}

QString simulatorProgram() { return QCoreApplication::applicationDirPath() + "/tarnelkav-spooler-sim"; }

SpoolerTestFolder::SpoolerTestFolder()
{
    ensureApplication();
    previousFolder_ = gRutaSistema;
    // The global keeps a trailing separator, and SpoolerExchange accepts the folder with or
    // without one.
    gRutaSistema = dir_.path() + "/";
    setSettings(std::make_shared<Settings>(path("tarnelkav.ini")));
    writeSpoolerConfig(dir_.path(), "COM3");
    simulatorSwitches({});
    clock_.fixedNow = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
    previousWait_ = setWaitService(&clock_);
}

SpoolerTestFolder::~SpoolerTestFolder()
{
    setWaitService(previousWait_);
    setSettings(nullptr);
    gRutaSistema = previousFolder_;
}

void SpoolerTestFolder::simulatorSwitches(const QString& lines) const
{
    QFile file(path("spooler-sim.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // WriteOnly truncates the file, so each call replaces all switches. Every version starts with
    // the fixed DATE line in the DDMMYYYY form that answerDate reads, and the constructor's empty
    // call leaves only that line.
    file.write(("DATE=15032024\n" + lines).toUtf8());
}

void SpoolerTestFolder::useSpoolerProgram(const QString& program) const
{
    // Setting both keys makes models of either family run the same program.
    settings().setText("printer/spoolerCommand", program);
    settings().setText("printer/spoolerTarnelCommand", program);
}

QString SpoolerTestFolder::simulatorUnless(const QString& marker, const QString& action) const
{
    const QString script = path("spooler.sh");
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    // The script runs in the working folder, so the relative request path resolves. When the
    // request contains the marker, it runs the action first, then hands over to the simulator with
    // the same arguments. This lets a test disturb one kind of request only.
    file.write(QString("#!/bin/sh\nif grep -q '%1' infiles/INFILE.TXT; then %2; fi\nexec '%3' \"$@\"\n")
                   .arg(marker, action, simulatorProgram())
                   .toUtf8());
    file.close();
    // Only the owner gets execute permission, which is enough to start the script from the same
    // test process.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QByteArray SpoolerTestFolder::readBytes(const QString& relative) const
{
    QFile file(path(relative));
    // A missing or unreadable file gives empty bytes instead of failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PrintLine saleLine(const QString& code, const QString& description, const char* quantity, const char* price,
                   int arancel, const char* descuento)
{
    PrintLine line;
    line.CODIGO = code;
    line.DESCRIPCION = description;
    line.CANTIDAD = money(quantity);
    line.PRECIO = money(price);
    line.ARANCEL = arancel;
    line.DESCUENTO = money(descuento);
    // DescTotal is derived with descTotal from the same values, so the discount record matches the
    // line.
    line.DescTotal = descTotal(line.CANTIDAD, line.PRECIO, line.DESCUENTO);
    return line;
}

PrintJob sampleInvoice(int idImpresora)
{
    PrintJob job;
    job.IDIMPRESORA = idImpresora;
    PrintHeader& h = job.header;
    // The "DV" in the identification makes the opening record split it into "8-123-456" and check
    // digits "77".
    h.IDT = "8-123-456 DV 77";
    h.NOMBRECLIENTE = "CLIENTE DE PRUEBA";
    h.FECHA = QDate(2024, 3, 15);
    h.VENDEDOR = "ANA";
    h.DOCUMENTO = "EN PROCESO";
    // The comma and the trailing CR LF exercise cleanText on the address.
    h.DIRECCION = "CALLE 50, PANAMA\r\n";
    h.IDTRANSACCIONINV = 1;
    h.ENLACE = "QB-1001";
    h.OBSERVACIONES = "ENTREGAR EN LA TARDE";
    h.PIEPAG[0] = "GRACIAS POR SU COMPRA";
    job.lines = {saleLine("A-100", "TORNILLO DE ACERO", "2", "12.50"),
                 saleLine("B-7", "ARANDELA \"PLANA\"", "1.5", "10", 3, "10")};
    PrintPayment cash;
    cash.DESCRIPCION = "EFECTIVO";
    cash.IDAGRUPADORPAGO = 1;
    // Surrounding and inner spaces are stripped, so the payment record reads "TERMINO: 30dias".
    cash.OBSERVACION = " 30 dias ";
    cash.TOTAL = money("41.50");
    job.payments = {cash};
    job.total = money("41.50");
    return job;
}

PrintJob sampleCreditNote(int idImpresora)
{
    PrintJob job = sampleInvoice(idImpresora);
    // Transaction 2 makes the opening record carry kind "1" and the reference fields: "0000153", a
    // DDMMYYYY date and the 13-character series.
    job.header.IDTRANSACCIONINV = 2;
    job.header.NUMEROREFFACT = "153";
    job.header.FECHAREF = QDate(2024, 3, 15);
    job.header.SERIEREF = "ABC1234567890";
    return job;
}
