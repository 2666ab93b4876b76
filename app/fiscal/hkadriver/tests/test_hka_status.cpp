// The HKA status answers and code tables.
#include "Errors.h"
#include "HkaStatus.h"

#include <gtest/gtest.h>

TEST(HkaStatus, S1FieldsAtTheirPositions)
{
    QString a = "S1" "01" "00000000000123456" "00000041" "00012" "00000007" "00003" "00000002" "00001"
                "00000099" "00004" "0005" "0006";
    a += QString("8-123-456").leftJustified(20) + "77" + "Z1B1234567890" + "134501" + "150324";
    ASSERT_EQ(a.size(), 128);
    const tgIFS1 s = LeerS1(a);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(static_cast<double>(s.TotalVentas), 1234.56);
    EXPECT_EQ(s.UltimaFactura, "00000041");
    EXPECT_EQ(s.NumFacturas, 12);
    EXPECT_EQ(s.UltimaNC, "00000007");
    EXPECT_EQ(s.UltimaND, "00000002");
    EXPECT_EQ(s.ContadorCierres, 5);
    EXPECT_EQ(s.RUC.trimmed(), "8-123-456");
    EXPECT_EQ(s.DV, "77");
    EXPECT_EQ(s.Serial, "Z1B1234567890");
    EXPECT_EQ(s.Hora, QTime(13, 45, 1));
    EXPECT_EQ(s.Fecha, QDate(2024, 3, 15));

    EXPECT_FALSE(LeerS1(a.left(127)).valid);
    QString bad = a;
    bad.replace(29, 5, "00x12");
    EXPECT_THROW(LeerS1(bad), AppError);
    // The last numbers of each kind are numbers too: the next document's number is made of them.
    for (int position : {22, 35, 48})
        for (const char* field : {"0000000A", "        "}) {
            QString spoiled = a;
            spoiled.replace(position - 1, 8, field);
            EXPECT_THROW(LeerS1(spoiled), AppError) << position << " " << field;
        }
}

TEST(HkaStatus, S2AmountsAreRoundedToCents)
{
    const QString a = "S2" " " "0000000001000" " " "0000000000070" " " "0000000000000" "000000" " "
                      "0000000000355" "0002" "3";
    ASSERT_EQ(a.size(), 69);
    const tgIFS2 s = LeerS2(a);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(static_cast<double>(s.SubTotalBaseImponible), 10.0);
    EXPECT_EQ(static_cast<double>(s.SubTotalImpuesto), 0.7);
    EXPECT_EQ(static_cast<double>(s.MotoPorPagar), 3.55);
    EXPECT_EQ(s.NumeroDePagosRealizados, 2);
    EXPECT_EQ(s.Condicion, 3);
    EXPECT_FALSE(LeerS2(a.left(68)).valid);
}

TEST(HkaStatus, AnswerIsTheFirstLineOfTheFile)
{
    EXPECT_EQ(firstAnswerLine("S1 A\xd1O\r\nS2\r\n"), QString::fromUtf8("S1 A\u00d1O"));
    EXPECT_EQ(firstAnswerLine("S2 without end"), "S2 without end");
    EXPECT_EQ(firstAnswerLine(""), "");
}

TEST(HkaStatus, CodeTables)
{
    EXPECT_EQ(TextoEstado(4), "En modo fiscal y espera");
    EXPECT_EQ(TextoEstado(13), "");
    EXPECT_EQ(TextoError(0), "");
    EXPECT_EQ(TextoError(1), "Fin de la entrega del papel.");
    EXPECT_EQ(TextoError(137), "No hay respuesta, Intente nuevamente.");
    EXPECT_TRUE(isIdleStatus(7));
    EXPECT_FALSE(isIdleStatus(5));
}
