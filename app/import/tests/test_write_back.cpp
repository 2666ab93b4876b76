// The write-back table of the database kinds and the scale of the fixed waits.
#include "Errors.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "WaitService.h"
#include "WriteBack.h"

#include <gtest/gtest.h>

namespace {
// Builds a fixed printed transaction where only the activation varies. It ends up as the table
// name for kinds 6, 10 and 12 and as the bound company code for kinds 7 and 11.
PrintedTransaction printed(const QString& activacion)
{
    PrintedTransaction p;
    p.documento = "VIRTUAL000001 00000007";
    p.impuesto = Money::parse("1.75").value();
    p.total = Money::parse("26.75").value();
    p.fecha = QDate(2024, 3, 5);
    p.transaccion = 2;
    p.enlace = "DOC-1";
    p.activacion = activacion;
    return p;
}

// Joins the bound values with "|", prefixing Int values with "#". This tells the int 1 bound by
// kind 10 apart from the text "1" bound by kinds 7 and 11.
QString valuesOf(const WriteBackStatement& s)
{
    QStringList texts;
    for (const QVariant& v : s.values)
        texts << (v.typeId() == QMetaType::Int ? "#" + v.toString() : v.toString());
    return texts.join("|");
}
}

TEST(WriteBack, OneStatementPerDatabaseKind)
{
    struct Case {
        int kind;
        const char* sql;
        const char* values;
    };
    // The date is bound as yyyyMMdd except for kind 10, which takes dd/MM/yy, so 2024-03-05
    // becomes "05/03/24".
    const Case cases[] = {
        {6, "UPDATE Tips SET FechaTarnel = ?, FacturaTarnel = ?, MontoIVVerificado = ?, MontoVerificado = ? "
            "WHERE ConsecutivoPcGrafico = ?",
         "20240305|VIRTUAL000001 00000007|1.75|26.75|DOC-1"},
        {7, "UPDATE FACTURA_FISCAL SET DOCTO = ?, ITBM = ?, FECHA = ?, FLAG_OPERADO = ? "
            "WHERE TRANSACCION = ? AND DOCTOREF = ? AND CODIGO_CIA = ?",
         "VIRTUAL000001 00000007|1.75|20240305|1|2|DOC-1|Tips"},
        {10, "UPDATE Tips SET DOCUMENTO = ?, ITBM = ?, FECHA = ?, FLAG_OPERADO = ? WHERE TRANSACCION = ? AND DOCTOREF = ?",
         "VIRTUAL000001 00000007|1.75|05/03/24|#1|2|DOC-1"},
        {11, "UPDATE factfiscal SET docto = ?, itbm = ?, fecha_operado = ?, flag_operado = ? "
             "WHERE transaccion = ? AND doctoref = ? AND codigo_cia = ?",
         "VIRTUAL000001 00000007|1.75|20240305|1|2|DOC-1|Tips"},
        {12, "UPDATE Tips SET RetornoImpresoraFecha = ?, RetornoImpresoraDocumento = ? "
             "WHERE DocumentoOrigen = ? AND idTransaccion = ?",
         "20240305|VIRTUAL000001 00000007|DOC-1|#2"},
    };
    for (const Case& c : cases) {
        const std::optional<WriteBackRule> rule = writeBackRule(c.kind);
        ASSERT_TRUE(rule) << c.kind;
        const WriteBackStatement s = buildWriteBack(*rule, printed("Tips"));
        EXPECT_EQ(s.sql(), c.sql) << c.kind;
        EXPECT_EQ(valuesOf(s), c.values) << c.kind;
        EXPECT_EQ(s.lines.size(), 3);
    }
    // Kinds without a write-back table give no rule at all.
    for (int kind : {0, 1, 3, 4, 5, 8, 9})
        EXPECT_FALSE(writeBackRule(kind)) << kind;
}

TEST(WriteBack, ATableNameFromTheSettingsMustBeAPlainIdentifier)
{
    // Each name must throw an AppError. ADD_FAILURE is reached only when buildWriteBack accepts
    // the name.
    for (const char* bad : {"Tips; DROP TABLE MOVIMIENTO", "dbo.Tips", "", "Tips--", "1Tips"}) {
        try {
            buildWriteBack(*writeBackRule(12), printed(bad));
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith("El nombre de tabla")) << bad;
        }
    }
    // For kind 7 the activation is a bound value, not part of the SQL text, so it is not checked
    // as an identifier.
    EXPECT_NO_THROW(buildWriteBack(*writeBackRule(7), printed("CIA 01; --"))) << "kind 7 binds the company code";
}

TEST(WaitScale, ShortensTheWaitsOnlyForTheVirtualPrinters)
{
    TestEnvironment env(false);
    // Only values from 0 to 1 are taken as they are. Empty, above 1, negative, non-numeric and nan
    // all give 1.
    const std::pair<const char*, double> cases[] = {{"", 1}, {"0", 0}, {"0.25", 0.25}, {"1", 1},
                                                    {"2", 1}, {"-1", 1}, {"pronto", 1}, {"nan", 1}};
    for (const auto& [text, scale] : cases) {
        qputenv("TARNELKAV_WAIT_SCALE", text);
        EXPECT_EQ(waitScale(), scale) << text;
    }
    qputenv("TARNELKAV_WAIT_SCALE", "0");
    WaitService production;
    // The interval is scaled by the factor: 1000 x 0 = 0.
    EXPECT_EQ(production.interval(1000), 0);
    // Once either vendor library path is set, the scale goes back to 1 whatever the variable says.
    // The key is cleared again before the next one is tried.
    for (const char* key : {"printer/hkaLibrary", "printer/bematechLibrary"}) {
        settings().setText(key, "/opt/vendor/libprinter.so");
        EXPECT_EQ(waitScale(), 1) << key;
        EXPECT_EQ(production.interval(1000), 1000);
        settings().setText(key, "");
    }
    // The variable is removed so later tests wait at full length.
    qunsetenv("TARNELKAV_WAIT_SCALE");
}
