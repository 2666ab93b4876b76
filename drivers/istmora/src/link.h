// What an exported printer operation needs from the library: the frame of one
// operation (port check, status pre-check), command transactions with their
// answers, the standard answer handling, downloads and the shared state
// (link detail, text mode, line width, printer status).
//
// A typical record operation:
//
//   if (!beginOperation(PreCheck::Blocks)) return 0;
//   if (tooLong) { setInputError(); return 0; }
//   Answer answer;
//   if (!standardTransaction(37, payload, answer)) return 0;
//   if (answer.result() > 1) return 0;
//   ... convert answer.bytes into the caller's buffer ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace istmora {

// Link result codes.
enum LinkCode : int {
    kLinkOk = 0,
    kLinkBuildFailed = 2,
    kLinkBadFrame = 3,
    kLinkNoFrame = 4,
    kLinkAck = 5,
    kLinkReset = 6,
    kLinkDataStored = 7,
    kLinkKeepAliveAnswered = 8,
    kLinkRepeatedData = 9,
    kLinkNack = 10,
    kLinkAckOtherSequence = 11,
    kLinkSilence = 14,
    kLinkPortFailed = 15,
    kLinkReceptionFailed = 16,
    kLinkMasterData = 17,
    kLinkWriteFailed = 18,
    kLinkResetNack = 20,
    kLinkProbeAnswered = 21,
};

enum class PreCheck {
    None,    // no status transaction before the command
    Runs,    // refresh line width and text mode, never stop the operation
    Blocks,  // as Runs, and a blocking status stops the operation
};

// Starts an exported operation: clears the link detail, runs the port check
// (reopening a lost port) and the status pre-check. False when the operation
// must return 0 without sending: the port check failed (status all ones and
// failure flag already set) or the status blocks under PreCheck::Blocks.
bool beginOperation(PreCheck preCheck);

// The printer's answer as the operation reads it. `bytes` holds exactly the
// read size asked for, zero-filled past what the printer sent, so fixed
// offsets can be read without checking the length.
struct Answer {
    std::vector<std::uint8_t> bytes;
    std::size_t received = 0;  // answer bytes the printer really sent

    std::uint8_t result() const { return bytes.empty() ? 0 : bytes[0]; }
};

inline constexpr std::size_t kDefaultAnswerSize = 1000;

// One command transaction: command frame (code + payload), acknowledgement,
// every data frame of the answer until RST, with the waits registered for
// the code. Returns the link code (kLinkOk when the answer ended with RST)
// and keeps it as the last link code; on success `code` becomes the last
// command executed. `answer` receives the first `answerSize` bytes.
int commandTransaction(std::uint8_t code, std::span<const std::uint8_t> payload,
                       Answer& answer, std::size_t answerSize = kDefaultAnswerSize);

// As commandTransaction, with the scrambling byte forced to 0 while the
// answer is received (and restored afterwards); the command frame itself
// goes out with the current byte.
int commandTransactionUnscrambledAnswer(std::uint8_t code, std::span<const std::uint8_t> payload,
                                        Answer& answer,
                                        std::size_t answerSize = kDefaultAnswerSize);

enum class FailureReport {
    Full,      // log "Error al enviar el comando a la TF errorCode %d", status all ones, failure flag
    FlagOnly,  // only the failure flag (line-by-line printing)
};

// Standard answer handling around commandTransaction. False when the
// transaction failed (reported as asked). True otherwise: failure flag
// cleared, printer status taken from answer bytes 1..8. Whether answer
// byte 0 is acceptable is the operation's own rule (<= 1 or < 2).
bool standardTransaction(std::uint8_t code, std::span<const std::uint8_t> payload, Answer& answer,
                         std::size_t answerSize = kDefaultAnswerSize,
                         FailureReport report = FailureReport::Full);

// Downloads (file transfer from the printer) in two steps, because the local
// file is created between them: send the command frame, then receive the
// answer. The first data frame is the 32-byte directory entry announcing the
// size (used for getDownPercentage only); the others are written to `fd`.
// Both return a link code; receiveDownload gives kLinkOk for an RST ending.
int sendCommand(std::uint8_t code, std::span<const std::uint8_t> payload);
int receiveDownload(std::uint8_t code, int fd);

// Shared state.
void setInputError();
void markFailure();  // printer status all ones, failure flag set
void setPrinterStatus(std::uint64_t status);
std::uint64_t printerStatus();
bool textMode();
void setTextMode(bool on);
int lineWidth();  // 40 or 80
void setLineWidth(int width);
std::uint8_t scramblingByte();

// Bytes 9..11 of the configuration record (from the initialisation data).
void setInitialisationBytes(std::uint8_t b9, std::uint8_t b10, std::uint8_t b11);

// A printer time (seconds from 2000-01-02 00:00:00) as "YY/MM/DD hh:mm:ss".
std::string printerDateText(std::uint32_t seconds);

// One diagnostic line on standard output, printf-style; the caller supplies
// the line ending.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace istmora
