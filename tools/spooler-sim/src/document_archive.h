#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fiscal_document.h"

inline constexpr const char* kArchiveFolderName = "spooler-sim-docs";

// The printed text of every document, one file each ("<kind>-<number>.txt"), so that a reprint
// request can print the same document again.
class DocumentArchive {
 public:
  explicit DocumentArchive(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::optional<std::string> find(DocumentKind kind, std::uint32_t number) const;
  void store(DocumentKind kind, std::uint32_t number, std::string_view text) const;

 private:
  std::filesystem::path fileOf(DocumentKind kind, std::uint32_t number) const;

  std::filesystem::path folder_;
};
