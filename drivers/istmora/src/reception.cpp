/*
 * Stores answer data either in memory, keeping only the first bytes asked for while counting all,
 * or in a file, where the first data frame is a directory entry that only announces the download's
 * size.
 */
#include "reception.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace istmora {
namespace {

constexpr std::size_t kDirectoryEntrySize = 32;
constexpr std::size_t kEntrySizeOffset = 28;

// Size announced by a directory entry, least significant byte first. A short
// entry counts its missing bytes as zero.
std::uint64_t announcedSize(std::span<const std::uint8_t> entry) {
    std::uint64_t size = 0;
    // Bytes 28 to 31, e.g. 00 10 00 00, give 0x1000 = 4096.
    for (std::size_t i = 4; i-- > 0;) {
        const std::size_t at = kEntrySizeOffset + i;
        size = (size << 8) | (at < entry.size() ? entry[at] : 0);
    }
    return size;
}

}  // namespace

std::size_t MemoryReception::store(std::span<const std::uint8_t> data) {
    const std::size_t room = keep_ - std::min(keep_, bytes_.size());
    const auto kept = data.first(std::min(room, data.size()));
    bytes_.insert(bytes_.end(), kept.begin(), kept.end());
    total_ += data.size();
    return data.size();
}

std::vector<std::uint8_t> MemoryReception::bytes() const {
    std::vector<std::uint8_t> answer(bytes_);
    answer.resize(keep_, 0);
    return answer;
}

std::size_t DownloadReception::store(std::span<const std::uint8_t> data) {
    if (!directorySeen_) {
        directorySeen_ = true;
        expected_ = announcedSize(data.first(std::min(data.size(), kDirectoryEntrySize)));
        // The directory entry is not written and counts as zero received bytes.
        return 0;
    }
    std::size_t done = 0;
    // Partial writes and EINTR are retried; after another error writing stops, yet the frame still
    // counts as received.
    while (done < data.size() && !writeFailed_) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR) writeFailed_ = true;
    }
    return data.size();
}

}  // namespace istmora
