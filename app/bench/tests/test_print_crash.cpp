// The short form of the crash harness, run by CTest: 50 files, 10 SIGKILLs of
// `tarnelkav --service` on the virtual HKA printer; on the spooler simulator the kills
// hit the service or the simulator. Every document printed once, stored, no file left.
#include "CrashHarness.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {
void expectClean(const CrashRunResult& r, int files)
{
    std::cout << r.printed << " printed, " << r.kills << " kills, " << r.starts << " starts, lost " << r.lost
              << ", doubled " << r.doubled << ", found printed by the counter " << r.foundPrinted << ", " << r.seconds
              << " s\n";
    EXPECT_EQ(r.lost, 0);
    EXPECT_EQ(r.doubled, 0);
    EXPECT_EQ(r.unstored, 0);
    EXPECT_EQ(r.filesLeft, 0);
    EXPECT_EQ(r.inDoubt, 0);
    EXPECT_EQ(r.printed, files);
    EXPECT_GT(r.kills, 0);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join("\n").toStdString();
}

CrashRunOptions shortForm(int idImpresora, quint32 seed)
{
    CrashRunOptions o;
    o.program = TARNELKAV_PROGRAM;
    o.idImpresora = idImpresora;
    o.killSpooler = idImpresora != 3;
    o.seed = seed;
    return o;
}
}

TEST(PrintCrash, VirtualHkaPrinterKilledTenTimes)
{
    expectClean(runCrashHarness(shortForm(3, 17)), 50);
}

TEST(PrintCrash, SpoolerSimulatorAndServiceKilledTenTimes)
{
    expectClean(runCrashHarness(shortForm(5, 29)), 50);
}
