// Answer lines, status texts and the request and answer files of one exchange.
#include "Errors.h"
#include "SpoolerAnswer.h"
#include "SpoolerExchange.h"
#include "SpoolerTestFolder.h"

#include <QDir>
#include <QFile>

namespace {
// Runs a capture-free lambda passed as a function pointer. It returns the AppError message, or an
// empty string when nothing is thrown.
QString failureOf(void (*read)())
{
    try {
        read();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
}

TEST(SpoolerAnswer, FieldsAreNumberedFromZeroInsideTheBrackets)
{
    // Field 0 is the record name, so in "<CERRAR_CF,0,SIM0000000001,00000042>" field 3 is
    // 00000042.
    EXPECT_EQ(answerField("<CERRAR_CF,0,SIM0000000001,00000042>", 3), "00000042");
    EXPECT_EQ(answerInteger("<OBTENER_ESTADO_IMP,0,6>", 2), 6);
    // Dates are read as ddMMyyyy. 29022024 is a real leap day, while 31022024 below is refused.
    EXPECT_EQ(answerDate("<OBTENER_FECHA_HORA,0,29022024,101500>", 2), QDate(2024, 2, 29));
    EXPECT_EQ(failureOf([] { answerField("<ABRIR_CF,0>", 2); }), "Respuesta del spooler sin el campo 2: <ABRIR_CF,0>");
    EXPECT_EQ(failureOf([] { answerInteger("<X,0,abc>", 2); }), "'abc' no es un valor entero valido");
    EXPECT_EQ(failureOf([] { answerDate("<X,0,31022024>", 2); }), "'31022024' no es una fecha valida");
}

TEST(SpoolerAnswer, StatusTexts)
{
    // Status 0 has empty text, meaning no fault. Codes past 10 and negative codes give "No
    // definido.".
    EXPECT_EQ(spoolerStatusText(0), "");
    EXPECT_EQ(spoolerStatusText(1), "Tapa");
    EXPECT_EQ(spoolerStatusText(6), "Sensor de fin de papel");
    EXPECT_EQ(spoolerStatusText(10), QString::fromUtf8("Detección en estación BOF"));
    EXPECT_EQ(spoolerStatusText(11), "No definido.");
    EXPECT_EQ(spoolerStatusText(-1), "No definido.");
}

class SpoolerExchangeFiles : public SpoolerTestFolder {
protected:
    // The exchange works in the test folder with the simulator as its program and an empty second
    // setting.
    SpoolerExchange exchange_{dir_.path(), {simulatorProgram(), {}}};

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        QDir(dir_.path()).mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Ñ becomes \xD1 and º becomes \xBA. A CRLF inside a record becomes two spaces, so one record
// stays one line, and CRLF ends each record. Both the old answer and the lowercase request file
// are deleted first.
TEST_F(SpoolerExchangeFiles, RequestIsOneWindows1252LinePerRecordAndClearsOldFiles)
{
    writeFile("outfiles/OUT_INFILE.TXT", "<CERRAR_CF,0,SIM0000000001,00000007>\r\n");
    writeFile("infiles/INFILE.txt", "<REPORTE_Z>\r\n");
    exchange_.writeRequest({"<TEXTO_CF,AÑO 27º>", "<TEXTO_CF,PIE\r\n<CERRAR_CF>->"});
    EXPECT_EQ(request(), QByteArray("<TEXTO_CF,A\xD1O 27\xBA>\r\n<TEXTO_CF,PIE  <CERRAR_CF>->\r\n"));
    EXPECT_FALSE(QFile::exists(path("outfiles/OUT_INFILE.TXT"))) << "a stale answer is never read as new";
    EXPECT_FALSE(QFile::exists(path("infiles/INFILE.txt"))) << "the simulator would read it first";
    EXPECT_FALSE(exchange_.readAnswer().has_value());
}

// The answer is decoded from Windows-1252 (\xC9 becomes É), and blank lines are dropped.
TEST_F(SpoolerExchangeFiles, AnswerLinesWithoutEmptyOnes)
{
    writeFile("outfiles/OUT_INFILE.TXT", "<ABRIR_CF,0>\r\n\r\n<CERRAR_CF,0,S\xC9R,00000007>\r\n\r\n");
    EXPECT_EQ(exchange_.readAnswer(), (QStringList{"<ABRIR_CF,0>", QString::fromUtf8("<CERRAR_CF,0,SÉR,00000007>")}));
}
