/*
 * Lists the directory answer as text: always kDirectoryEntries lines, each holding the first 11
 * bytes of entry k (at k * kDirectoryEntrySize), padded with zero bytes and ended by a line feed.
 */
#include <algorithm>

#include "records.h"

namespace istmora::records {
namespace {

constexpr std::size_t kEntryNameSize = 11;

}  // namespace

Bytes fileListText(std::span<const std::uint8_t> directory) {
  Bytes list;
  for (std::size_t k = 0; k < kDirectoryEntries; ++k) {
    // Both the start and the length are clamped, so any entry past the end of a short directory
    // becomes 11 zero bytes rather than an out-of-range subspan.
    const std::size_t at = std::min(k * kDirectoryEntrySize, directory.size());
    const auto name = directory.subspan(at, std::min(kEntryNameSize, directory.size() - at));
    list.insert(list.end(), name.begin(), name.end());
    list.resize(list.size() + kEntryNameSize - name.size(), 0);
    list.push_back('\n');
  }
  return list;
}

}  // namespace istmora::records
