#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal_document.h"
#include "request_record.h"

// Reads and checks the fields of one record; every check that fails throws RequestError
// (FieldValue) naming the line and what is wrong.
class FieldReader {
 public:
  explicit FieldReader(const RequestRecord& record) : record_(record) {}

  const std::string& text(std::size_t index) const;
  std::string nonBlank(std::size_t index, std::string_view what) const;
  void expect(std::size_t index, std::string_view expected, std::string_view what) const;
  std::uint64_t digits(std::size_t index, std::size_t maxDigits, std::string_view what) const;
  std::uint64_t positive(std::size_t index, std::size_t maxDigits, std::string_view what) const;
  DocumentKind documentKind(std::size_t index) const;

  [[noreturn]] void refuse(const std::string& message) const;

 private:
  const RequestRecord& record_;
};
