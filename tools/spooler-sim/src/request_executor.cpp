/*
 * Carries out the built requests in order against the simulated printer's state, collecting answer
 * lines, journal text and printed documents. A RequestExecutor is the visitor that std::visit
 * applies to each Request. Its three call operators share one Execution result and change the
 * caller's SimulatorState in place. A refusal thrown midway therefore leaves the earlier changes
 * in that state. Documents and Z reports take the next number of their series. Reprints look first
 * among documents printed earlier in the same run, then in the archive.
 */
#include "request_executor.h"

#include <stdexcept>
#include <variant>

#include "answer_line.h"
#include "journal_text.h"
#include "spooler_errors.h"
#include "text_util.h"

namespace {

class RequestExecutor {
 public:
  RequestExecutor(SimulatorState& state, const SimulatorSwitches& switches,
                  const PrinterClock& clock, const DocumentArchive& archive)
      : state_(state), switches_(switches), clock_(clock), archive_(archive) {}

  void operator()(const SingleRecordRequest& request);
  void operator()(const ReprintRequest& request);
  void operator()(const FiscalDocument& document);

  // Public so that executeRequests can move it out after the last request.
  Execution result;

 private:
  void requireReadyPrinter() const;
  void answerDocumentRecords(const FiscalDocument& document);
  void printReport(bool isZ);
  std::uint32_t nextNumber(std::uint32_t last, const std::string& series) const;

