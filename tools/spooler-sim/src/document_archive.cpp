/*
 * Maps a document kind and number to one file in the archive folder, and reads or writes that
 * file's whole text. For example, CreditNote number 42 becomes "1-00000042.txt".
 */
#include "document_archive.h"

#include "text_file.h"
#include "text_util.h"

std::filesystem::path DocumentArchive::fileOf(DocumentKind kind, std::uint32_t number) const {
  return folder_ / (std::to_string(static_cast<int>(kind)) + "-" + zeroPadded(number, 8) + ".txt");
}

std::optional<std::string> DocumentArchive::find(DocumentKind kind, std::uint32_t number) const {
  return readWholeFile(fileOf(kind, number));
}

void DocumentArchive::store(DocumentKind kind, std::uint32_t number, std::string_view text) const {
  std::filesystem::create_directories(folder_);
  writeFileAtomically(fileOf(kind, number), text);
}
