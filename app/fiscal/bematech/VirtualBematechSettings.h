#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace fiscal {

struct VirtualBematechSettings {
    // Folder of the printer's files (state, last document, journal, call log). Required;
    // created when missing. Several objects and programs may share it: each call holds the
    // folder's lock (for a whole document while one is open) and reads the state afresh.
    std::filesystem::path folder;

    // How long a call waits while another program holds the folder before failing as a
    // port another program holds (PortOpenError).
    std::chrono::milliseconds busyWait{3000};

    // Registration number: 1 to 15 characters.
    std::string serial = "BEMAVIRT00001";

    // Programmed tax codes and their rates in percent (0 to 100). A code missing here is
    // refused with AliquotaNotProgrammed.
    std::map<std::string, double> aliquotaRates{{"FF", 0.0}, {"1", 7.0}, {"2", 10.0}, {"3", 15.0}};

    // Printer clock; empty means the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;

    // Faults. failAtCall: the call with this number (counted from 1 over the object's
    // life) returns failCode and does nothing; 0 never.
    int failAtCall = 0;
    int failCode = -1;
    // Every call returns noAnswerCode: 0 no answer, -5 port error, -6 printer offline.
    bool noAnswer = false;
    int noAnswerCode = 0;
    // Status reports paper out and every call that prints is refused with ExecutionError
    // (cancelling an open document still works).
    bool paperOut = false;
};

}  // namespace fiscal