  SimulatorState& state_;
  const SimulatorSwitches& switches_;
  const PrinterClock& clock_;
  const DocumentArchive& archive_;
};

std::string lowerTitle(DocumentKind kind) { return lowerCase(documentKindTitle(kind)); }

// Any nonzero STATUS refuses documents, reprints and both reports, while the three queries still
// answer and report the status.
void RequestExecutor::requireReadyPrinter() const {
  if (switches_.printerStatus != 0) {
    throw RequestError(RefusalReason::PrinterNotReady, 0,
                       "printer not ready, status " + std::to_string(switches_.printerStatus));
  }
}

// Numbers have 8 digits, so once a series reaches 99999999 it refuses with MemoryFull instead of
// wrapping. A last number of 41 gives 42.
std::uint32_t RequestExecutor::nextNumber(std::uint32_t last, const std::string& series) const {
  if (last >= kLastDocumentNumber) {
    throw RequestError(RefusalReason::MemoryFull, 0, "the " + series + " numbers are used up");
  }
  return last + 1;
}

void RequestExecutor::operator()(const SingleRecordRequest& request) {
  switch (request.tag) {
    case Tag::ObtenerEstadoImp:
      // After the status, what a fiscal printer's memory tells of the numbers it gave.
      result.answerLines.push_back(answerLine(
          request.tag, {std::to_string(switches_.printerStatus), state_.registrationNumber,
                        zeroPadded(state_.of(DocumentKind::Invoice).lastNumber, 8),
                        zeroPadded(state_.of(DocumentKind::CreditNote).lastNumber, 8),
                        zeroPadded(state_.of(DocumentKind::DebitNote).lastNumber, 8)}));
      result.journal += "Consulta de estado: " + std::to_string(switches_.printerStatus) + "\n";
      return;
    case Tag::ObtenerFechaHora:
      result.answerLines.push_back(
          answerLine(request.tag, {formatDdMmYyyy(clock_.date), clock_.timeHhMmSs()}));
      result.journal += "Consulta de fecha: " + formatForReading(clock_.date) + " " +
                        clock_.timeForReading() + "\n";
      return;
    case Tag::ObtenerSerial:
      result.answerLines.push_back(answerLine(request.tag, {state_.registrationNumber}));
      result.journal += "Consulta de registro: " + state_.registrationNumber + "\n";
      return;
    case Tag::ReporteX: return printReport(false);
    case Tag::ReporteZ: return printReport(true);
    default: throw std::logic_error("not a single-record request");
  }
}

// An X report only renders the series and changes nothing. A Z report takes its number, renders
// while the counters still hold the totals since the previous Z, then records the number and
// clears every series' count and total. lastNumber is kept. The answer pads the Z number to 4
// digits, so 7 becomes "0007".
void RequestExecutor::printReport(bool isZ) {
  requireReadyPrinter();
  if (!isZ) {
    result.journal += renderReport(state_, std::nullopt, clock_);
    result.answerLines.push_back(answerLine(Tag::ReporteX));
    return;
  }
  // nextNumber throws before anything is rendered or cleared, so a full Z series leaves the state
  // as it was.
  const std::uint32_t zNumber = nextNumber(state_.lastZNumber, "Z report");
  result.journal += renderReport(state_, zNumber, clock_);
  state_.lastZNumber = zNumber;
  for (auto& series : state_.series) {
    series.countSinceZ = 0;
    series.totalCentsSinceZ = 0;
  }
  result.answerLines.push_back(answerLine(Tag::ReporteZ, {zeroPadded(zNumber, 4)}));
}

// Documents printed in this run reach the archive only after the whole run succeeds, so they are
// searched first. The loop runs to the end, so the last match wins.
void RequestExecutor::operator()(const ReprintRequest& request) {
  requireReadyPrinter();
  std::optional<std::string> text;
  for (const PrintedDocument& printed : result.printedDocuments) {
    if (printed.kind == request.kind && printed.number == request.number) text = printed.text;
  }
  if (!text) text = archive_.find(request.kind, request.number);
  if (!text) {
    throw RequestError(RefusalReason::NotFound, 0,
                       "no " + lowerTitle(request.kind) + " " + zeroPadded(request.number, 8) +
                           " in the printer's memory");
  }
  // The copy goes to the journal under a COPIA line. The answer echoes the kind as its enum value
  // and the 8-digit number.
  result.journal += "COPIA\n" + *text;
  result.answerLines.push_back(answerLine(
      Tag::BusquedaReimpresion,
      {std::to_string(static_cast<int>(request.kind)), zeroPadded(request.number, 8)}));
}

// Adds one answer line for the opening record and one per document line, in document order. Any
// line that is not an item, text or payment is answered as the subtotal, carrying the document's
// subtotal in cents. The closing answer is added by the caller only when a number is given.
void RequestExecutor::answerDocumentRecords(const FiscalDocument& document) {
  result.answerLines.push_back(answerLine(Tag::AbrirCf));
  for (const DocumentLine& line : document.lines) {
    if (std::holds_alternative<ItemLine>(line)) {
      result.answerLines.push_back(answerLine(Tag::ItemCf));
    } else if (std::holds_alternative<TextLine>(line)) {
      result.answerLines.push_back(answerLine(Tag::TextoCf));
    } else if (std::holds_alternative<PaymentLine>(line)) {
      result.answerLines.push_back(answerLine(Tag::PagoCf));
    } else {
      result.answerLines.push_back(
          answerLine(Tag::SubtotalCf, {std::to_string(document.subtotalCents)}));
    }
  }
}

// With OMIT_CLOSE the document is rendered without a number, which prints it as cancelled. Nothing
// is counted or kept for reprint, and no closing answer is added.
void RequestExecutor::operator()(const FiscalDocument& document) {
  requireReadyPrinter();
  answerDocumentRecords(document);
  if (switches_.omitClose) {
    result.journal += renderDocument(document, state_.registrationNumber, std::nullopt, clock_);
    return;
  }
  auto& series = state_.of(document.header.kind);
  const std::uint32_t number = nextNumber(series.lastNumber, lowerTitle(document.header.kind));
  // The text is rendered before the series is updated, so a throw from renderDocument leaves the
  // number unused.
  const std::string text = renderDocument(document, state_.registrationNumber, number, clock_);
  series.lastNumber = number;
  series.countSinceZ += 1;
  series.totalCentsSinceZ += document.subtotalCents;
  result.journal += text;
  result.printedDocuments.push_back({document.header.kind, number, text});
  // The closing answer carries the registration number and the number padded to 8 digits, for
  // example "00000042".
  result.answerLines.push_back(
      answerLine(Tag::CerrarCf, {state_.registrationNumber, zeroPadded(number, 8)}));
}

}  // namespace

// Requests are visited in order. A RequestError from any of them propagates out and the partial
// result is dropped with the executor.
Execution executeRequests(const std::vector<Request>& requests, SimulatorState& state,
                          const SimulatorSwitches& switches, const PrinterClock& clock,
                          const DocumentArchive& archive) {
  RequestExecutor executor(state, switches, clock, archive);
  for (const Request& request : requests) std::visit(executor, request);
  return std::move(executor.result);
}
