// Fiscal initialisation and the initialisation data it leaves in the printer.
#include "istmora.h"
#include "library_state.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

constexpr std::size_t kRecordAt = 9;

std::uint64_t statusOf(const Answer& answer) {
  return (std::uint64_t{readBe32(answer.bytes, 1)} << 32) | readBe32(answer.bytes, 5);
}

// The printer answers initialisation unscrambled and expects plain bytes
// afterwards; telling it so must not hide this operation's own link detail.
void returnToPlainBytes() {
  const auto detail = libraryState().linkDetail;
  SetXorByte(0);
  libraryState().linkDetail = detail;
}

}  // namespace

extern "C" {

// Bytes 191-193 of the record are remembered in the configuration record.
int getInitInfo(char* output) {
  return recordCommand({97, PreCheck::Runs}, noPayload(), [output](const Answer& answer) {
    const std::uint8_t* record = answer.bytes.data() + kRecordAt;
    setInitialisationBytes(record[191], record[192], record[193]);
    copyRecord(answer, kRecordAt, initialisation, output);
  });
}

int initFiscal(const char* initialisationText, char* output) {
  auto payload = beginWithPayload(PreCheck::None, [initialisationText](int) {
    return initialisationPayload(initialisationText);
  });
  if (!payload) return 0;
  Answer answer;
  const int linkCode = commandTransactionUnscrambledAnswer(96, *payload, answer);
  returnToPlainBytes();
  if (linkCode != kLinkOk) {
    logLine("Error al enviar el comando a la TF errorCode %d", linkCode);
    markFailure();
    return 0;
  }
  setPrinterStatus(statusOf(answer));
  if (answer.result() > 1) return 0;
  copyRecord(answer, kRecordAt, initialisation, output);
  return 1;
}

}  // extern "C"
