// The exported link functions and the process-wide link state.
#include "zeltlink.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "answer_fields.h"
#include "exchange.h"
#include "frame_bytes.h"
#include "link_log.h"
#include "send_message.h"
#include "serial_port.h"

namespace {

using namespace zeltlink;

// Descriptors are never negative, so -1 cannot clash with an open port.
constexpr int kNoPort = -1;

// One link per process.  The caller's thread owns everything but the exchange
// results while `busy` is set; the worker publishes them by clearing `busy`
// with release order, and the caller sees them through an acquire load.
struct LinkState {
  int port = kNoPort;
  std::atomic<bool> busy{false};
  SendMessage message;
  // Written by the worker during an exchange; the caller reads it only after busy clears.
  unsigned char answer[kAnswerCapacity] = {};
  std::atomic<int> answerLength{0};
  std::atomic<int> lastError{0};
};

LinkState theLink;

void runExchange(int fd) {
  // An empty message yields 0, and then answerLength and lastError keep the values of the previous
  // exchange.
  std::size_t frameLength = theLink.message.closeFrame();
  if (frameLength > 0) {
    ExchangeOutcome outcome = exchangeFrame(fd, theLink.message.data(), frameLength, theLink.answer);
    theLink.answerLength.store(outcome.answerLength, std::memory_order_relaxed);
    theLink.lastError.store(outcome.result, std::memory_order_relaxed);
  }
  // The duplicate can fail and be -1, which must not be closed.
  if (fd >= 0) ::close(fd);
  // Cleared last, so every store above is visible to a caller whose acquire load sees false.
  theLink.busy.store(false, std::memory_order_release);
}

void* exchangeWorker(void* argument) {
  // The descriptor travels through the void* argument via intptr_t.
  runExchange(static_cast<int>(reinterpret_cast<std::intptr_t>(argument)));
  return nullptr;
}

// The worker gets a descriptor of its own, so a port closed while an exchange
// runs cannot hand the worker some other file that reused the number.
void startExchange() {
  int fd = ::fcntl(theLink.port, F_DUPFD_CLOEXEC, 0);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Detached, since nothing joins the worker; its end shows only through busy.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t worker;
  int failed = pthread_create(&worker, &attributes, exchangeWorker,
                              reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
  pthread_attr_destroy(&attributes);
  // Without a thread the exchange still happens, on the caller's thread.
  if (failed) runExchange(fd);
}

int checkReadyToSend() {
  // The port is checked before busy, so after a close during an exchange Send reports PORT_CLOSED
  // rather than BUSY.
  if (theLink.port == kNoPort) return ZELTLINK_PORT_CLOSED;
  if (theLink.busy.load(std::memory_order_acquire)) return ZELTLINK_BUSY;
  return ZELTLINK_OK;
}

int openPort(unsigned short port, int baudRate) {
  // The rate is checked before logging, so an unsupported rate leaves no log line; the
  // already-open check comes after, so a second open is still logged.
  if (!isSupportedBaudRate(baudRate)) return ZELTLINK_BAUD_NOT_SUPPORTED;
  char line[64];
  std::snprintf(line, sizeof line, "OPEN PORT: COM%d@%d", port, baudRate);
  logText(line);
  if (theLink.port != kNoPort) return ZELTLINK_PORT_ALREADY_OPEN;
  std::optional<int> fd = openSerialDevice(serialDevicePath(port), baudRate);
  if (!fd) return ZELTLINK_PORT_NOT_OPENED;
  theLink.port = *fd;
  // Every successful open appends one more start byte unless a purge comes first.
  theLink.message.putStartByte();
  return ZELTLINK_OK;
}

int copyOut(const unsigned char* bytes, std::size_t count, void* dst, int* length) {
  *length = static_cast<int>(count);
  std::memcpy(dst, bytes, count);
  return ZELTLINK_OK;
}

}  // namespace

extern "C" {

int OpenSerialPort(unsigned short port, int baudRate) {
  try {
    return openPort(port, baudRate);
  } catch (...) {
    return ZELTLINK_PORT_NOT_OPENED;
  }
}

int CloseSerialPort(void) {
  if (theLink.port == kNoPort) return ZELTLINK_PORT_CLOSED;
  closeSerialDevice(theLink.port);
  theLink.port = kNoPort;
  return ZELTLINK_OK;
}

int SetBreak(unsigned short state) {
  if (theLink.port == kNoPort) return 0;
  // Only 1 turns the break on; any other value clears it. The result is 1 or 0, not a status code.
  return setBreakCondition(theLink.port, state == 1) ? 1 : 0;
}

int PurgeMessage(void) {
  theLink.message.purge();
  // answerLength is left as it was, so a later GetReceivedFrame returns that many zero bytes.
  std::memset(theLink.answer, 0, sizeof theLink.answer);
  logText("********************** COMMAND BEGIN **********************");
  return 0;
}

int AddMessageField(const void* data, int length) {
  // A negative length and null data with bytes are both reported as FIELD_TOO_LONG.
  if (length < 0 || (data == nullptr && length > 0)) return ZELTLINK_FIELD_TOO_LONG;
  std::size_t size = static_cast<std::size_t>(length);
  if (!theLink.message.fits(size)) return ZELTLINK_FIELD_TOO_LONG;
  // The first field of a fresh message wipes the previous answer.
  if (theLink.message.isNew()) std::memset(theLink.answer, 0, sizeof theLink.answer);
  theLink.message.addField(static_cast<const unsigned char*>(data), size);
  return ZELTLINK_OK;
}

int AddMessageFieldEx(int, int, int, int) { return 0; }
// Same code as AddMessageFieldEx: ignores its arguments and returns 0.
int GetMessageFieldEx(int, int, int, int) __attribute__((alias("AddMessageFieldEx")));

int SendSerialMessage(void) {
  int ready = checkReadyToSend();
  if (ready != ZELTLINK_OK) return ready;
  // Set before the thread exists, so the worker's clear cannot be overtaken; thread creation
  // orders this store before the worker runs.
  theLink.busy.store(true, std::memory_order_relaxed);
  startExchange();
  return ZELTLINK_OK;
}

// Reports only whether a send would be accepted; nothing is transmitted.
int ResendSerialMessage(void) { return checkReadyToSend(); }

int GetCommunicationState(void) {
  // busy is checked first, so a port closed during an exchange still reports RUNNING until it
  // ends.
  if (theLink.busy.load(std::memory_order_acquire)) return ZELTLINK_STATE_RUNNING;
  return theLink.port == kNoPort ? ZELTLINK_STATE_CLOSED : ZELTLINK_STATE_IDLE;
}

int GetLastCommError(void) { return theLink.lastError.load(std::memory_order_relaxed); }

int GetMessageField(void* dst, int* length, unsigned int index) {
  if (dst == nullptr || length == nullptr || index == 0) return ZELTLINK_MISSING_ARGUMENT;
  // Indexes count from 1, and the search covers the whole answer buffer rather than only
  // answerLength bytes.
  std::optional<FieldSpan> field = findAnswerField(theLink.answer, sizeof theLink.answer, index);
  if (!field) return ZELTLINK_NO_SUCH_FIELD;
  return copyOut(theLink.answer + field->start, field->length, dst, length);
}

int GetFieldCounter(void) { return countAnswerFields(theLink.answer, sizeof theLink.answer); }

int GetSentFrame(void* dst, int* length) {
  return copyOut(theLink.message.data(), theLink.message.length(), dst, length);
}

int GetReceivedFrame(void* dst, int* length) {
  return copyOut(theLink.answer, static_cast<std::size_t>(theLink.answerLength.load(std::memory_order_relaxed)),
                 dst, length);
}

// Returns the number of characters written, 22 for this text, so the caller's buffer needs at
// least 23 bytes.
int GetApiVersion(char* text) { return std::sprintf(text, "%s v%d.%02d.%d", "ZELTLINK.DLL", 1, 3, 591); }

unsigned char CheckRegistryKeyExistance(char*) {
  // The key names a Windows framework; there is nothing like it to report here.
  return 0;
}

}  // extern "C"
