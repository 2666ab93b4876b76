/*
 * Loads and saves the simulated printer's fiscal memory as key=value text lines. One table from
 * stateFields pairs each key with a writer and a reader. Saving writes every key, while loading
 * accepts only those keys and leaves absent ones at their defaults. The per-series keys are built
 * from kSeriesKeys, one group of three per series.
 */
#include "simulator_state.h"

#include <functional>
#include <map>
#include <string_view>

#include "spooler_errors.h"
#include "text_file.h"
#include "text_util.h"

namespace {

// Entry i names series[i], the series that SimulatorState::of returns for the kind whose value is
// i.
constexpr std::array<std::string_view, kDocumentKindCount> kSeriesKeys = {
    "invoice", "credit_note", "debit_note"};

// One entry per key of the file: how to write it and how to read it back.
struct StateField {
  std::function<std::string(const SimulatorState&)> write;
  std::function<bool(SimulatorState&, std::string_view)> read;  // false: bad value
};

// On a rejected value the target is left unchanged and false is returned. The digit limits keep
// values in range: 8 digits stay below 4294967295, and 18 digits fit in int64_t.
template <typename Number>
bool readNumber(Number& target, std::string_view text, std::size_t maxDigits) {
  const auto value = parseDigits(text, maxDigits);
  if (!value) return false;
  target = static_cast<Number>(*value);
  return true;
}

std::map<std::string, StateField> stateFields() {
  std::map<std::string, StateField> fields;
  fields["registration_number"] = {
      [](const SimulatorState& s) { return s.registrationNumber; },
      [](SimulatorState& s, std::string_view v) {
        // The value is stored before it is checked, but a false return makes loadState throw. A
        // blank value, or one holding a comma or angle bracket (the request record delimiters), is
        // rejected.
        s.registrationNumber = std::string(v);
        return !isBlank(v) && v.find_first_of(",<>") == std::string_view::npos;
      }};
  fields["z_report.last_number"] = {
      [](const SimulatorState& s) { return std::to_string(s.lastZNumber); },
      [](SimulatorState& s, std::string_view v) { return readNumber(s.lastZNumber, v, 8); }};
  for (std::size_t i = 0; i < kSeriesKeys.size(); ++i) {
    const std::string prefix = std::string(kSeriesKeys[i]) + ".";
    fields[prefix + "last_number"] = {
        [i](const SimulatorState& s) { return std::to_string(s.series[i].lastNumber); },
        [i](SimulatorState& s, std::string_view v) {
          return readNumber(s.series[i].lastNumber, v, 8);
        }};
    fields[prefix + "count_since_z"] = {
        [i](const SimulatorState& s) { return std::to_string(s.series[i].countSinceZ); },
        [i](SimulatorState& s, std::string_view v) {
          return readNumber(s.series[i].countSinceZ, v, 8);
        }};
    fields[prefix + "total_cents_since_z"] = {
        [i](const SimulatorState& s) { return std::to_string(s.series[i].totalCentsSinceZ); },
        [i](SimulatorState& s, std::string_view v) {
          return readNumber(s.series[i].totalCentsSinceZ, v, 18);
        }};
  }
  return fields;
}

}  // namespace

// A file that cannot be read gives a new printer's defaults. If a key appears twice, the later
// line wins.
SimulatorState loadState(const std::filesystem::path& file) {
  SimulatorState state;
  const auto bytes = readWholeFile(file);
  if (!bytes) return state;

  const auto fields = stateFields();
  int lineNumber = 0;
  for (const std::string& line : splitLines(*bytes)) {
    ++lineNumber;
    if (line.empty()) continue;
    const auto equals = line.find('=');
    // Without '=' the whole line is looked up, and the equals check below refuses it even if it
    // happens to match a key.
    const auto field = fields.find(line.substr(0, equals));
    const std::string where = file.string() + " line " + std::to_string(lineNumber);
    if (equals == std::string::npos || field == fields.end()) {
      throw SetupError(where + ": unknown entry '" + line + "'");
    }
    if (!field->second.read(state, std::string_view(line).substr(equals + 1))) {
      throw SetupError(where + ": bad value in '" + line + "'");
    }
  }
  return state;
}

void saveState(const std::filesystem::path& file, const SimulatorState& state) {
  std::string text;
  // std::map iterates in key order, so the file is always written with its keys sorted.
  for (const auto& [key, field] : stateFields()) text += key + "=" + field.write(state) + "\n";
  writeFileAtomically(file, text);
}
