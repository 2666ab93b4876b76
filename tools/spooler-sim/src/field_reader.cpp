/*
 * Every accessor reads a field by position through text, which uses at. An index past the record's
 * fields therefore throws std::out_of_range, not RequestError. The checking accessors build their
 * message from the caller's `what` and the text found. They throw through refuse, which adds the
 * record's line number and FieldValue.
 */
#include "field_reader.h"

#include "spooler_errors.h"
#include "text_util.h"

const std::string& FieldReader::text(std::size_t index) const { return record_.fields.at(index); }

std::string FieldReader::nonBlank(std::size_t index, std::string_view what) const {
  if (isBlank(text(index))) refuse(std::string(what) + " is empty");
  return text(index);
}

void FieldReader::expect(std::size_t index, std::string_view expected,
                         std::string_view what) const {
  if (text(index) != expected) {
    refuse(std::string(what) + " must be '" + std::string(expected) + "', found '" + text(index) +
           "'");
  }
}

std::uint64_t FieldReader::digits(std::size_t index, std::size_t maxDigits,
                                  std::string_view what) const {
  const auto value = parseDigits(text(index), maxDigits);
  if (!value) {
    refuse(std::string(what) + " must be 1 to " + std::to_string(maxDigits) + " digits, found '" +
           text(index) + "'");
  }
  return *value;
}

// Adds a zero test on top of digits: a field that digits reads as 0 is refused here.
std::uint64_t FieldReader::positive(std::size_t index, std::size_t maxDigits,
                                    std::string_view what) const {
  const std::uint64_t value = digits(index, maxDigits, what);
  if (value == 0) refuse(std::string(what) + " must not be zero");
  return value;
}

// Only the exact texts "0", "1" and "2" name a kind. Anything else, such as "00" or " 1", is
// refused.
DocumentKind FieldReader::documentKind(std::size_t index) const {
  const std::string& kind = text(index);
  if (kind == "0") return DocumentKind::Invoice;
  if (kind == "1") return DocumentKind::CreditNote;
  if (kind == "2") return DocumentKind::DebitNote;
  refuse("document kind must be 0, 1 or 2, found '" + kind + "'");
}

void FieldReader::refuse(const std::string& message) const {
  throw RequestError(RefusalReason::FieldValue, record_.lineNumber, message);
}
