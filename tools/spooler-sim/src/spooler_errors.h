#pragma once

#include <stdexcept>
#include <string>

// Something the simulator needs before it can answer at all (config.dat, its state, its
// settings) is missing or unusable: no answer file is written.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The request is refused: the answer file names the reason and nothing is printed or counted.
// The numbers are the result code in field 1 of the error answer.
enum class RefusalReason {
  Syntax = 1,
  FieldValue = 2,
  RecordOrder = 3,
  PrinterNotReady = 4,
  NotFound = 5,
  NoRequest = 6,
  MemoryFull = 7,
};

class RequestError : public std::runtime_error {
 public:
  // A line number of 0 means the request as a whole.
  RequestError(RefusalReason reason, int lineNumber, const std::string& message)
      : std::runtime_error(lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + message
                                          : message),
        reason_(reason) {}

  RefusalReason reason() const { return reason_; }

 private:
  RefusalReason reason_;
};
