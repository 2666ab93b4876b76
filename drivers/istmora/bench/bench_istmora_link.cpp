// Link figures: CRC-16 throughput, and command transactions (command, ACK,
// one data frame, RST) against the printer simulator on a pseudo-terminal.
// The link's own share is the CPU time of the calling thread; the simulator
// answers from a thread of its own.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "crc16.h"
#include "link.h"
#include "link_ops.h"
#include "link_state.h"
#include "sim/printer_simulator.h"

using namespace istmora;
using Clock = std::chrono::steady_clock;

namespace {

// A 1 MiB buffer hashed 200 times.
constexpr std::size_t kCrcBytes = 1 << 20;
constexpr int kCrcRounds = 200;
constexpr int kTransactions = 1000;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void benchCrc() {
    std::vector<std::uint8_t> buffer(kCrcBytes);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 31 + 7);
    std::uint16_t sink = 0;
    const auto start = Clock::now();
    // Each round's CRC feeds the next and is printed, so the work has a visible result.
    for (int round = 0; round < kCrcRounds; ++round) sink ^= crc16Update(sink, buffer);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // MB here means 10^6 bytes: 200 × 1.048576 MB divided by the elapsed seconds.
    std::printf("CRC-16/XMODEM: %.0f MB/s over a 1 MB buffer (check %04X)\n",
                kCrcRounds * (kCrcBytes / 1e6) / seconds, sink);
}

// Keeps the diagnostic lines out of the figures' way.
class QuietStdout {
public:
    // Saves descriptor 1 and flushes stdout first, so output already buffered still reaches the
    // terminal before descriptor 1 is pointed at /dev/null.
    QuietStdout() : saved_(dup(1)) {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        ::close(null);
    }
    // Flushes the quiet output to /dev/null before descriptor 1 is restored.
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

bool benchTransactions() {
    istmora_sim::PrinterSimulator sim;
    sim.attachAsPort(1);
    if (openPort("\\\\.\\COM1", kLinkBaud, linkState().timings.workReadConstantMs) != kLinkOk) {
        std::fprintf(stderr, "cannot open the simulator's port\n");
        return false;
    }
    int failures = 0;
    double wall = 0, cpu = 0;
    {
        QuietStdout quiet;
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        for (int i = 0; i < kTransactions; ++i) {
            Answer answer;
            if (commandTransaction(6, {}, answer) != kLinkOk) ++failures;
        }
        // Thread CPU time covers only this thread, so it leaves out the simulator's own thread.
        cpu = threadCpuSeconds() - cpuStart;
        wall = std::chrono::duration<double>(Clock::now() - start).count();
    }
    // The summary is printed after the QuietStdout scope has ended, so it reaches the real stdout.
    std::printf("%d transactions (command, ACK, one data frame, RST): %.0f transactions/s, "
                "%.3f ms each, link's own CPU time %.3f ms each, %d failed\n",
                kTransactions, kTransactions / wall, wall * 1000 / kTransactions, cpu * 1000 / kTransactions,
                failures);
    closePort();
    // The exit status is nonzero when any transaction failed.
    return failures == 0;
}

}  // namespace

int main() {
    benchCrc();
    return benchTransactions() ? 0 : 1;
}
