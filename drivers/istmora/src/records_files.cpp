/*
 * Checks the local name before any printer traffic and writes downloads into that file.
 * downloadPrinterFile refuses a bad local name first. It then sends command 1 and creates the
 * local file only after sendCommand returns kLinkOk, so a failed send never empties an existing
 * file.
 */
#include "records_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "link.h"

namespace istmora::records {
namespace {

bool isPlainFileName(const char* name) {
  return name && *name && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool refuseOutsideName(const char* name) {
  if (isPlainFileName(name)) return false;
  std::fprintf(stderr, "Error: el archivo local debe estar en la carpeta actual: %s\n", name ? name : "(nulo)");
  return true;
}

}  // namespace

int createLocalFile(const char* name) {
  if (refuseOutsideName(name)) {
    errno = EINVAL;
    return -1;
  }
  // With O_NOFOLLOW, open fails when the name is a symbolic link; O_TRUNC empties an existing
  // plain file.
  return ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int downloadPrinterFile(const Bytes& printerName, const char* localName) {
  if (refuseOutsideName(localName)) return kLinkReceptionFailed;
  Bytes payload = printerName;
  // The payload is the printer name followed by four zero bytes.
  payload.resize(payload.size() + 4, 0);
  const int sent = sendCommand(1, payload);
  if (sent != kLinkOk) return sent;
  const int fd = createLocalFile(localName);
  if (fd < 0) {
    logLine("Error al crear el archivo de descarga al disco, codigo = %d", errno);
    return kLinkReceptionFailed;
  }
  const int received = receiveDownload(1, fd);
  ::close(fd);
  return received;
}

}  // namespace istmora::records
