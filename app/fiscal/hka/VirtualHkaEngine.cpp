/*
 * Runs parsed commands against the printer's state: each is applied to a Work holding the state,
 * the lines buffered before a document opens, the text to print and one time stamp. Only when
 * apply accepts it does commit append the text to the journal file, record the journal's length in
 * the state and save the state. On reload, tape bytes past the recorded length are cut.
 */
#include "VirtualHkaEngine.h"

#include "AtomicFile.h"
#include "text_encoding.h"
#include "HkaCodes.h"
#include "HkaStatusAnswers.h"

#include <system_error>
#include <utility>

namespace fiscal::hka {
namespace {

Refusal invalidCommand(std::string reason) { return {error::InvalidCommand, std::move(reason)}; }

// References into the state, so incrementing through them updates that kind's counters directly.
struct Numbering {
    std::int64_t& last;
    std::int64_t& count;
};

Numbering numberingOf(VirtualHkaState& state, DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::CreditNote: return {state.lastCreditNote, state.creditNoteCount};
    case DocumentKind::DebitNote: return {state.lastDebitNote, state.debitNoteCount};
    case DocumentKind::Invoice: break;
    }
    // Any kind other than credit and debit notes uses the invoice counters.
    return {state.lastInvoice, state.invoiceCount};
}

std::int64_t takeNonFiscalNumber(VirtualHkaState& state)
{
    // Each non-fiscal document raises both the day's count and the running last number.
    ++state.nonFiscalCount;
    return ++state.lastNonFiscal;
}

void startNewDay(VirtualHkaState& state)
{
    // Only the day's totals and counts reset; the last numbers keep running across days.
    state.salesTotalCents = 0;
    state.invoiceCount = state.creditNoteCount = state.debitNoteCount = state.nonFiscalCount = 0;
}

}  // namespace

VirtualHkaEngine::VirtualHkaEngine(const VirtualHkaSettings& settings)
    : settings_(settings)
    , stateFile_(virtualHkaStateFile(settings.folder))
    , journalFile_(virtualHkaJournalFile(settings.folder))
    , state_(loadState(stateFile_))
{
}

void VirtualHkaEngine::reload()
{
    state_ = loadState(stateFile_);
    cutUncompletedTape();
}

// A kill or a power cut between printing a command's lines and saving the memory leaves
// lines on the tape of a command that never took effect; they go.
void VirtualHkaEngine::cutUncompletedTape() const
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(journalFile_, failure);
    // An unreadable size or a negative recorded length leaves the tape as it is.
    if (!failure && state_.journalBytes >= 0 && static_cast<std::int64_t>(size) > state_.journalBytes)
        std::filesystem::resize_file(journalFile_, static_cast<std::uintmax_t>(state_.journalBytes));
}

std::int64_t VirtualHkaEngine::tapeLength() const
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(journalFile_, failure);
    return failure ? 0 : static_cast<std::int64_t>(size);
}

std::optional<Refusal> VirtualHkaEngine::execute(const HkaCommand& command)
{
    // All changes go through work, and state_ and pendingLines_ are assigned from it only in
    // commit, so a refused command changes neither; the stamp is taken once so all of a command's
    // lines share one time.
    Work work{state_, pendingLines_, {}, stamp()};
    auto refusal = std::visit([&](const auto& c) { return apply(work, c); }, command);
    return refusal ? refusal : commit(work);
}

std::optional<Refusal> VirtualHkaEngine::commit(Work& work)
{
    try {
        if (!work.journal.empty()) {
            // The tape is written before the state, and the state records the tape's new length:
            // if saving the state then fails, the saved length still ends before these lines and
            // the next reload cuts them.
            appendToFile(journalFile_, windows1252ToUtf8(work.journal));
            work.state.journalBytes = tapeLength();
        }
    } catch (const std::system_error& failure) {
        // A failed tape write refuses the command before the state file is touched.
        return Refusal{error::FileOpen, failure.what()};
    }
    try {
        if (work.state != state_)
            saveState(stateFile_, work.state, countersDiffer(work.state, state_));
    } catch (const std::system_error& failure) {
        return Refusal{error::FiscalMemory, failure.what()};
    }
    // Adopted only after both files are written.
    state_ = std::move(work.state);
    pendingLines_ = std::move(work.pendingLines);
    return std::nullopt;
}

