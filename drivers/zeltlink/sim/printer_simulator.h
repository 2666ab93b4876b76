// A Zelt printer on the far end of a pseudo-terminal, for tests and benchmarks.
// It collects request frames (bytes up to a 0x03 that ends what the line holds)
// and answers each with a scripted reply: bytes, pauses, or nothing at all.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelt_sim {

using Bytes = std::vector<unsigned char>;

struct ReplyStep {
  std::chrono::milliseconds pauseBefore;
  Bytes bytes;
};

// An empty reply is silence.
using Reply = std::vector<ReplyStep>;

// Sends the bytes at once.
Reply answerWith(Bytes bytes);
// A data answer: 0x02, the fields separated by 0x1C, 0x03, then ACK.
Bytes dataAnswer(std::initializer_list<std::string> fields);

class PrinterSimulator {
 public:
  PrinterSimulator();
  ~PrinterSimulator();
  PrinterSimulator(const PrinterSimulator&) = delete;
  PrinterSimulator& operator=(const PrinterSimulator&) = delete;

  // The device the host opens.
  const std::string& devicePath() const { return devicePath_; }

  // Replies are used once each, in order; after them every frame gets the default (ACK).
  void queueReply(Reply reply);
  void setDefaultReply(Reply reply);

  std::vector<Bytes> frames() const;
  Bytes receivedBytes() const;
  // True once `count` frames have come in (and their replies were played).
  bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void serve();
  void takeBytes(const unsigned char* data, std::size_t length);
  void play(const Reply& reply);
  void sendToHost(const Bytes& bytes);
  bool pauseUnlessStopping(std::chrono::milliseconds pause);

  int master_ = -1;
  int slave_ = -1;
  int wakePipe_[2] = {-1, -1};
  std::string devicePath_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::deque<Reply> queued_;
  Reply defaultReply_;
  Bytes received_;
  Bytes pendingFrame_;
  std::vector<Bytes> frames_;
  std::size_t answeredFrames_ = 0;
  std::thread server_;
};

}  // namespace zelt_sim
