// The frame every exported operation runs in, and the shared state it reads.

#include "command_registry.h"
#include "library_state.h"
#include "link.h"
#include "link_ops.h"
#include "link_state.h"
#include "port_check.h"

namespace istmora {
namespace {

// Stores the link code in the detail block for every transaction; only a successful one becomes
// the last command, so a failure keeps the previous one.
void recordTransaction(std::uint8_t code, int linkCode) {
    auto& state = libraryState();
    state.linkDetail[kDetailLinkCode] = static_cast<std::uint8_t>(linkCode);
    if (linkCode == kLinkOk) state.lastCommand = code;
}

// Status word from answer bytes 1 to 8, high byte first; byte 0 is skipped and bytes past the
// answer count as zero, e.g. an answer ending after byte 4 leaves the low four bytes of the status
// zero.
std::uint64_t statusFromAnswer(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t status = 0;
    for (std::size_t i = 1; i <= 8; ++i) status = (status << 8) | (i < bytes.size() ? bytes[i] : 0);
    return status;
}

int transact(std::uint8_t code, std::span<const std::uint8_t> payload, Answer& answer, std::size_t answerSize,
             std::optional<std::uint8_t> answerMask) {
    MemoryReception reception(answerSize);
    const int linkCode = runTransaction(code, payload, reception, answerMask);
    recordTransaction(code, linkCode);
    answer.bytes = reception.bytes();
    answer.received = reception.total();
    return linkCode;
}

}  // namespace

// Clears the detail block, then runs the port check; a failed check marks the failure. Any
// pre-check other than None asks the printer for status, which refreshes line width and text mode,
// but only PreCheck::Blocks turns a blocking bit into false.
bool beginOperation(PreCheck preCheck) {
    libraryState().linkDetail.fill(0);
    if (!portCheck()) {
        markFailure();
        return false;
    }
    if (preCheck == PreCheck::None) return true;
    const bool blocks = statusPreCheckBlocks();
    return !(blocks && preCheck == PreCheck::Blocks);
}

int commandTransaction(std::uint8_t code, std::span<const std::uint8_t> payload, Answer& answer,
                       std::size_t answerSize) {
    return transact(code, payload, answer, answerSize, std::nullopt);
}

int commandTransactionUnscrambledAnswer(std::uint8_t code, std::span<const std::uint8_t> payload,
                                        Answer& answer, std::size_t answerSize) {
    // A mask of 0 receives the answer with the scrambling byte replaced by zero.
    return transact(code, payload, answer, answerSize, std::uint8_t{0});
}

// On a failed link, Full logs and marks the failure (status all ones); any other report only sets
// the failure flag and leaves the status as it was. On success the flag is cleared and the status
// is taken from the answer.
bool standardTransaction(std::uint8_t code, std::span<const std::uint8_t> payload, Answer& answer,
                         std::size_t answerSize, FailureReport report) {
    auto& state = libraryState();
    const int linkCode = commandTransaction(code, payload, answer, answerSize);
    if (linkCode != kLinkOk) {
        if (report == FailureReport::Full) {
            logLine("Error al enviar el comando a la TF errorCode %d", linkCode);
            markFailure();
        } else {
            state.linkDetail[kDetailFailure] = 1;
        }
        return false;
    }
    state.linkDetail[kDetailFailure] = 0;
    state.printerStatus = statusFromAnswer(answer.bytes);
    return true;
}

// Only the command frame: no answer is read and the last command is left alone.
int sendCommand(std::uint8_t code, std::span<const std::uint8_t> payload) {
    const int linkCode = sendCommandCode(code, payload);
    libraryState().linkDetail[kDetailLinkCode] = static_cast<std::uint8_t>(linkCode);
    return linkCode;
}

int receiveDownload(std::uint8_t code, int fd) {
    DownloadReception reception(fd);
    int linkCode = receiveAnswer(reception, commandInfo(code).waits);
    // A download ends with RST, which counts as success here.
    if (linkCode == kLinkReset) linkCode = kLinkOk;
    if (reception.writeFailed()) logLine("Error al escribir el archivo de descarga\r\n");
    recordTransaction(code, linkCode);
    return linkCode;
}

void setInputError() { libraryState().linkDetail[kDetailInputError] = 1; }

void markFailure() {
    auto& state = libraryState();
    state.printerStatus = ~std::uint64_t{0};
    state.linkDetail[kDetailFailure] = 1;
}

void setPrinterStatus(std::uint64_t status) { libraryState().printerStatus = status; }
std::uint64_t printerStatus() { return libraryState().printerStatus; }
bool textMode() { return libraryState().textMode; }
void setTextMode(bool on) { libraryState().textMode = on; }
int lineWidth() { return libraryState().config.lineWidth; }
void setLineWidth(int width) { libraryState().config.lineWidth = width; }
std::uint8_t scramblingByte() { return linkState().scramblingByte; }

void setInitialisationBytes(std::uint8_t b9, std::uint8_t b10, std::uint8_t b11) {
    auto& init = libraryState().config.initialisation;
    init[0] = b9;
    init[1] = b10;
    init[2] = b11;
}

}  // namespace istmora