void VirtualHkaEngine::noteRefusal(std::string_view command, const Refusal& refusal)
{
    try {
        appendToFile(journalFile_, windows1252ToUtf8(journal::refusalLine(command, refusal)));
        // The note's length is saved at once so that cutUncompletedTape keeps it.
        state_.journalBytes = tapeLength();
        saveState(stateFile_, state_, false);
    } catch (const std::system_error&) {
        // The command is refused already; a note that cannot be written changes nothing.
    }
}

std::string VirtualHkaEngine::statusAnswer(int number) const
{
    // Any number other than 1 gets the S2 answer.
    if (number == 1)
        return statusAnswerS1(state_, {settings_.serial, settings_.ruc, settings_.dv}, stamp().time);
    return statusAnswerS2(state_, settings_.taxRates);
}

int VirtualHkaEngine::statusCode() const
{
    if (state_.document)
        return settings_.testMode ? status::TestFiscalDocument : status::FiscalDocument;
    return settings_.testMode ? status::TestIdle : status::FiscalIdle;
}

journal::Stamp VirtualHkaEngine::stamp() const
{
    // A configured clock replaces the system clock when set.
    auto now = settings_.clock ? settings_.clock() : std::chrono::system_clock::now();
    return {localPrinterTime(now), settings_.serial};
}

// ---- document commands ----------------------------------------------------

auto VirtualHkaEngine::apply(Work& work, const HeaderLine& line) const -> Verdict
{
    if (!work.state.document) {
        if (line.tag == 'R')  // a new header; lines left by an unfinished one are dropped
            work.pendingLines.clear();
        work.pendingLines.push_back(journal::headerLine(line));
        return std::nullopt;
    }
    // Once a document is open, only footer tags j1..j6 in the Subtotalled phase pass; after a
    // payment the phase is Paying and footers are refused too.
    bool footer = work.state.document->phase == DocumentPhase::Subtotalled && line.tag >= '1' && line.tag <= '6';
    if (!footer)
        return invalidCommand("encabezado solo antes del primer articulo; pie (j1..j6) solo tras el subtotal");
    work.journal += journal::footerLine(line);
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const Comment& comment) const -> Verdict
{
    // Comments pass in any phase: printed at once inside a document, buffered like header lines
    // before one.
    if (work.state.document)
        work.journal += journal::commentLine(comment);
    else
        work.pendingLines.push_back(journal::commentLine(comment));
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const ItemLine& item) const -> Verdict
{
    if (work.state.document) {
        if (work.state.document->phase != DocumentPhase::Items)
            return invalidCommand("no se aceptan articulos despues del subtotal");
        if (work.state.document->kind != item.kind)
            return Refusal{error::InvalidValue, "el articulo no corresponde al tipo de documento abierto"};
    } else {
        // The first item opens a document of its own kind and prints its title, then the buffered
        // header and comment lines.
        work.state.document.emplace().kind = item.kind;
        work.journal += journal::documentOpening(item.kind);
        for (const auto& line : work.pendingLines)
            work.journal += line;
        work.pendingLines.clear();
    }
    // The rate looked up by the prefix digit is only shown on the item line; tax itself is
    // computed per rate in totalsOf.
    auto cents = itemCents(item.price, item.quantity, settings_.priceDecimals);
    addItem(*work.state.document, item.rate, cents);
    work.journal += journal::itemLines(item, cents, settings_.taxRates[static_cast<std::size_t>(item.rate)],
                                       settings_.priceDecimals);
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const Discount& discount) const -> Verdict
{
    auto& document = work.state.document;
    // A second discount on the same item is refused, since discountLastItem clears the flag and
    // only a new item sets it again.
    if (!document || document->phase != DocumentPhase::Items || !document->lastItemDiscountable)
        return invalidCommand("el descuento debe seguir a un articulo sin descuento");
    auto cents = discountLastItem(*document, discount.hundredthsOfPercent);
    work.journal += journal::discountLine(discount.hundredthsOfPercent, cents);
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const Subtotal&) const -> Verdict
{
    auto& document = work.state.document;
    if (!document)
        return invalidCommand("subtotal sin documento abierto");
    // A repeated subtotal is accepted and prints the totals again without changing the phase.
    if (document->phase == DocumentPhase::Items)
        document->phase = DocumentPhase::Subtotalled;
    work.journal += journal::subtotalLines(totalsOf(*document, settings_.taxRates));
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const Payment& payment) const -> Verdict
{
    auto& document = work.state.document;
    if (!document)
        return invalidCommand("pago sin documento abierto");
    // A payment without an amount covers what is still to pay, and payments are accepted in any
    // phase; e.g. total 2900 and a payment of 3000 leave max(0, -100) = 0 to pay, so the document
    // closes with 100 as change.
    auto cents = payment.cents.value_or(stillToPay(*document, settings_.taxRates));
    document->paidCents += cents;
    ++document->payments;
    document->phase = DocumentPhase::Paying;
    work.journal += journal::paymentLine(payment.form, cents);
    if (stillToPay(*document, settings_.taxRates) == 0)
        closeDocument(work);
    return std::nullopt;
}

