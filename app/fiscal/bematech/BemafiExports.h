#pragma once

// The plain C functions a Bematech printer library exports. Argument meanings and widths
// are those of fiscal::BematechLibrary. Output buffers are caller-owned: the library
// writes exactly the documented number of characters into them and no terminator.
// A null text argument counts as an empty text.

#ifdef __cplusplus
extern "C" {
#endif

int Bematech_FI_VerificaEstadoImpresora(int* ack, int* st1, int* st2);
int Bematech_FI_AbrePuertaSerial(void);
int Bematech_FI_CierraPuertaSerial(void);
int Bematech_FI_FechaHoraImpresora(char* date6, char* time6);
int Bematech_FI_NumeroSerie(char* serial15);
int Bematech_FI_ContadorCuponFiscalMFD(char* counter6);
int Bematech_FI_ContadorNotaDeCreditoMFD(char* counter6);
int Bematech_FI_AbreComprobanteDeVentaEx(const char* ruc, const char* name, const char* address);
int Bematech_FI_AbreNotaDeCredito(const char* name, const char* referenceNumber, const char* ruc,
                                  const char* day, const char* month, const char* year,
                                  const char* hour, const char* minute, const char* second,
                                  const char* cooCancel);
int Bematech_FI_ExtenderDescripcionArticulo(const char* description);
int Bematech_FI_VendeArticulo(const char* code, const char* description, const char* aliquota,
                              const char* quantityKind, const char* quantity, int decimals,
                              const char* unitPrice, const char* discountKind, const char* discount);
int Bematech_FI_IniciaCierreCupon(const char* kind, const char* mode, const char* value);
int Bematech_FI_EfectuaFormaPago(const char* formName, const char* amount);
int Bematech_FI_FinalizarCierreCupon(const char* message);
int Bematech_FI_AnulaCupon(void);
int Bematech_FI_AccionaGaveta(void);
int Bematech_FI_CopiaUltimaFactura(void);
int Bematech_FI_AccionaGuillotinaMFD(int mode);
int Bematech_FI_LecturaX(void);
int Bematech_FI_ReduccionZ(const char* date, const char* time);

#ifdef __cplusplus
}

// Every export, for code that handles them all alike (binding them by name).
#define BEMAFI_FOR_EACH_EXPORT(X)          \
    X(Bematech_FI_VerificaEstadoImpresora) \
    X(Bematech_FI_AbrePuertaSerial)        \
    X(Bematech_FI_CierraPuertaSerial)      \
    X(Bematech_FI_FechaHoraImpresora)      \
    X(Bematech_FI_NumeroSerie)             \
    X(Bematech_FI_ContadorCuponFiscalMFD)  \
    X(Bematech_FI_ContadorNotaDeCreditoMFD) \
    X(Bematech_FI_AbreComprobanteDeVentaEx) \
    X(Bematech_FI_AbreNotaDeCredito)       \
    X(Bematech_FI_ExtenderDescripcionArticulo) \
    X(Bematech_FI_VendeArticulo)           \
    X(Bematech_FI_IniciaCierreCupon)       \
    X(Bematech_FI_EfectuaFormaPago)        \
    X(Bematech_FI_FinalizarCierreCupon)    \
    X(Bematech_FI_AnulaCupon)              \
    X(Bematech_FI_AccionaGaveta)           \
    X(Bematech_FI_CopiaUltimaFactura)      \
    X(Bematech_FI_AccionaGuillotinaMFD)    \
    X(Bematech_FI_LecturaX)                \
    X(Bematech_FI_ReduccionZ)
#endif
