// Figures of one command exchange as a caller of libzeltcmd.so sees them, against
// the printer simulator on a pseudo-terminal:
//  - 1,000 exchanges with a printer that answers at once: rate, time per exchange
//    (all of it added by the host, the device taking no time) and the processor time
//    the calling thread spent waiting;
//  - one exchange held for 2 s by BEL bytes: the processor time the caller spent waiting.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "printer_simulator.h"
#include "zeltcmd.h"
#include "zeltcmd_library.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kExchanges = 1000;
constexpr unsigned char kBel = 0x07;

double threadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Measure {
  double wallSeconds;
  double cpuSeconds;
};

template <typename Work>
Measure measure(Work work) {
  double cpuBefore = threadCpuSeconds();
  Clock::time_point wallBefore = Clock::now();
  work();
  return {std::chrono::duration<double>(Clock::now() - wallBefore).count(), threadCpuSeconds() - cpuBefore};
}

template <typename Command>
Measure runRepeatedly(Command command, int& failures) {
  return measure([&] {
    for (int i = 0; i < kExchanges; ++i) failures += command() != 0;
  });
}

void report(const char* label, const Measure& m) {
  std::printf("  %-8s %7.0f /s  %7.1f us wall  %6.1f us caller CPU each  (%4.1f %% of one core)\n", label,
              kExchanges / m.wallSeconds, m.wallSeconds * 1e6 / kExchanges, m.cpuSeconds * 1e6 / kExchanges,
              100.0 * m.cpuSeconds / m.wallSeconds);
}

// The caller's processor time covers the whole command (request, log line, worker
// start and the wait), so it bounds the time spent waiting from above.
bool runExchanges(const zelt_test::LoadedLibrary& zeltcmd) {
  auto obtenerEstado = ZELT_RESOLVE(zeltcmd, ObtenerEstado);
  std::string answer(ZELTCMD_ANSWER_SIZE, '\0');
  int failures = 0;
  std::printf("%d exchanges each, printer answering at once:\n", kExchanges);
  report("log on", runRepeatedly([&] { return obtenerEstado(answer.data()); }, failures));
  ::setenv("ZELTLINK_LOG", "", 1);
  report("log off", runRepeatedly([&] { return obtenerEstado(answer.data()); }, failures));
  ::unsetenv("ZELTLINK_LOG");
  return failures == 0;
}

zelt_sim::Reply busyForTwoSecondsThenAnswer() {
  zelt_sim::Reply reply{{0ms, {kBel}}};
  for (int i = 1; i < 8; ++i) reply.push_back({250ms, {kBel}});
  reply.push_back({250ms, zelt_sim::dataAnswer({"OK"})});
  return reply;
}

bool runHeldExchange(const zelt_test::LoadedLibrary& zeltcmd, zelt_sim::PrinterSimulator& printer) {
  printer.queueReply(busyForTwoSecondsThenAnswer());
  std::string answer(ZELTCMD_ANSWER_SIZE, '\0');
  int result = -1;
  Measure m = measure([&] { result = ZELT_RESOLVE(zeltcmd, ObtenerEstado)(answer.data()); });
  std::printf("1 exchange held by BEL: %.3f s, caller CPU %.2f ms (%.2f %% of one core)\n", m.wallSeconds,
              m.cpuSeconds * 1e3, 100.0 * m.cpuSeconds / m.wallSeconds);
  return result == 0;
}

}  // namespace

int main() {
  zelt_test::ZeltcmdLibrary library(zelt_test::LinkInFolder::Present);
  const zelt_test::LoadedLibrary& zeltcmd = library.library();
  zelt_test::TemporaryFolder logFolder;
  zelt_test::CurrentDirectory inLogFolder(logFolder.path());
  zelt_sim::PrinterSimulator printer;
  printer.setDefaultReply(zelt_sim::answerWith(zelt_sim::dataAnswer({"OK", "0000"})));
  ::setenv("FISCAL_COM1", printer.devicePath().c_str(), 1);
  if (ZELT_RESOLVE(zeltcmd, AbrirPuerto)(1, 115200) != 0) {
    std::fprintf(stderr, "cannot open the simulator's port\n");
    return 1;
  }
  bool ok = runExchanges(zeltcmd);
  ok = runHeldExchange(zeltcmd, printer) && ok;
  ZELT_RESOLVE(zeltcmd, CerrarPuerto)();
  if (!ok) std::fprintf(stderr, "some exchanges failed\n");
  return ok ? 0 : 1;
}
