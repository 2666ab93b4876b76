// The link operations on the one process-wide port: opening, probing,
// sending a command frame with its retries and receiving an answer.
// All return link codes (see link.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "reception.h"

namespace istmora {

int openPort(const std::string& portName, int baud, int readConstantMs);
void closePort();
int reopenPort();
bool portIsOpen();

// Keep-alive with MASTER_DATA, up to three attempts; the port is left closed.
int presenceProbe(const std::string& portName, int baud);

// Command frame (flags 0x81) with up to four attempts, reopening the port
// before each repetition. 0 once acknowledged with the right number.
int sendCommandFrame(std::span<const std::uint8_t> data);

// Data frames into `reception` until RST (6) or another final code.
int receiveAnswer(Reception& reception, int waits);

// Command frame for `code` + payload, then its answer with the registered
// waits. 0 when the answer ended with RST. With `answerMask` the scrambling
// byte is replaced by it while the answer is received.
int runTransaction(std::uint8_t code, std::span<const std::uint8_t> payload, Reception& reception,
                   std::optional<std::uint8_t> answerMask = std::nullopt);

// The command frame alone: the code followed by the payload.
int sendCommandCode(std::uint8_t code, std::span<const std::uint8_t> payload);

}  // namespace istmora
