#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A working folder of the application with its own config.dat, in which the real simulator
// program is run.
struct SpoolerRun {
  std::optional<int> exitCode;  // empty when killed by a signal
  std::chrono::milliseconds elapsed{0};
};

class SpoolerFolderTest : public ::testing::Test {
 protected:
  using Environment = std::map<std::string, std::string>;

  void SetUp() override;
  void TearDown() override;

  std::filesystem::path path(const std::string& relative) const { return folder_ / relative; }
  void writeFile(const std::string& relative, const std::string& bytes) const;
  std::optional<std::string> readFile(const std::string& relative) const;

  // Lines are written as given (already Windows-1252), each ended by CR LF.
  void writeRequest(const std::vector<std::string>& lines,
                    const std::string& name = "INFILE.txt") const;

  // Runs the program with only the given environment, the date fixed to 15 March 2024
  // unless the environment says otherwise. The answer file of an earlier run is removed first,
  // as the application does.
  SpoolerRun run(const Environment& environment = {},
                 const std::vector<std::string>& arguments = {}) const;
  // writeRequest + run.
  SpoolerRun request(const std::vector<std::string>& lines, const Environment& environment = {}) const;

  bool hasAnswer() const;
  std::vector<std::string> answerLines() const;
  // The last answer line as the application reads it: brackets stripped, split at commas.
  std::vector<std::string> lastAnswerFields() const;
  std::string journal() const;

  std::filesystem::path folder_;
};

using Lines = std::vector<std::string>;

// Every one of `parts` occurs in `text`; a failure names the missing part.
::testing::AssertionResult containsAll(const std::string& text,
                                       const std::vector<std::string>& parts);
#define EXPECT_CONTAINS_ALL(text, ...) EXPECT_TRUE(containsAll((text), __VA_ARGS__))

// The worked records of an invoice request.
std::vector<std::string> invoiceRequest();
// A credit note referring to invoice 0000153.
std::vector<std::string> creditNoteRequest();
