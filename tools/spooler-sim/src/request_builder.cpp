/*
 * Groups parsed records into requests in one pass, with at most one document open at a time. While
 * a document is open, every record goes to its DocumentBuilder until the closing record finishes
 * it. Otherwise a record either opens a document, becomes a reprint request, or stands alone as a
 * query or report. A stray record of any other tag outside a document refuses the whole file.
 */
#include "request_builder.h"

#include <optional>
#include <string>

#include "document_builder.h"
#include "field_reader.h"
#include "spooler_errors.h"

namespace {

// Field 0 must read "1" and field 1 gives the kind. Field 2 must have exactly 8 characters before
// positive reads it with a limit of 8, so "00000042" is accepted and "42" is refused.
ReprintRequest readReprint(const RequestRecord& record) {
  const FieldReader fields(record);
  fields.expect(0, "1", "first reprint field");
  ReprintRequest reprint;
  reprint.kind = fields.documentKind(1);
  if (fields.text(2).size() != 8) fields.refuse("document number must have 8 digits");
  reprint.number = static_cast<std::uint32_t>(fields.positive(2, 8, "document number"));
  return reprint;
}

}  // namespace

std::vector<Request> buildRequests(const std::vector<RequestRecord>& records) {
  std::vector<Request> requests;
  std::optional<DocumentBuilder> openDocument;
  for (const RequestRecord& record : records) {
    if (openDocument) {
      if (record.tag == Tag::CerrarCf) {
        requests.emplace_back(openDocument->finish(record));
        openDocument.reset();
      } else {
        openDocument->add(record);
      }
      continue;
    }
    switch (record.tag) {
      case Tag::AbrirCf: openDocument.emplace(record); break;
      case Tag::BusquedaReimpresion: requests.emplace_back(readReprint(record)); break;
      case Tag::ObtenerEstadoImp:
      case Tag::ObtenerFechaHora:
      case Tag::ObtenerSerial:
      case Tag::ReporteX:
      case Tag::ReporteZ: requests.emplace_back(SingleRecordRequest{record.tag}); break;
      default:
        throw RequestError(RefusalReason::RecordOrder, record.lineNumber,
                           std::string(tagName(record.tag)) + " outside a document");
    }
  }
  // records is not empty here, because the open document was started from one of its records.
  if (openDocument) {
    throw RequestError(RefusalReason::RecordOrder, records.back().lineNumber,
                       "the document has no closing record");
  }
  // A file of only blank lines ends here too, since the parser skips blank lines. Line number 0
  // makes the refusal name the request as a whole.
  if (requests.empty()) {
    throw RequestError(RefusalReason::NoRequest, 0, "the request file holds no record");
  }
  return requests;
}
