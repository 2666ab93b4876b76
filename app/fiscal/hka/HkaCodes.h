#pragma once

// Status and error codes an HKA printer reports; the driver turns them into texts.
namespace fiscal::hka {

namespace status {
inline constexpr int Unknown = 0;
inline constexpr int TestIdle = 1;
inline constexpr int TestFiscalDocument = 2;
inline constexpr int FiscalIdle = 4;
inline constexpr int FiscalDocument = 5;
}  // namespace status

namespace error {
inline constexpr int None = 0;
inline constexpr int PaperOut = 1;
inline constexpr int InvalidValue = 80;    // known command, malformed or out-of-range value
inline constexpr int InvalidCommand = 92;  // unknown command, or not allowed in the printer's state
inline constexpr int Fiscal = 96;
inline constexpr int FiscalMemory = 100;   // the state file could not be written
inline constexpr int Communication = 128;  // port not open
inline constexpr int NoAnswer = 137;
inline constexpr int FileOpen = 153;       // answer file, journal or command log not writable
}  // namespace error

}  // namespace fiscal::hka