void VirtualHkaEngine::closeDocument(Work& work) const
{
    const auto& document = *work.state.document;
    auto total = totalsOf(document, settings_.taxRates).total();
    auto numbering = numberingOf(work.state, document.kind);
    ++numbering.count;
    ++numbering.last;
    // Credit notes take their own number but do not add to the sales total; change is what was
    // paid beyond the total.
    if (document.kind != DocumentKind::CreditNote)
        work.state.salesTotalCents += total;
    work.journal += journal::closingLines(document.kind, numbering.last, document.paidCents - total, work.stamp);
    work.state.document.reset();
}

auto VirtualHkaEngine::apply(Work& work, const CancelDocument&) const -> Verdict
{
    // Cancelling always succeeds; with no document open it only drops the buffered lines.
    if (work.state.document)
        work.journal += journal::cancellationLines(work.stamp);
    work.state.document.reset();
    work.pendingLines.clear();
    return std::nullopt;
}

// ---- copies and reports ---------------------------------------------------

auto VirtualHkaEngine::apply(Work& work, const Reprint& reprint) const -> Verdict
{
    if (work.state.document)
        return invalidCommand("no se imprimen copias con un documento abierto");
    // Only the range's ends are checked, against the numbers issued so far for that kind.
    if (reprint.first < 1 || reprint.last > numberingOf(work.state, reprint.kind).last)
        return Refusal{error::InvalidValue, "no hay documentos emitidos en ese rango"};
    auto number = takeNonFiscalNumber(work.state);
    work.journal += journal::reprintLines(reprint, number, work.stamp);
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work& work, const Report& report) const -> Verdict
{
    if (work.state.document)
        return invalidCommand("no se imprimen reportes con un documento abierto");
    std::int64_t number = 0;
    switch (report.kind) {
    case ReportKind::X:
        // An X report uses up a non-fiscal number but prints its own report counter; a Z report
        // takes no non-fiscal number.
        takeNonFiscalNumber(work.state);
        number = ++work.state.reportCounter;
        break;
    case ReportKind::Z:
        number = ++work.state.zCounter;
        break;
    case ReportKind::Other:
        number = takeNonFiscalNumber(work.state);
        break;
    }
    // Printed before startNewDay so a Z report shows the day's counters before they reset.
    work.journal += journal::reportLines(report, work.state, number, work.stamp);
    if (report.kind == ReportKind::Z)
        startNewDay(work.state);
    return std::nullopt;
}

auto VirtualHkaEngine::apply(Work&, const StatusRequest&) const -> Verdict
{
    // Status requests sent through SendCmd are always refused.
    return invalidCommand("el estado se lee con UploadStatusCmd");
}

}  // namespace fiscal::hka
