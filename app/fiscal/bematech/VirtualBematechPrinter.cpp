/*
 * Emulates the fiscal printer library's calls on files in a folder: a journal as the paper tape, a
 * state file as the fiscal memory, a copy of the last issued document and a call log. Every public
 * call goes through call. call applies configured failures, takes the folder lock and reloads the
 * state, then runs the body and logs the outcome. It releases the lock unless a document is open.
 * A document runs from openDocument through items, closing and payments to FinalizarCierreCupon,
 * which saves the new counters. printAndSave trims the tape whenever saving fails.
 */
#include "VirtualBematechPrinter.h"

#include "BematechArguments.h"
#include "CallArguments.h"
#include "FixedWidthNumbers.h"
#include "PrinterFiles.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace fiscal {

using namespace bematech;
using namespace BematechCode;

namespace {

// These are the answer bytes for an accepted and a refused last command, and the bits
// VerificaEstadoImpresora sets in its two status bytes.
constexpr int kAck = 6;
constexpr int kNak = 21;
constexpr int kPaperOutBit = 128;
constexpr int kCommandRefusedBit = 2;
constexpr int kDocumentOpenBit = 8;
constexpr int kLastCounterValue = 999999;  // the counters have 6 digits and start over after it

TaxRates validatedRates(const std::map<std::string, double>& percentages) {
    TaxRates rates;
    for (const auto& [aliquota, percent] : percentages) {
        if (aliquota.empty() || aliquota.size() > 2)
            throw std::invalid_argument("aliquota \"" + aliquota + "\" must have 1 or 2 characters");
        // The negated range test also rejects NaN, for which both comparisons are false.
        if (!(percent >= 0.0 && percent <= 100.0))
            throw std::invalid_argument("rate of aliquota \"" + aliquota + "\" must be between 0 and 100");
        // Rates are kept in hundredths of a percent: 12.5 becomes 1250.
        rates[aliquota] = std::llround(percent * 100.0);
    }
    return rates;
}

void validateSettings(const VirtualBematechSettings& settings) {
    if (settings.folder.empty()) throw std::invalid_argument("the virtual Bematech printer needs a folder");
    if (settings.serial.empty() || settings.serial.size() > kBematechSerialWidth)
        throw std::invalid_argument("serial \"" + settings.serial + "\" must have 1 to 15 characters");
}

PrinterState loadState(const std::filesystem::path& file) {
    const auto text = readWholeFile(file);
    if (!text) {
        PrinterState fresh;
        fresh.tapeBytes = 0;  // a printer that never saved its state has issued nothing
        return fresh;
    }
    try {
        return parseState(*text);
    } catch (const std::runtime_error& error) {
        // A parse error is rethrown with the state file's path in front.
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

// Counts from 1 and wraps after the last 6-digit value: 41 gives 42, 999999 gives 1, and 0 (a
// fresh printer) gives 1.
int nextNumber(int last) { return last % kLastCounterValue + 1; }

void addToTotals(SalesTotals& totals, const DocumentTotals& document) {
    ++totals.documents;
    totals.totalCents += document.totalCents;
    for (const AliquotaTotal& group : document.byAliquota) {
        totals.baseCents[group.aliquota] += group.baseCents;
        totals.taxCents[group.aliquota] += group.taxCents;
    }
}

// Works on a copy, so nothing changes until the caller saves it; only invoices add to the grand
// total.
PrinterState stateAfterFinishing(PrinterState state, const FiscalDocument& document) {
    const DocumentTotals totals = document.totals();
    if (document.kind() == DocumentKind::Invoice) {
        state.lastInvoice = document.number();
        state.grandTotalCents += totals.totalCents;
        addToTotals(state.invoicesToday, totals);
    } else {
        state.lastCreditNote = document.number();
        addToTotals(state.creditNotesToday, totals);
    }
    return state;
}

}  // namespace

// The aliquota rates are validated in the initializer list, before validateSettings runs in the
// body, so a bad rate is reported ahead of a bad folder or serial.
VirtualBematechPrinter::VirtualBematechPrinter(VirtualBematechSettings settings)
    : settings_(std::move(settings)),
      folderLock_(settings_.folder / kLockFile),
      rates_(validatedRates(settings_.aliquotaRates)) {
    validateSettings(settings_);
    std::filesystem::create_directories(settings_.folder);
    // This first load takes no lock, so the state is known even while another program holds the
    // folder.
    state_ = loadState(fileInFolder(kStateFile));
    // Another program printing now has its document on the tape past the saved length.
    if (folderLock_.acquire(std::chrono::milliseconds(0))) {
        // With the folder free, the reload also trims tape lines left by a kill before their state
        // was saved. With the folder busy, the first call does the reload instead.
        reloadState();
        folderLock_.release();
    }
}

void VirtualBematechPrinter::reloadState() {
    state_ = loadState(fileInFolder(kStateFile));
    // A kill between printing and saving the state left lines the fiscal memory never took
    // in (a document that was never issued): the paper of a real printer would show it cut
    // short, the numbers say it does not exist.
    if (state_.tapeBytes >= 0 && tapeBytes() > static_cast<std::uintmax_t>(state_.tapeBytes))
        cutTapeTo(static_cast<std::uintmax_t>(state_.tapeBytes));
}

int VirtualBematechPrinter::takeFolder(std::string& failure) {
    // While a document is open, the lock is still held from earlier calls and the state in memory
    // is used without reloading.
    if (folderLock_.held()) return Ok;
    try {
        // Waits up to settings_.busyWait for the lock.
        if (!folderLock_.acquire(settings_.busyWait)) return PortOpenError;  // another program holds the printer
        reloadState();
        return Ok;
    } catch (const std::exception& error) {
        // The lock is given back before the error is reported, and the error text goes to the call
        // log through failure.
        folderLock_.release();
        failure = std::string(" (") + error.what() + ")";
        return StatusFileError;
    }
}

int VirtualBematechPrinter::call(std::string_view name, const std::function<int()>& body,
                                 const std::function<std::string()>& describeArguments) {
    // Calls are numbered from 1 for each object, and failAtCall is matched against that number.
    const int number = ++callCount_;
    std::string failure;
    int code;
    // A missing answer outranks the injected failure. Both skip the lock and the body, so nothing
    // is printed or saved.
    if (settings_.noAnswer) {
        code = settings_.noAnswerCode;
    } else if (number == settings_.failAtCall) {
        code = settings_.failCode;
    } else if (code = takeFolder(failure); code == Ok) {
        try {
            code = body();
        } catch (const std::exception& error) {
            // An exception from the body, such as a failed file write, becomes StatusFileError,
            // and its message is added to the log line.
            code = StatusFileError;
            failure = std::string(" (") + error.what() + ")";
        }
    }
    // This is set after the body, so VerificaEstadoImpresora reports on the call before it. Any
    // non-Ok code counts as refused, including an injected one.
    lastCommandRefused_ = code != Ok;
    try {
        // describeArguments runs after the body, so output parameters are logged with the values
        // the call returned.
        appendToFile(callLogPath(), "#" + std::to_string(number) + " " + formattedNow("%Y-%m-%d %H:%M:%S") + " " +
                                        std::string(name) + "(" + describeArguments() + ") = " +
                                        std::to_string(code) + failure + "\n");
    } catch (const std::exception&) {
        // The call log is a diagnostic aid; the call's own outcome stands without it.
    }
    // An open document keeps the folder: another program's calls would land in it, or
    // close the day under it.
    if (!document_) folderLock_.release();
    return code;
}

std::chrono::system_clock::time_point VirtualBematechPrinter::now() const {
    // An injected clock, when set, drives every date and time the printer prints or reports.
    return settings_.clock ? settings_.clock() : std::chrono::system_clock::now();
}

std::string VirtualBematechPrinter::formattedNow(const char* format) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // strftime returns 0 when the text does not fit in 32 bytes, which gives an empty string.
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

PrintoutStamp VirtualBematechPrinter::stamp() const {
    return {settings_.serial, formattedNow("%d/%m/%Y %H:%M:%S")};
}

void VirtualBematechPrinter::printOnTape(const TapeLines& lines) {
    appendToFile(journalPath(), tapeText(lines));
}

void VirtualBematechPrinter::printInDocument(const TapeLines& lines) {
    printOnTape(lines);
    // documentTape_ collects the open document's lines so the finished document can be written
    // whole to the last-document file.
    documentTape_.insert(documentTape_.end(), lines.begin(), lines.end());
}

void VirtualBematechPrinter::printAndSave(const TapeLines& lines, const PrinterState& state,
                                          const std::function<void()>& alongside) {
    // The journal length before printing is the point to cut back to if anything later fails. The
    // rethrown exception reaches call as StatusFileError.
    const std::uintmax_t before = tapeBytes();
    try {
        printOnTape(lines);
        // alongside runs after printing and before saving, so any file it writes is in place
        // before the state counts the document as issued.
        if (alongside) alongside();
        saveState(state);
    } catch (...) {
        cutTapeTo(before);
        throw;
    }
}

void VirtualBematechPrinter::saveState(const PrinterState& state) {
    PrinterState saved = state;
    // The saved length includes the lines just printed, so a later reload keeps them. That is why
    // printouts that change no counter still save the state.
    saved.tapeBytes = static_cast<long long>(tapeBytes());
    writeFileAtomically(fileInFolder(kStateFile), serializeState(saved));
    // state_ changes only after the write succeeds, so a failed save leaves the state in memory as
    // it was.
    state_ = saved;
}

std::uintmax_t VirtualBematechPrinter::tapeBytes() const {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(journalPath(), error);
    // A missing or unreadable journal counts as 0 bytes.
    return error ? 0 : bytes;
}

void VirtualBematechPrinter::cutTapeTo(std::uintmax_t bytes) const {
    std::error_code error;
    // Does nothing when the journal is missing; resize errors are ignored.
    if (std::filesystem::exists(journalPath(), error)) std::filesystem::resize_file(journalPath(), bytes, error);
}

void VirtualBematechPrinter::resetDocument() {
    document_.reset();
    documentTape_.clear();
    pendingExtendedDescription_.clear();
}

int VirtualBematechPrinter::Bematech_FI_VerificaEstadoImpresora(int& ack, int& st1, int& st2) {
    return call(
        "Bematech_FI_VerificaEstadoImpresora",
        [&] {
            // lastCommandRefused_ still holds the previous call's outcome here.
            ack = lastCommandRefused_ ? kNak : kAck;
            st1 = (settings_.paperOut ? kPaperOutBit : 0) | (lastCommandRefused_ ? kCommandRefusedBit : 0);
            st2 = document_ ? kDocumentOpenBit : 0;
            return Ok;
        },
        [&] { return describeCall(ack, st1, st2); });
}

int VirtualBematechPrinter::Bematech_FI_AbrePuertaSerial() {
    return call("Bematech_FI_AbrePuertaSerial", [] { return Ok; }, [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_CierraPuertaSerial() {
    return call("Bematech_FI_CierraPuertaSerial", [] { return Ok; }, [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_FechaHoraImpresora(std::string& date, std::string& time) {
    return call(
        "Bematech_FI_FechaHoraImpresora",
        [&] {
            date = formattedNow("%d%m%y");
            time = formattedNow("%H%M%S");
            return Ok;
        },
        [&] { return describeCall(date, time); });
}

int VirtualBematechPrinter::Bematech_FI_NumeroSerie(std::string& buffer) {
    return call(
        "Bematech_FI_NumeroSerie",
        [&] {
            buffer = settings_.serial;
            // Only pads, because validateSettings already rejected serials longer than
            // kBematechSerialWidth.
            buffer.resize(kBematechSerialWidth, ' ');
            return Ok;
        },
        [&] { return describeCall(buffer); });
}

// lastNumber refers into state_, so it is read after call's takeFolder has reloaded the state
// file.
int VirtualBematechPrinter::readCounter(std::string_view name, const int& lastNumber, std::string& buffer) {
    return call(
        name,
        [&] {
            // The counter is zero-padded to kBematechCounterWidth digits.
            buffer = zeroPadded(lastNumber, kBematechCounterWidth);
            return Ok;
        },
        [&] { return describeCall(buffer); });
}

int VirtualBematechPrinter::Bematech_FI_ContadorCuponFiscalMFD(std::string& buffer) {
    return readCounter("Bematech_FI_ContadorCuponFiscalMFD", state_.lastInvoice, buffer);
}

int VirtualBematechPrinter::Bematech_FI_ContadorNotaDeCreditoMFD(std::string& buffer) {
    return readCounter("Bematech_FI_ContadorNotaDeCreditoMFD", state_.lastCreditNote, buffer);
}

int VirtualBematechPrinter::openDocument(DocumentKind kind,
                                         const std::function<int(DocumentHeader&)>& parseHeader) {
    // Refused while a document is open or the paper is out.
    if (document_ || settings_.paperOut) return ExecutionError;
    DocumentHeader header;
    // The header arguments are checked before a number is taken, so a rejected header prints
    // nothing.
    if (const int code = parseHeader(header); code != Ok) return code;
    // The number is not stored here. Only FinalizarCierreCupon saves it, and a cancelled document
    // leaves the counter unchanged, so the next document gets the same number.
    const int number = nextNumber(kind == DocumentKind::Invoice ? state_.lastInvoice : state_.lastCreditNote);
    FiscalDocument document(kind, number, std::move(header), rates_);
    printInDocument(documentHeaderLines(document, stamp()));
    // document_ is set only after its header is printed, so a failed print leaves no document
    // open. Once it is set, call keeps the folder lock.
    document_ = std::move(document);
    return Ok;
}

int VirtualBematechPrinter::Bematech_FI_AbreComprobanteDeVentaEx(const std::string& ruc, const std::string& name,
                                                                 const std::string& address) {
    return call(
        "Bematech_FI_AbreComprobanteDeVentaEx",
        [&] {
            return openDocument(DocumentKind::Invoice,
                                [&](DocumentHeader& header) { return parseInvoiceHeader(ruc, name, address, header); });
        },
        [&] { return describeCall(ruc, name, address); });
}

int VirtualBematechPrinter::Bematech_FI_AbreNotaDeCredito(const std::string& name, const std::string& referenceNumber,
                                                          const std::string& ruc, const std::string& day,
                                                          const std::string& month, const std::string& year,
                                                          const std::string& hour, const std::string& minute,
                                                          const std::string& second, const std::string& cooCancel) {
    return call(
        "Bematech_FI_AbreNotaDeCredito",
        [&] {
            return openDocument(DocumentKind::CreditNote, [&](DocumentHeader& header) {
                return parseCreditNoteHeader(name, referenceNumber, ruc, day, month, year, hour, minute, second,
                                             cooCancel, header);
            });
        },
        [&] { return describeCall(name, referenceNumber, ruc, day, month, year, hour, minute, second, cooCancel); });
}

int VirtualBematechPrinter::Bematech_FI_ExtenderDescripcionArticulo(const std::string& description) {
    return call(
        "Bematech_FI_ExtenderDescripcionArticulo",
        [&] {
            if (!sellingItems()) return ExecutionError;
            if (description.size() > kExtendedDescriptionWidth) return InvalidParameter;
            // A later description replaces an earlier one, and the next accepted VendeArticulo
            // consumes it.
            pendingExtendedDescription_ = description;
            return Ok;
        },
        [&] { return describeCall(description); });
}

int VirtualBematechPrinter::Bematech_FI_VendeArticulo(const std::string& code, const std::string& description,
                                                      const std::string& aliquota, const std::string& quantityKind,
                                                      const std::string& quantity, int decimals,
                                                      const std::string& unitPrice, const std::string& discountKind,
                                                      const std::string& discount) {
    return call(
        "Bematech_FI_VendeArticulo",
        [&] {
            if (!sellingItems() || settings_.paperOut) return ExecutionError;
            SaleItem item;
            const SaleItemArguments arguments{code,     description, aliquota,     quantityKind, quantity,
                                              decimals, unitPrice,   discountKind, discount};
            // A rejected item returns before the clear, so the pending extended description stays
            // for the next attempt.
            if (const int result = parseSaleItem(arguments, rates_, item); result != Ok) return result;
            item.extendedDescription = pendingExtendedDescription_;
            // The item is added only after its lines are printed, so a failed print leaves the
            // document as it was.
            printInDocument(itemLines(item));
            document_->addItem(std::move(item));
            pendingExtendedDescription_.clear();
            return Ok;
        },
        [&] {
            return describeCall(code, description, aliquota, quantityKind, quantity, decimals, unitPrice,
                                discountKind, discount);
        });
}

int VirtualBematechPrinter::Bematech_FI_IniciaCierreCupon(const std::string& kind, const std::string& mode,
                                                          const std::string& value) {
    return call(
        "Bematech_FI_IniciaCierreCupon",
        [&] {
            // Closing needs at least one item.
            if (!sellingItems() || document_->items().empty() || settings_.paperOut) return ExecutionError;
            long long adjustment = 0;
            // The adjustment is parsed against the subtotal of the items before any adjustment.
            const int result =
                parseClosingAdjustment(kind, mode, value, document_->totals().subtotalCents, adjustment);
            if (result != Ok) return result;
            // The closing is applied to a copy and committed only after its totals print, so a
            // failed print leaves the document as it was.
            FiscalDocument closing = *document_;
            closing.startClosing(adjustment);
            printInDocument(closingLines(closing.totals()));
            document_ = std::move(closing);
            return Ok;
        },
        [&] { return describeCall(kind, mode, value); });
}

int VirtualBematechPrinter::Bematech_FI_EfectuaFormaPago(const std::string& formName, const std::string& amount) {
    return call(
        "Bematech_FI_EfectuaFormaPago",
        [&] {
            if (!closingDocument() || settings_.paperOut) return ExecutionError;
            Payment payment;
            if (const int result = parsePayment(formName, amount, payment); result != Ok) return result;
            printInDocument(paymentLines(payment));
            document_->addPayment(std::move(payment));
            return Ok;
        },
        [&] { return describeCall(formName, amount); });
}

int VirtualBematechPrinter::Bematech_FI_FinalizarCierreCupon(const std::string& message) {
    return call(
        "Bematech_FI_FinalizarCierreCupon",
        [&] {
            if (!closingDocument() || !document_->paymentsCoverTotal() || settings_.paperOut) return ExecutionError;
            if (message.size() > kClosingMessageWidth) return InvalidParameter;
            // The state file is the fiscal memory: once it holds the number the document is
            // issued, so it is written last and a failure before it leaves the document open.
            const TapeLines footer = footerLines(document_->paidCents() - document_->totals().totalCents, message);
            // The last-document file gets the whole document: the lines printed so far plus the
            // footer.
            TapeLines wholeDocument = documentTape_;
            wholeDocument.insert(wholeDocument.end(), footer.begin(), footer.end());
            printAndSave(footer, stateAfterFinishing(state_, *document_), [&] {
                writeFileAtomically(fileInFolder(kLastDocumentFile), tapeText(wholeDocument));
            });
            // Reached only when printAndSave succeeded. On a failure the footer is cut from the
            // tape and the document stays open for another attempt.
            resetDocument();
            return Ok;
        },
        [&] { return describeCall(message); });
}

int VirtualBematechPrinter::Bematech_FI_AnulaCupon() {
    return call(
        "Bematech_FI_AnulaCupon",
        [&] {
            // Without an open document there is nothing to cancel, and the call still succeeds.
            if (!document_) return Ok;
            PrinterState cancelled = state_;
            // Only cancelledToday changes; the invoice and credit note counters stay as they were.
            ++cancelled.cancelledToday;
            printAndSave(cancellationLines(*document_, stamp()), cancelled);
            resetDocument();
            return Ok;
        },
        [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_AccionaGaveta() {
    return call("Bematech_FI_AccionaGaveta", [] { return Ok; }, [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_CopiaUltimaFactura() {
    return call(
        "Bematech_FI_CopiaUltimaFactura",
        [&] {
            if (document_ || settings_.paperOut) return ExecutionError;
            const auto lastDocument = readWholeFile(fileInFolder(kLastDocumentFile));
            // The file is missing until a document has been finished in this folder.
            if (!lastDocument) return NothingToPrint;
            TapeLines copy = copyHeaderLines(stamp());
            const TapeLines original = tapeLinesOf(*lastDocument);
            copy.insert(copy.end(), original.begin(), original.end());
            // The state is unchanged but saved, so the copy's bytes become part of the recorded
            // tape length.
            printAndSave(copy, state_);
            return Ok;
        },
        [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_AccionaGuillotinaMFD(int mode) {
    return call(
        "Bematech_FI_AccionaGuillotinaMFD",
        [&] {
            if (document_ || settings_.paperOut) return ExecutionError;
            // The mode must be 0 or 1; both print the same cut line.
            if (mode != 0 && mode != 1) return InvalidParameter;
            printAndSave(paperCutLines(), state_);
            return Ok;
        },
        [&] { return describeCall(mode); });
}

int VirtualBematechPrinter::Bematech_FI_LecturaX() {
    return call(
        "Bematech_FI_LecturaX",
        [&] {
            if (document_ || settings_.paperOut) return ExecutionError;
            // The state is saved unchanged, as for the copy, to record the report's bytes on the
            // tape.
            printAndSave(reportLines("LECTURA X", state_, stamp()), state_);
            return Ok;
        },
        [] { return std::string(); });
}

int VirtualBematechPrinter::Bematech_FI_ReduccionZ(const std::string& date, const std::string& time) {
    return call(
        "Bematech_FI_ReduccionZ",
        [&] {
            if (document_ || settings_.paperOut) return ExecutionError;
            // The date and time are only validated; the report uses the printer's own clock.
            if (!isOptionalReportDate(date) || !isOptionalReportTime(time)) return InvalidParameter;
            // Starting from the defaults zeroes the day's totals and cancellations. The document
            // counters and the grand total carry over, and saveState fills in tapeBytes.
            PrinterState nextDay;
            nextDay.lastInvoice = state_.lastInvoice;
            nextDay.lastCreditNote = state_.lastCreditNote;
            nextDay.grandTotalCents = state_.grandTotalCents;
            nextDay.lastZReport = state_.lastZReport + 1;
            // The report prints the day being closed from state_ and is titled with the new report
            // number: lastZReport 6 gives "REDUCCION Z 0007".
            printAndSave(reportLines("REDUCCION Z " + zeroPadded(nextDay.lastZReport, 4), state_, stamp()), nextDay);
            return Ok;
        },
        [&] { return describeCall(date, time); });
}

}  // namespace fiscal
