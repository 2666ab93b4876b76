/*
 * Builds the misbehaviour switches from the optional settings file, then from the environment,
 * with every value going through one table of names and setter functions. The file is applied
 * first, and each nonempty environment variable is applied after it, so the environment overrides
 * the file. Both sources go through applySwitch, which turns a setter's std::invalid_argument into
 * a SetupError naming the file line or the variable.
 */
#include "simulator_switches.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "spooler_errors.h"
#include "text_encoding.h"
#include "text_file.h"
#include "text_util.h"

namespace {

// Each setter throws std::invalid_argument describing the accepted values.
struct SwitchRule {
  std::string_view name;
  void (*set)(SimulatorSwitches&, std::string_view value);
};

// The digit limit sets the range: 3 digits allow STATUS values 0 to 999, and 7 digits allow
// HANG_MS values 0 to 9999999.
std::uint64_t number(std::string_view value, std::size_t maxDigits, const char* expected) {
  const auto parsed = parseDigits(value, maxDigits);
  if (!parsed) throw std::invalid_argument(expected);
  return *parsed;
}

// Only "0" and "1" are accepted, so "yes" or "true" is refused.
bool onOff(std::string_view value) {
  if (value == "0" || value == "1") return value == "1";
  throw std::invalid_argument("expected 0 or 1");
}

constexpr std::array<SwitchRule, 5> kRules = {{
    {"STATUS", [](SimulatorSwitches& s, std::string_view v) {
       s.printerStatus = static_cast<int>(number(v, 3, "expected a status code of 0 to 999"));
     }},
    {"OMIT_CLOSE", [](SimulatorSwitches& s, std::string_view v) { s.omitClose = onOff(v); }},
    {"CRASH", [](SimulatorSwitches& s, std::string_view v) { s.crash = onOff(v); }},
    {"HANG_MS", [](SimulatorSwitches& s, std::string_view v) {
       s.hang = std::chrono::milliseconds(number(v, 7, "expected milliseconds, 0 to 9999999"));
     }},
    {"DATE", [](SimulatorSwitches& s, std::string_view v) {
       // A date that does not parse leaves fixedDate empty and then throws.
       s.fixedDate = parseDdMmYyyy(v);
       if (!s.fixedDate) throw std::invalid_argument("expected a date DDMMYYYY");
     }},
}};

const SwitchRule* findRule(std::string_view name) {
  for (const auto& rule : kRules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

void applySwitch(SimulatorSwitches& switches, std::string_view name, std::string_view value,
                 const std::string& source) {
  // Names are upper-cased before lookup, so "status" finds STATUS. The setter gets the trimmed
  // value, while the error message quotes the value as written.
  const SwitchRule* rule = findRule(upperCase(name));
  if (!rule) throw SetupError(source + ": unknown setting '" + std::string(name) + "'");
  try {
    rule->set(switches, trimmed(value));
  } catch (const std::invalid_argument& bad) {
    throw SetupError(source + ": bad value '" + std::string(value) + "' for " +
                     std::string(rule->name) + ", " + bad.what());
  }
}

void applySettingsFile(SimulatorSwitches& switches, const std::filesystem::path& file) {
  const auto bytes = readWholeFile(file);
  if (!bytes) return;
  int lineNumber = 0;
  // The file is decoded from Windows-1252. Lines are numbered before blanks and comments starting
  // with '#' or ';' are skipped, so messages name the true line.
  for (const std::string& line : splitLines(windows1252ToUtf8(*bytes))) {
    ++lineNumber;
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#' || text.front() == ';') continue;
    const std::string source = file.filename().string() + " line " + std::to_string(lineNumber);
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) throw SetupError(source + ": expected NAME=value");
    // Only the first '=' splits the line, so "DATE=01=02" hands "01=02" to the DATE setter.
    applySwitch(switches, trimmed(text.substr(0, equals)), text.substr(equals + 1), source);
  }
}

void applyEnvironment(SimulatorSwitches& switches) {
  for (const auto& rule : kRules) {
    const std::string variable = kEnvironmentPrefix + std::string(rule.name);
    const char* value = std::getenv(variable.c_str());
    // An empty variable counts as unset and leaves the file's value in place.
    if (value && *value) applySwitch(switches, rule.name, value, "environment " + variable);
  }
}

}  // namespace

SimulatorSwitches readSimulatorSwitches(const std::filesystem::path& settingsFile) {
  SimulatorSwitches switches;
  applySettingsFile(switches, settingsFile);
  applyEnvironment(switches);
  return switches;
}
