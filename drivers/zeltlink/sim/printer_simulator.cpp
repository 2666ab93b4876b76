/*
 * Plays a printer on the master side of a pseudo-terminal whose slave path the host opens. The
 * constructor opens the terminal pair and a wake pipe, then starts serve on its own thread. serve
 * polls both and passes each chunk read from the master to takeBytes. takeBytes keeps every byte
 * and closes a frame when a chunk ends in 0x03. It then picks the next queued reply or the
 * default, plays it without holding the mutex, counts the frame as answered and wakes waiters. The
 * destructor sets stopping_ to cut any reply pause short, writes to the pipe to end polling, and
 * joins before closing the descriptors.
 */
#include "printer_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace zelt_sim {

namespace {

constexpr unsigned char kStx = 0x02, kEtx = 0x03, kAck = 0x06, kFs = 0x1C;

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

Reply answerWith(Bytes bytes) { return Reply{ReplyStep{std::chrono::milliseconds(0), std::move(bytes)}}; }

// Example: fields {"A", "BC"} give 02 'A' 1C 'B' 'C' 03 06, and an empty list gives 02 03 06.
Bytes dataAnswer(std::initializer_list<std::string> fields) {
  Bytes answer{kStx};
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) answer.push_back(kFs);
    answer.insert(answer.end(), field.begin(), field.end());
    first = false;
  }
  answer.push_back(kEtx);
  answer.push_back(kAck);
  return answer;
}

// Until setDefaultReply is called, each frame with no queued reply gets a single ACK byte.
PrinterSimulator::PrinterSimulator() : defaultReply_(answerWith({kAck})) {
  char name[256];
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) fail("openpty");
  devicePath_ = name;
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) fail("pipe2");
  server_ = std::thread([this] { serve(); });
}

PrinterSimulator::~PrinterSimulator() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // notify_all wakes a reply pause in pauseUnlessStopping, and the pipe byte then ends the poll in
  // serve, so join does not wait on either.
  changed_.notify_all();
  char wake = 0;
  (void)!::write(wakePipe_[1], &wake, 1);
  server_.join();
  for (int fd : {master_, slave_, wakePipe_[0], wakePipe_[1]}) ::close(fd);
}

void PrinterSimulator::queueReply(Reply reply) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(reply));
}

void PrinterSimulator::setDefaultReply(Reply reply) {
  std::lock_guard lock(mutex_);
  defaultReply_ = std::move(reply);
}

std::vector<Bytes> PrinterSimulator::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

Bytes PrinterSimulator::receivedBytes() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool PrinterSimulator::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts answered frames, not received ones, so true means the replies up to that frame have
  // been played.
  return changed_.wait_for(lock, timeout, [&] { return answeredFrames_ >= count; });
}

void PrinterSimulator::serve() {
  unsigned char chunk[4096];
  for (;;) {
    pollfd watched[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
    // Any event on the wake pipe ends the thread, even when the master still holds unread bytes.
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & POLLIN) == 0) continue;
    ssize_t count = ::read(master_, chunk, sizeof chunk);
    // EIO: no one holds the host side open; not an error for a printer.
    if (count <= 0) continue;
    takeBytes(chunk, static_cast<std::size_t>(count));
  }
}

void PrinterSimulator::takeBytes(const unsigned char* data, std::size_t length) {
  Reply reply;
  {
    std::lock_guard lock(mutex_);
    received_.insert(received_.end(), data, data + length);
    pendingFrame_.insert(pendingFrame_.end(), data, data + length);
    // The host writes a frame in one go, so an end byte with nothing behind it ends the frame.
    if (pendingFrame_.back() != kEtx) return;
    frames_.push_back(std::move(pendingFrame_));
    pendingFrame_.clear();
    if (queued_.empty()) {
      reply = defaultReply_;
    } else {
      reply = std::move(queued_.front());
      queued_.pop_front();
    }
  }
  // Played outside the lock so a test can queue replies or read frames while a pause runs.
  play(reply);
  {
    std::lock_guard lock(mutex_);
    ++answeredFrames_;
  }
  changed_.notify_all();
}

void PrinterSimulator::play(const Reply& reply) {
  for (const ReplyStep& step : reply) {
    if (!pauseUnlessStopping(step.pauseBefore)) return;
    sendToHost(step.bytes);
  }
}

bool PrinterSimulator::pauseUnlessStopping(std::chrono::milliseconds pause) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, pause, [&] { return stopping_; });
}

void PrinterSimulator::sendToHost(const Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t count = ::write(master_, bytes.data() + sent, bytes.size() - sent);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    sent += static_cast<std::size_t>(count);
  }
}

}  // namespace zelt_sim
