#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "fiscal_document.h"
#include "request_record.h"

// A request that stands on one record: the three queries and the X and Z reports.
struct SingleRecordRequest {
  Tag tag = Tag::ObtenerEstadoImp;
};

struct ReprintRequest {
  DocumentKind kind = DocumentKind::Invoice;
  std::uint32_t number = 0;
};

using Request = std::variant<SingleRecordRequest, ReprintRequest, FiscalDocument>;

// Groups the records into requests: a document runs from its opening record to its closing
// record; every other record is a request of its own. Throws RequestError for a bad field,
// a record out of place or a file without records.
std::vector<Request> buildRequests(const std::vector<RequestRecord>& records);
