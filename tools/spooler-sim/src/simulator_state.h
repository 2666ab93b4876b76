#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fiscal_document.h"

inline constexpr const char* kStateFileName = "spooler-sim.state";
inline constexpr const char* kDefaultRegistrationNumber = "SIM0000000001";
inline constexpr std::uint32_t kLastDocumentNumber = 99999999;  // 8 digits

// What the simulated printer keeps in its fiscal memory between runs.
struct SimulatorState {
  struct Series {
    std::uint32_t lastNumber = 0;
    std::uint32_t countSinceZ = 0;
    std::int64_t totalCentsSinceZ = 0;
  };

  std::string registrationNumber = kDefaultRegistrationNumber;
  std::array<Series, kDocumentKindCount> series{};
  std::uint32_t lastZNumber = 0;

  Series& of(DocumentKind kind) { return series[static_cast<std::size_t>(kind)]; }
  const Series& of(DocumentKind kind) const { return series[static_cast<std::size_t>(kind)]; }
};

// A missing file is a new printer. A file that cannot be understood throws SetupError, so a
// damaged memory is never silently restarted from zero.
SimulatorState loadState(const std::filesystem::path& file);
void saveState(const std::filesystem::path& file, const SimulatorState& state);
