#pragma once

#include "HkaLibrary.h"
#include "VirtualHkaPrinter.h"
#include "VirtualHkaState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fiscal::testing {

// The documents of the protocol's worked example.
extern const std::vector<std::string> workedInvoice;
extern const std::vector<std::string> workedCreditNote;

// A fresh folder per test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
std::string lineContaining(const std::string& text, const std::string& needle);  // empty when none

// Talks to any HkaLibrary the way the driver does.
class PrinterSession {
public:
    PrinterSession(HkaLibrary& library, std::filesystem::path answerFile);
    int send(const std::string& command);            // the printer's error code
    void sendAll(const std::vector<std::string>& commands);  // each must be accepted
    std::string status(const std::string& request);  // S1 or S2 answer
    int statusCode();

private:
    HkaLibrary& library_;
    std::filesystem::path answerFile_;
};

// 1-based position and length, as the answer tables give them.
std::string field(const std::string& answer, std::size_t position, std::size_t length);

class VirtualPrinterTest : public ::testing::Test {
protected:
    VirtualPrinterTest();

    VirtualHkaSettings settings() const;  // fixed clock: 14/03/2026 10:30:45
    void restart(const VirtualHkaSettings& settings);  // a new printer object on the folder
    void restart() { restart(settings()); }
    void storeState(const hka::VirtualHkaState& state);  // as if earlier documents were printed; restarts

    int send(const std::string& command) { return session().send(command); }
    void sendAll(const std::vector<std::string>& commands) { session().sendAll(commands); }
    std::string s1() { return session().status("S1"); }
    std::string s2() { return session().status("S2"); }
    int statusCode() { return session().statusCode(); }
    std::string journal() const;
    std::string commandLog() const;

    TemporaryFolder folder;
    std::unique_ptr<VirtualHkaPrinter> printer;

private:
    PrinterSession session();
};

}  // namespace fiscal::testing
