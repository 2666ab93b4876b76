#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "calendar.h"

inline constexpr const char* kSettingsFileName = "spooler-sim.ini";
inline constexpr const char* kEnvironmentPrefix = "TARNELKAV_SPOOLER_";

// How the simulated printer misbehaves, for trying the application's failure paths.
struct SimulatorSwitches {
  int printerStatus = 0;                 // STATUS: the code answered to the status query
  bool omitClose = false;                // OMIT_CLOSE: cancel documents and withhold their closing answer
  bool crash = false;                    // CRASH: die without answering
  std::chrono::milliseconds hang{0};     // HANG_MS: pause before answering
  std::optional<CalendarDate> fixedDate; // DATE: DDMMYYYY instead of today
};

// Reads NAME=value lines from the settings file (optional), then lets each environment
// variable TARNELKAV_SPOOLER_<NAME> override it. Throws SetupError on an unknown name or a
// bad value, naming where it came from.
SimulatorSwitches readSimulatorSwitches(const std::filesystem::path& settingsFile);
