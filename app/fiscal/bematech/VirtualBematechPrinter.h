#pragma once

// A Bematech fiscal printer in software: it checks every call as the library documents
// it, keeps its counters and day totals in its folder, prints to a UTF-8 journal (the
// paper tape) and logs every call with its arguments.

#include "BematechLibrary.h"
#include "FiscalDocument.h"
#include "PrinterFolderLock.h"
#include "PrinterState.h"
#include "TapeLayout.h"
#include "VirtualBematechSettings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fiscal {

class VirtualBematechPrinter final : public BematechLibrary {
public:
    // Files inside the settings' folder.
    static constexpr std::string_view kStateFile = "state.txt";
    static constexpr std::string_view kLastDocumentFile = "last-document.txt";
    static constexpr std::string_view kJournalFile = "journal.txt";
    static constexpr std::string_view kCallLogFile = "calls.log";
    static constexpr std::string_view kLockFile = "printer.lock";

    // Throws std::invalid_argument for settings out of range and std::runtime_error when
    // the folder cannot be created or its state file cannot be read.
    explicit VirtualBematechPrinter(VirtualBematechSettings settings);

    std::filesystem::path journalPath() const { return settings_.folder / kJournalFile; }
    std::filesystem::path callLogPath() const { return settings_.folder / kCallLogFile; }

    int Bematech_FI_VerificaEstadoImpresora(int& ack, int& st1, int& st2) override;
    int Bematech_FI_AbrePuertaSerial() override;
    int Bematech_FI_CierraPuertaSerial() override;
    int Bematech_FI_FechaHoraImpresora(std::string& date, std::string& time) override;
    int Bematech_FI_NumeroSerie(std::string& buffer) override;
    int Bematech_FI_ContadorCuponFiscalMFD(std::string& buffer) override;
    int Bematech_FI_ContadorNotaDeCreditoMFD(std::string& buffer) override;
    int Bematech_FI_AbreComprobanteDeVentaEx(const std::string& ruc, const std::string& name,
                                             const std::string& address) override;
    int Bematech_FI_AbreNotaDeCredito(const std::string& name, const std::string& referenceNumber,
                                      const std::string& ruc, const std::string& day, const std::string& month,
                                      const std::string& year, const std::string& hour, const std::string& minute,
                                      const std::string& second, const std::string& cooCancel) override;
    int Bematech_FI_ExtenderDescripcionArticulo(const std::string& description) override;
    int Bematech_FI_VendeArticulo(const std::string& code, const std::string& description,
                                  const std::string& aliquota, const std::string& quantityKind,
                                  const std::string& quantity, int decimals, const std::string& unitPrice,
                                  const std::string& discountKind, const std::string& discount) override;
    int Bematech_FI_IniciaCierreCupon(const std::string& kind, const std::string& mode,
                                      const std::string& value) override;
    int Bematech_FI_EfectuaFormaPago(const std::string& formName, const std::string& amount) override;
    int Bematech_FI_FinalizarCierreCupon(const std::string& message) override;
    int Bematech_FI_AnulaCupon() override;
    int Bematech_FI_AccionaGaveta() override;
    int Bematech_FI_CopiaUltimaFactura() override;
    int Bematech_FI_AccionaGuillotinaMFD(int mode) override;
    int Bematech_FI_LecturaX() override;
    int Bematech_FI_ReduccionZ(const std::string& date, const std::string& time) override;

private:
    // Counts the call, applies the injected faults, runs body and logs the call with the
    // arguments that describeArguments gives after body ran (so outputs show filled).
    int call(std::string_view name, const std::function<int()>& body,
             const std::function<std::string()>& describeArguments);

    // Holds the folder and reads the state as saved (another program may have moved it);
    // a result other than Ok is the call's own.
    int takeFolder(std::string& failure);
    void reloadState();
    int readCounter(std::string_view name, const int& lastNumber, std::string& buffer);
    int openDocument(bematech::DocumentKind kind, const std::function<int(bematech::DocumentHeader&)>& parseHeader);
    bool sellingItems() const { return document_ && !document_->closing(); }
    bool closingDocument() const { return document_ && document_->closing(); }

    void printOnTape(const bematech::TapeLines& lines);
    void printInDocument(const bematech::TapeLines& lines);
    // Prints `lines`, runs `alongside`, then saves `state` with the tape's new length. Should
    // any of it fail, the tape is cut back: it never shows what the state does not hold.
    void printAndSave(const bematech::TapeLines& lines, const bematech::PrinterState& state,
                      const std::function<void()>& alongside = {});
    void saveState(const bematech::PrinterState& state);
    std::uintmax_t tapeBytes() const;
    void cutTapeTo(std::uintmax_t bytes) const;
    void resetDocument();

    std::chrono::system_clock::time_point now() const;
    std::string formattedNow(const char* format) const;
    bematech::PrintoutStamp stamp() const;
    std::filesystem::path fileInFolder(std::string_view name) const { return settings_.folder / name; }

    VirtualBematechSettings settings_;
    PrinterFolderLock folderLock_;
    bematech::TaxRates rates_;
    bematech::PrinterState state_;
    std::optional<bematech::FiscalDocument> document_;
    bematech::TapeLines documentTape_;  // the open document as printed so far, for the copy
    std::string pendingExtendedDescription_;
    int callCount_ = 0;
    bool lastCommandRefused_ = false;
};

}  // namespace fiscal
