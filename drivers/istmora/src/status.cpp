// Reading the printer status and the library's last status.
#include <cstring>

#include "istmora.h"
#include "library_state.h"
#include "link.h"
#include "port_check.h"

namespace istmora {
namespace {

constexpr std::uint8_t kStatusCommand = 6;
constexpr std::uint8_t kBindSpoolerCommand = 21;

using StatusBlock = std::array<std::uint8_t, 32>;

// Bytes 0-3 are flags from the status's high half, 4 the link failure detail, 7 the last command,
// 8-15 the 64-bit status with the low byte first, and 16-23 the link detail; bytes 5, 6 and 24-31
// stay zero.
StatusBlock makeStatusBlock() {
    const auto& state = libraryState();
    const std::uint32_t high = highHalf(state.printerStatus);
    StatusBlock block{};
    block[0] = (high & status_bit::kGeneral) != 0;
    block[1] = (high & status_bit::kFiscalHardware) != 0;
    block[2] = (high & status_bit::kPrintingHardware) != 0;
    block[3] = (high & status_bit::kFiscalError) != 0;
    block[4] = state.linkDetail[kDetailFailure];
    block[7] = state.lastCommand;
    for (int i = 0; i < 8; ++i) block[8 + i] = static_cast<std::uint8_t>(state.printerStatus >> (8 * i));
    std::memcpy(&block[16], state.linkDetail.data(), 8);
    return block;
}

void logStatusBlock(const StatusBlock& block) {
    const auto& state = libraryState();
    logLine("Resumen Status General = %d\r\n", block[0]);
    logLine("Resumen Error de hardware en modulo fiscal = %d\r\n", block[1]);
    logLine("Resumen Error de hardware en modulo de impresión = %d\r\n", block[2]);
    logLine("Resumen Error Fiscal en módulo fiscal = %d\r\n", block[3]);
    logLine("Comando ejecutado por el módulo fiscal = %d\r\n", block[4]);
    logLine("Otros Errores = %d\r\n", block[5]);
    logLine("Error dll = %d\r\n", block[6]);
    logLine("Codigo del ultimo comando ejecutado = %d\r\n", block[7]);
    logLine("Estatus detallado módulo fiscal = %08X %08X\r\n", highHalf(state.printerStatus),
            lowHalf(state.printerStatus));
    logLine("Estatus detallado dll = %02X %02X %02X %02X %02X %02X %02X %02X\r\n", block[16], block[17],
            block[18], block[19], block[20], block[21], block[22], block[23]);
}

}  // namespace

// The block is built from the library state, not from this answer; false only when the transaction
// itself fails.
bool statusTransaction(StatusBlock& block, std::uint8_t& result) {
    Answer answer;
    if (!standardTransaction(kStatusCommand, {}, answer)) return false;
    result = answer.result();
    block = makeStatusBlock();
    // Logged only for a result of 0 or 1, but the block is returned either way.
    if (result <= 1) logStatusBlock(block);
    return true;
}

// Besides reporting the blocking bit, each status read sets the line width (40 or 80) and text
// mode from the printer's bits; it also returns false when the transaction fails.
bool statusPreCheckBlocks() {
    StatusBlock block;
    std::uint8_t result = 0;
    if (!statusTransaction(block, result)) return false;
    const std::uint64_t status = libraryState().printerStatus;
    setLineWidth((highHalf(status) & status_bit::kForty) ? 40 : 80);
    setTextMode((lowHalf(status) & status_bit::kTextMode) != 0);
    return (lowHalf(status) & status_bit::kBlocking) != 0;
}

}  // namespace istmora

using namespace istmora;

extern "C" {

int readStatus(unsigned char* statusBlock) {
    if (!beginOperation(PreCheck::None)) return 0;
    StatusBlock block;
    std::uint8_t result = 0;
    if (!statusTransaction(block, result)) return 0;
    if (statusBlock) std::memcpy(statusBlock, block.data(), block.size());
    // The block is copied out even when 0 is returned for a result above 1.
    return result <= 1 ? 1 : 0;
}

// Reads stored state only and sends nothing; the eight link-detail bytes come out reversed, last
// first, unlike bytes 16-23 of the status block.
int64_t ReadLastStatus(unsigned char* linkDetail) {
    const auto& state = libraryState();
    if (linkDetail)
        for (int i = 0; i < 8; ++i) linkDetail[i] = state.linkDetail[7 - i];
    return static_cast<int64_t>(state.printerStatus);
}

int checkConec(void) {
    if (!beginOperation(PreCheck::None)) return 0;
    Answer answer;
    // Only the transaction's success counts here; the result byte is not checked, unlike
    // readStatus.
    return standardTransaction(kStatusCommand, {}, answer) ? 1 : 0;
}

int BindSpooler(void) {
    if (!beginOperation(PreCheck::None)) return 0;
    Answer answer;
    // Needs both a completed transaction and a result of 0 or 1.
    return standardTransaction(kBindSpoolerCommand, {}, answer) && answer.result() <= 1 ? 1 : 0;
}

}  // extern "C"
