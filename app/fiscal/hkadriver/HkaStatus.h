#pragma once
// The HKA printer's status and error codes as texts, and its two status answers.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

QString TextoEstado(int status);
QString TextoError(int error);
// 1, 4, 7 and 10: no document open, a new one can start.
bool isIdleStatus(int status);

// Status answer S1.
struct tgIFS1 {
    bool valid = false;  // false when the answer was shorter than 128 characters
    QString Comando;
    QString NumeroCajero;
    long double TotalVentas = 0;
    QString UltimaFactura;
    int NumFacturas = 0;
    QString UltimaNC;
    int NumNC = 0;
    QString UltimaND;
    int NumND = 0;
    QString UltimoDoctoNoFiscal;
    int NumDoctosNoFiscal = 0;
    int ContadorCierres = 0;
    int ContadorReporte = 0;
    QString RUC;
    QString DV;
    QString Serial;
    QTime Hora;
    QDate Fecha;
};

// Status answer S2.
struct tgIFS2 {
    bool valid = false;  // false when the answer was shorter than 69 characters
    QString Comando;
    long double SubTotalBaseImponible = 0;
    long double SubTotalImpuesto = 0;
    QString DataDummy;
    QString Flag28;
    long double MotoPorPagar = 0;
    int NumeroDePagosRealizados = 0;
    int Condicion = 0;
};

// The answer the printer library left in "tfhka.res": its first line, Windows-1252, without
// the line end.
QString firstAnswerLine(const QByteArray& fileContent);

// A field that is not a number raises AppError with the conversion's text.
tgIFS1 LeerS1(const QString& answer);
tgIFS2 LeerS2(const QString& answer);
