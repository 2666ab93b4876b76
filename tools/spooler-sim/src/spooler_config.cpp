/*
 * Reads config.dat, three lines of Windows-1252 text, into a SpoolerConfig. Trailing empty lines
 * are dropped, and then exactly three must remain. These are the port in angle brackets taken as
 * written, a bare request file name, and the debug switch. Any departure throws SetupError through
 * malformed.
 */
#include "spooler_config.h"

#include <optional>
#include <string_view>
#include <vector>

#include "spooler_errors.h"
#include "text_encoding.h"
#include "text_file.h"
#include "text_util.h"

namespace {

std::optional<std::string_view> insideBrackets(std::string_view line) {
  // "<>" gives an empty view, so an empty port is accepted, and the run heading then shows it as
  // "(ninguno)".
  if (line.size() < 2 || line.front() != '<' || line.back() != '>') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

[[noreturn]] void malformed(const std::string& detail) {
  throw SetupError(std::string(kConfigFileName) + " is malformed: " + detail);
}

// The name is joined to the request folder, so only a bare file name may come from the file.
bool isBareFileName(std::string_view name) {
  // Refuses ".", ".." and any name holding '/', '\' or ':', so "sub/in.txt" and "C:in.txt" fail.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

bool debugSwitch(std::string_view line) {
  const auto inside = insideBrackets(line);
  const std::string_view prefix = "DEBUG,";
  // The prefix is compared in upper case, so "<debug,s>" is accepted. S, Y and 1 mean on, N and 0
  // mean off, and anything else is refused.
  if (!inside || upperCase(inside->substr(0, prefix.size())) != prefix) {
    malformed("line 3 must read <DEBUG,S> or <DEBUG,N>");
  }
  const std::string value = upperCase(inside->substr(prefix.size()));
  if (value == "S" || value == "Y" || value == "1") return true;
  if (value == "N" || value == "0") return false;
  malformed("unknown debug switch '" + value + "' on line 3");
}

}  // namespace

SpoolerConfig readSpoolerConfig(const std::filesystem::path& file) {
  const auto bytes = readWholeFile(file);
  if (!bytes) throw SetupError("cannot read " + file.string());
  return parseSpoolerConfig(*bytes);
}

SpoolerConfig parseSpoolerConfig(std::string_view bytes) {
  std::vector<std::string> lines = splitLines(windows1252ToUtf8(bytes));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() != 3) malformed("expected 3 lines, found " + std::to_string(lines.size()));

  const auto port = insideBrackets(lines[0]);
  if (!port) malformed("line 1 must be the port in angle brackets");
  const auto requestFile = insideBrackets(lines[1]);
  if (!requestFile || !isBareFileName(*requestFile)) {
    malformed("line 2 must be a bare request file name in angle brackets");
  }
  return SpoolerConfig{std::string(*port), std::string(*requestFile), debugSwitch(lines[2])};
}
