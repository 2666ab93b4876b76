// The outgoing message: a start byte and fields, each followed by a separator,
// closed into a frame when it is sent.
#pragma once

#include <cstddef>

#include "frame_bytes.h"

namespace zeltlink {

class SendMessage {
 public:
  // Zero-fills the buffer, rewinds, and marks the next field as the first of a fresh frame.
  void purge();
  // The port writes a start byte when it opens, so a message built without a purge
  // still begins with one.  Dropped when the buffer has no room left.
  void putStartByte();

  bool isNew() const { return isNew_; }
  bool fits(std::size_t fieldLength) const;
  // Caller checks fits() first.  Starts a fresh frame when isNew().
  void addField(const unsigned char* data, std::size_t length);

  // Turns the separator after the last field into the end byte.
  // Returns the frame length; 0 when there is nothing to send.
  std::size_t closeFrame();

  const unsigned char* data() const { return bytes_; }
  std::size_t length() const { return writePosition_; }

 private:
  // Room for every field byte plus the start byte and the last separator.
  static constexpr std::size_t kCapacity = kFieldCapacity + 2;

  unsigned char bytes_[kCapacity] = {};
  std::size_t writePosition_ = 0;
  bool isNew_ = false;
};

}  // namespace zeltlink
