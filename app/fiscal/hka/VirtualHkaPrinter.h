#pragma once

#include "HkaLibrary.h"
#include "PrinterFolderLock.h"
#include "VirtualHkaEngine.h"
#include "VirtualHkaSettings.h"

#include <string>

namespace fiscal {

// A printer that needs no device: it checks every command as an HKA printer would,
// keeps its fiscal memory in a state file, prints to a readable journal and logs
// every command received, byte for byte. Faults can be injected through the settings.
// Several objects and programs may use one folder: each command holds the folder's lock
// (for a whole document while one is open) and starts from the memory as last saved.
class VirtualHkaPrinter final : public HkaLibrary {
public:
    // Throws std::invalid_argument for unusable settings and std::runtime_error when the
    // folder or its state file cannot be used.
    explicit VirtualHkaPrinter(const VirtualHkaSettings& settings);

    bool OpenFpctrl(const std::string& port) override;
    bool CloseFpctrl() override;
    bool CheckFprinter() override;
    bool ReadFpStatus(int& status, int& error) override;
    bool SendCmd(int& status, int& error, const std::string& command) override;
    bool UploadStatusCmd(int& status, int& error, const std::string& command, const std::string& answerFile) override;

    // New faults take effect at once; failAtCommand counts from here.
    void setFaults(const VirtualHkaFaults& faults);
    // Why the last refused command was refused; empty when it was accepted.
    const std::string& lastRefusal() const { return lastRefusal_; }

private:
    // Runs `body` holding the folder, from the memory as saved; false when the printer is
    // not reached (port closed, no answer, the folder held by another program).
    template <class Body>
    bool exchange(int& status, int& error, Body body);
    bool takeFolder(int& error);
    bool answering(int& status, int& error) const;
    bool answerLost(int& status, int& error) const;
    // Logs and counts the command; a non-zero result is the error of an injected refusal.
    int receive(const std::string& command);
    int refuse(const std::string& command, const hka::Refusal& refusal);
    std::optional<hka::Refusal> carryOut(const std::string& command);

    VirtualHkaFaults faults_;
    std::filesystem::path commandLog_;
    std::chrono::milliseconds busyWait_;
    hka::VirtualHkaEngine engine_;
    PrinterFolderLock folderLock_;
    bool exclusivePort_;
    PrinterFolderLock portLock_;
    bool portOpen_ = false;
    int commandsSinceFaults_ = 0;
    std::string lastRefusal_;
};

}  // namespace fiscal
