// Where the data frames of an answer go. Answers are kept in memory (only as
// much as the operation reads); downloads go to the caller's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace istmora {

class Reception {
public:
    virtual ~Reception() = default;
    // Takes the data of one new data frame; returns the number of bytes that
    // count as received (a download's directory entry does not count).
    virtual std::size_t store(std::span<const std::uint8_t> data) = 0;
    // Bytes the answer announces, 0 when unknown.
    virtual std::uint64_t expected() const { return 0; }
    virtual bool isDownload() const { return false; }
};

class MemoryReception : public Reception {
public:
    explicit MemoryReception(std::size_t keep) : keep_(keep) {}
    std::size_t store(std::span<const std::uint8_t> data) override;
    // The first `keep` bytes of the answer, zero-filled past its end.
    std::vector<std::uint8_t> bytes() const;
    std::size_t total() const { return total_; }

private:
    std::size_t keep_;
    std::size_t total_ = 0;
    std::vector<std::uint8_t> bytes_;
};

class DownloadReception : public Reception {
public:
    explicit DownloadReception(int fd) : fd_(fd) {}
    std::size_t store(std::span<const std::uint8_t> data) override;
    std::uint64_t expected() const override { return expected_; }
    bool isDownload() const override { return true; }
    bool writeFailed() const { return writeFailed_; }

private:
    int fd_;
    bool directorySeen_ = false;
    bool writeFailed_ = false;
    std::uint64_t expected_ = 0;
};

}  // namespace istmora
