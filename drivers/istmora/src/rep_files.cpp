// The printer's file store: create, write, close, download, delete, list,
// and the maintenance commands on the store and the fiscal image.
#include <unistd.h>

#include <cstdio>

#include "istmora.h"
#include "library_state.h"
#include "records_files.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

int writeFileList(const Answer& answer) {
  const int fd = createLocalFile("fileList");
  if (fd < 0) return kLinkReceptionFailed;
  const Bytes list = fileListText(answer.bytes);
  const bool written = ::write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size());
  ::close(fd);
  return written ? kLinkOk : kLinkReceptionFailed;
}

// The commands that skip the port check still start with a clean link
// detail, and a failure shows in the last status like any other.
void startWithoutPortCheck() { libraryState().linkDetail.fill(0); }

int reportLinkCode(int linkCode) {
  if (linkCode != kLinkOk) markFailure();
  return linkCode;
}

}  // namespace

extern "C" {

int WCreateFile(const char* name) { return transactionCommand(13, printerFileName(name)); }

int WWriteFile(const char* data, int length) {
  const std::size_t sent = data ? static_cast<std::uint8_t>(length) : 0;  // at most 255 bytes a call
  return transactionCommand(14, Bytes(data, data + sent));
}

int WCloseFile(void) { return transactionCommand(15, {}); }

int WDownFile(const char* name, const char* localFileName) {
  startWithoutPortCheck();
  if (!name || !*name) {
    std::fprintf(stderr, "Error: Archivo a descargar nulo\n");
    setInputError();
    return kLinkReceptionFailed;
  }
  return reportLinkCode(downloadPrinterFile(printerFileName(name), localFileName));
}

int WDeleteFile(const char* name) {
  startWithoutPortCheck();
  Bytes payload = printerFileName(name);
  payload.resize(payload.size() + 4, 0);
  Answer answer;
  return reportLinkCode(commandTransaction(5, payload, answer, 100));
}

int WListarArchivos(void) {
  startWithoutPortCheck();
  Answer answer;
  const int linkCode = commandTransaction(2, {}, answer, kDirectoryEntries * kDirectoryEntrySize);
  return reportLinkCode(linkCode == kLinkOk ? writeFileList(answer) : linkCode);
}

int IfFormatSD(void) { return transactionCommand(19, {}); }

int IfReset(void) { return transactionCommand(20, {}); }

int IFCreateImageFiscal(void) { return transactionCommand(17, {}); }

int IFWriteImageFiscal(void) { return transactionCommand(18, {}); }

}  // extern "C"
