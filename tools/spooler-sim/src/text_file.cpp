/*
 * File helpers for the simulator: read a whole file into a string, split text into lines, replace
 * a file by writing a temporary copy and renaming it over the target, and append bytes. A read
 * failure gives nullopt. A write failure throws std::runtime_error naming the path.
 */
#include "text_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Binary mode keeps the CR bytes, so splitLines sees CR LF and strips the CR itself.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  // "A\r\nB\r\n" gives {"A","B"}, because the loop stops once the text is used up, so a final line
  // end adds no empty line. "A\n\nB" gives {"A","","B"}, and empty text gives no lines.
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Only one CR directly before the line end is dropped; a CR elsewhere in the line stays.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
  fs::path temporary = file;
  temporary += ".tmp";
  {
    // The stream closes at the end of this block, before the rename, so all bytes are written
    // under the temporary name first.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::error_code error;
  // The error_code overloads keep std::filesystem_error out, so callers only see runtime_error;
  // the temporary is removed so no .tmp file is left behind.
  fs::rename(temporary, file, error);
  if (error) {
    fs::remove(temporary, error);
    throw std::runtime_error("cannot replace " + file.string());
  }
}

void appendToFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush comes before the check so that a failed buffered write shows in the stream state.
  out.flush();
  if (!out) throw std::runtime_error("cannot append to " + file.string());
}
