// Arbitrary line bytes through the receiver, every completed frame through the
// interpreter, and the stored data into a bounded reception.
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame_interpreter.h"
#include "receiver.h"
#include "reception.h"

using namespace istmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    LinkCounters counters{static_cast<std::uint16_t>(data[0] << 8 | data[1]),
                          static_cast<std::uint16_t>(data[2] << 8 | data[3]), data[4]};
    const std::span<const std::uint8_t> line(data + 5, size - 5);

    interpretFrame(line, counters);  // the interpreter must also survive unchecked input

    FrameReceiver receiver;
    MemoryReception answer(1000);
    DownloadReception download(-1);
    for (std::uint8_t byte : line) {
        if (receiver.feed(byte) != FrameReceiver::Step::Complete) continue;
        const Interpretation meaning = interpretFrame(receiver.frame(), counters);
        if (meaning.lastReceivedSequence) counters.lastReceivedSequence = *meaning.lastReceivedSequence;
        if (meaning.reply) counters.lastAckFlags = meaning.reply->flags;
        answer.store(meaning.newData);
        download.store(meaning.newData);
    }
    (void)answer.bytes();
    return 0;
}
