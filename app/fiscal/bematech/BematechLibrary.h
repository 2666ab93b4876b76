#pragma once

// The calls the Bematech driver makes on the fiscal printer library, one member per
// library function, named as the library names them. Two implementations exist: the
// built-in VirtualBematechPrinter and the loader's binding to a vendor shared library.
//
// Conventions for every member:
// * The result is one of the BematechCode values below; 1 is success. Any other value
//   means the call had no effect.
// * Text arguments are bytes in Windows-1252. "at most n" counts bytes; longer text is
//   refused with InvalidParameter, never cut.
// * Numeric text arguments are decimal digits only, of the exact width given, leading
//   zeros, decimal point implied.
// * Output buffers are replaced by text of exactly the width given.

#include <string>

namespace fiscal {

namespace BematechCode {
inline constexpr int Ok = 1;
inline constexpr int CommunicationError = 0;
inline constexpr int ExecutionError = -1;         // call out of order or refused by the printer
inline constexpr int InvalidParameter = -2;
inline constexpr int AliquotaNotProgrammed = -3;
inline constexpr int ConfigurationNotFound = -4;
inline constexpr int PortOpenError = -5;
inline constexpr int PrinterOffline = -6;
inline constexpr int StatusFileError = -8;        // the printer could not record its state
inline constexpr int PaymentFormNotProgrammed = -24;
inline constexpr int NothingToPrint = -28;
}  // namespace BematechCode

// Widths of the output buffers.
inline constexpr std::size_t kBematechDateWidth = 6;     // DDMMYY
inline constexpr std::size_t kBematechTimeWidth = 6;     // HHMMSS
inline constexpr std::size_t kBematechSerialWidth = 15;  // left-aligned, space-padded
inline constexpr std::size_t kBematechCounterWidth = 6;  // decimal, leading zeros

class BematechLibrary {
public:
    virtual ~BematechLibrary() = default;

    // Printer status. ack: 6 when the printer answered, 21 when its last command was
    // refused. st1: bit 7 (128) paper out, bit 1 (2) last command not executed.
    // st2: bit 3 (8) a fiscal document is open.
    virtual int Bematech_FI_VerificaEstadoImpresora(int& ack, int& st1, int& st2) = 0;

    // The port opens on demand: closing it only releases it until the next call.
    virtual int Bematech_FI_AbrePuertaSerial() = 0;
    virtual int Bematech_FI_CierraPuertaSerial() = 0;

    // date: 6 characters DDMMYY; time: 6 characters HHMMSS (printer clock).
    virtual int Bematech_FI_FechaHoraImpresora(std::string& date, std::string& time) = 0;

    // buffer: 15 characters, the registration number left-aligned and padded with spaces.
    virtual int Bematech_FI_NumeroSerie(std::string& buffer) = 0;

    // buffer: 6 digits, the number of the last invoice / last credit note (000000 when
    // none was issued yet).
    virtual int Bematech_FI_ContadorCuponFiscalMFD(std::string& buffer) = 0;
    virtual int Bematech_FI_ContadorNotaDeCreditoMFD(std::string& buffer) = 0;

    // Opens an invoice. ruc: at most 17; name: at most 150; address: at most 133.
    virtual int Bematech_FI_AbreComprobanteDeVentaEx(const std::string& ruc, const std::string& name,
                                                     const std::string& address) = 0;

    // Opens a credit note. name: at most 150; referenceNumber: 1 to 100 (the referenced
    // document); ruc: at most 17; day, month, year: 2 digits each, a valid date of the
    // referenced document; hour, minute, second: 2 digits each, a valid time;
    // cooCancel: empty or at most 6 digits.
    virtual int Bematech_FI_AbreNotaDeCredito(const std::string& name, const std::string& referenceNumber,
                                              const std::string& ruc, const std::string& day,
                                              const std::string& month, const std::string& year,
                                              const std::string& hour, const std::string& minute,
                                              const std::string& second, const std::string& cooCancel) = 0;

    // Long description (at most 200) printed for the next item sold, in place of its
    // short description.
    virtual int Bematech_FI_ExtenderDescripcionArticulo(const std::string& description) = 0;

    // Sells one item of the open document.
    // code: at most 13; description: at most 29;
    // aliquota: a programmed tax code (AliquotaNotProgrammed otherwise);
    // quantityKind: "F" (quantity in thousandths) or "I" (whole units);
    // quantity: 7 digits, above zero; decimals: 2 or 3, the implied decimals of unitPrice;
    // unitPrice: 8 digits, above zero; discountKind: "$" (money, 2 decimals) or "%"
    // (percent, 2 decimals, at most 100.00); discount: 8 digits, not above the item amount.
    virtual int Bematech_FI_VendeArticulo(const std::string& code, const std::string& description,
                                          const std::string& aliquota, const std::string& quantityKind,
                                          const std::string& quantity, int decimals,
                                          const std::string& unitPrice, const std::string& discountKind,
                                          const std::string& discount) = 0;

    // Starts the closing of the open document (at least one item sold).
    // kind: "D" discount or "A" surcharge on the total; mode: "%" (value in hundredths of
    // a percent, at most 4 digits) or "$" (value in cents, at most 14 digits).
    virtual int Bematech_FI_IniciaCierreCupon(const std::string& kind, const std::string& mode,
                                              const std::string& value) = 0;

    // One payment, after the closing started. formName: 1 to 100 (any name; empty gives
    // PaymentFormNotProgrammed); amount: 14 digits in cents, above zero.
    virtual int Bematech_FI_EfectuaFormaPago(const std::string& formName, const std::string& amount) = 0;

    // Ends the document once the payments cover its total. message: at most 384,
    // printed at the foot.
    virtual int Bematech_FI_FinalizarCierreCupon(const std::string& message) = 0;

    // Cancels the open document; with no document open there is nothing to cancel and
    // the call succeeds.
    virtual int Bematech_FI_AnulaCupon() = 0;

    virtual int Bematech_FI_AccionaGaveta() = 0;

    // Prints a copy of the last finished invoice or credit note.
    virtual int Bematech_FI_CopiaUltimaFactura() = 0;

    // mode: 1 full cut, 0 partial cut.
    virtual int Bematech_FI_AccionaGuillotinaMFD(int mode) = 0;

    virtual int Bematech_FI_LecturaX() = 0;

    // date: empty or 6 digits DDMMYY; time: empty or 6 digits HHMMSS.
    virtual int Bematech_FI_ReduccionZ(const std::string& date, const std::string& time) = 0;
};

}  // namespace fiscal
