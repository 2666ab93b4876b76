/*
 * Builds the outgoing frame in one fixed buffer. purge() arms a fresh frame, and the first
 * addField() after it writes the start byte, then each field followed by a separator; closeFrame()
 * turns the final separator into the end byte.
 */
#include "send_message.h"

#include <cstring>

namespace zeltlink {

void SendMessage::purge() {
  std::memset(bytes_, 0, sizeof bytes_);
  writePosition_ = 0;
  isNew_ = true;
}

void SendMessage::putStartByte() {
  // Reopening the port without a purge in between would otherwise walk off the end.
  if (writePosition_ >= kFieldCapacity) return;
  bytes_[writePosition_++] = kStx;
}

bool SendMessage::fits(std::size_t fieldLength) const {
  // The position already counts the start byte and earlier separators, so the free room shrinks
  // with every field.
  return fieldLength <= kFieldCapacity && writePosition_ + fieldLength <= kFieldCapacity;
}

void SendMessage::addField(const unsigned char* data, std::size_t length) {
  if (isNew_) {
    std::memset(bytes_, 0, sizeof bytes_);
    bytes_[0] = kStx;
    writePosition_ = 1;
    isNew_ = false;
  }
  if (length > 0) std::memcpy(bytes_ + writePosition_, data, length);
  writePosition_ += length;
  bytes_[writePosition_++] = kFs;
}

std::size_t SendMessage::closeFrame() {
  if (writePosition_ == 0) return 0;
  // A second close without a purge rewrites the same end byte, so sending again repeats the frame.
  bytes_[writePosition_ - 1] = kEtx;
  return writePosition_;
}

}  // namespace zeltlink
