/*
 * Runs one simulated spooler call, from taking the lock to writing the answer. runSpooler takes
 * the run lock, then reads config, switches, state and clock. Any failure there goes to
 * reportFailure, which writes no answer file. handleRequest reads, parses, builds and executes the
 * request on a copy of the state, and archives and saves only when every request succeeded. A
 * refusal becomes a single error answer line. The journal entry is appended before the hang pause,
 * and the answer file is written last.
 */
#include "spooler_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "answer_line.h"
#include "document_archive.h"
#include "journal_text.h"
#include "request_builder.h"
#include "request_executor.h"
#include "request_record.h"
#include "simulator_state.h"
#include "simulator_switches.h"
#include "spooler_config.h"
#include "spooler_errors.h"
#include "text_encoding.h"
#include "run_lock.h"
#include "text_file.h"
#include "text_util.h"

namespace fs = std::filesystem;

namespace {

// The application writes the request under the configured name with its extension in lower
// case ("INFILE.txt"); the name exactly as configured is accepted as well.
std::vector<std::string> readRequestLines(const std::string& configuredName) {
  // For "INFILE.TXT" the name "INFILE.txt" is tried first, then "INFILE.TXT". A name without an
  // extension tries the same path twice.
  fs::path lowerExtension(configuredName);
  lowerExtension.replace_extension(lowerCase(lowerExtension.extension().string()));

  for (const fs::path& name : {lowerExtension, fs::path(configuredName)}) {
    if (const auto bytes = readWholeFile(fs::path(kRequestFolderName) / name)) {
      return splitLines(windows1252ToUtf8(*bytes));
    }
  }
  // The refusal names the lower-case-extension path, which is the first one tried.
  throw RequestError(RefusalReason::NoRequest, 0,
                     "no request file " + (fs::path(kRequestFolderName) / lowerExtension).string());
}

std::string rawLines(const char* title, const std::vector<std::string>& lines) {
  std::string text = std::string(title) + ":\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

struct Outcome {
  std::vector<std::string> answerLines;
  std::string journal;
  int exitCode = kExitAnswered;
};

// Either every request is carried out and the new state saved, or nothing changes and the
// answer is the one refusal.
Outcome handleRequest(const SpoolerConfig& config, const SimulatorSwitches& switches,
                      const PrinterClock& clock, SimulatorState state) {
  // state is a copy, so a refusal leaves the caller's state untouched and saves nothing. An error
  // other than RequestError, such as a failed save, escapes to runSpooler and ends the run without
  // an answer.
  Outcome outcome;
  try {
    const std::vector<std::string> lines = readRequestLines(config.requestFileName);
    if (config.debug) outcome.journal += rawLines("Solicitud", lines);
    const auto requests = buildRequests(parseRequestRecords(lines));

    const DocumentArchive archive(kArchiveFolderName);
    Execution execution = executeRequests(requests, state, switches, clock, archive);
    // Documents are archived only after every request has succeeded, which is why a reprint within
    // the same run reads from execution.printedDocuments.
    for (const PrintedDocument& printed : execution.printedDocuments) {
      archive.store(printed.kind, printed.number, printed.text);
    }
    saveState(kStateFileName, state);
    outcome.journal += execution.journal;
    outcome.answerLines = std::move(execution.answerLines);
  } catch (const RequestError& refusal) {
    outcome.journal += std::string("SOLICITUD RECHAZADA: ") + refusal.what() + "\n";
    outcome.answerLines = {refusalAnswerLine(refusal)};
    outcome.exitCode = kExitRefused;
  }
  // In debug mode the answer lines are journaled too, including a single refusal line.
  if (config.debug) outcome.journal += rawLines("Respuesta", outcome.answerLines);
  return outcome;
}

std::string runHeading(const std::string& family, const SpoolerConfig& config,
                       const PrinterClock& clock) {
  return "==== " + formatForReading(clock.date) + " " + clock.timeForReading() + "  " + family +
         "  puerto " + (config.port.empty() ? "(ninguno)" : config.port) + " ====\n";
}

void writeAnswer(const std::vector<std::string>& lines) {
  fs::create_directories(kAnswerFolderName);
  writeFileAtomically(fs::path(kAnswerFolderName) / kAnswerFileName, answerFileBytes(lines));
}

// The clock is read again with no fixed date, because the switches may be what failed to load. A
// failure while writing the journal only reaches stderr, and the exit code stays kExitNoAnswer.
int reportFailure(const std::string& family, const std::string& message) {
  std::cerr << "tarnelkav-spooler-sim: " << message << "\n";
  try {
    const PrinterClock now = readPrinterClock(std::nullopt);
    appendToFile(kJournalFileName, "==== " + formatForReading(now.date) + " " +
                                       now.timeForReading() + "  " + family + " ====\nERROR: " +
                                       message + "\n");
  } catch (const std::exception& journalError) {
    std::cerr << "tarnelkav-spooler-sim: " << journalError.what() << "\n";
  }
  return kExitNoAnswer;
}

}  // namespace

int runSpooler(const std::string& family) {
  try {
    // The lock is held until this function returns, which covers everything from reading config to
    // writing the answer.
    const RunLock lock(kLockFileName);
    const SpoolerConfig config = readSpoolerConfig(kConfigFileName);
    const SimulatorSwitches switches = readSimulatorSwitches(kSettingsFileName);
    const SimulatorState state = loadState(kStateFileName);
    const PrinterClock clock = readPrinterClock(switches.fixedDate);
    const std::string heading = runHeading(family, config, clock);

    // The simulated crash journals the heading and aborts. No answer is written and the state is
    // not saved.
    if (switches.crash) {
      appendToFile(kJournalFileName, heading + "CAIDA SIMULADA: sin respuesta\n");
      std::abort();
    }
    const Outcome outcome = handleRequest(config, switches, clock, state);
    appendToFile(kJournalFileName, heading + outcome.journal);
    // The pause comes after the journal entry and before the answer file, so the application waits
    // HANG_MS for an answer whose journal entry is already written.
    std::this_thread::sleep_for(switches.hang);
    writeAnswer(outcome.answerLines);
    return outcome.exitCode;
  } catch (const std::exception& failure) {
    return reportFailure(family, failure.what());
  }
}
