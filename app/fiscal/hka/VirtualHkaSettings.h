#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace fiscal {

// Faults the virtual printer can be told to show; they can be changed while it runs
// (VirtualHkaPrinter::setFaults).
struct VirtualHkaFaults {
    bool portOpenFails = false;  // OpenFpctrl returns false
    bool noAnswer = false;       // CheckFprinter false; the other calls return false with error 137
    bool paperOut = false;       // every command is refused with error 1; status reads report error 1
    int failAtCommand = 0;       // n > 0: the n-th command received after the faults were set is refused
    int failError = 96;          // error code of that refusal
    int loseAnswerAtCommand = 0;  // n > 0: the n-th command is carried out, but its answer is lost (error 137)
};

struct VirtualHkaSettings {
    std::filesystem::path folder;        // state file, journal and command log; created when missing
    std::string serial = "VIRTUAL000001";  // registration number, exactly 13 characters
    std::string ruc = "0-000-000000";      // at most 20 characters
    std::string dv = "00";                 // at most 2 characters
    bool testMode = false;               // status codes 1/2 in place of 4/5
    int priceDecimals = 2;               // decimals of the 10-digit item price: 2, or 3 for three-decimal prices
    // Tax rate of each item prefix (invoice " ", "!", '"', "#"; the same digit 0..3 for
    // credit and debit notes), in hundredths of a percent: 700 is 7 %.
    std::array<int, 4> taxRates = {0, 700, 1000, 1500};
    VirtualHkaFaults faults;
    // The port is one program's from OpenFpctrl to CloseFpctrl, as a serial port a vendor
    // library opens: another program's OpenFpctrl fails meanwhile.
    bool exclusivePort = false;
    // How long a command waits while another program holds the folder (its command, or its
    // document until it closes) before failing as a printer that does not answer (error 137).
    std::chrono::milliseconds busyWait{3000};
    // Printer date and time, read as local time; empty means the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;
};

// Files the virtual printer keeps in its folder.
inline std::filesystem::path virtualHkaStateFile(const std::filesystem::path& folder) { return folder / "hka-state.txt"; }
inline std::filesystem::path virtualHkaJournalFile(const std::filesystem::path& folder) { return folder / "hka-journal.txt"; }
inline std::filesystem::path virtualHkaCommandLog(const std::filesystem::path& folder) { return folder / "hka-commands.log"; }
inline std::filesystem::path virtualHkaLockFile(const std::filesystem::path& folder) { return folder / "hka-printer.lock"; }
inline std::filesystem::path virtualHkaPortLockFile(const std::filesystem::path& folder) { return folder / "hka-port.lock"; }

}  // namespace fiscal
