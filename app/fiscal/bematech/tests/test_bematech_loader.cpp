// Binding the library's C functions from a shared library.

#include "BematechLibraryLoader.h"
#include "BematechTestFolder.h"

#include <cstdlib>

using namespace fiscal;
using namespace fiscal::testing;
using ::testing::HasSubstr;

namespace {

class BematechLoader : public BematechTestFolder {};

TEST_F(BematechLoader, MissingFileIsNamed) {
    const std::string path = (folder_ / "BEMAFI32.so").string();
    std::string error;
    EXPECT_EQ(loadBematechLibrary(path, error), nullptr);
    EXPECT_THAT(error, HasSubstr(path));
}

TEST_F(BematechLoader, LibraryWithoutTheFunctionsNamesTheMissingOne) {
    std::string error;
    EXPECT_EQ(loadBematechLibrary("libm.so.6", error), nullptr);
    EXPECT_THAT(error, HasSubstr("libm.so.6"));
    EXPECT_THAT(error, HasSubstr("Bematech_FI_VerificaEstadoImpresora"));
}

TEST_F(BematechLoader, VirtualPrinterModulePrintsADocument) {
    const std::filesystem::path printerFolder = folder_ / "module";
    ASSERT_EQ(setenv("BEMAFI_VIRTUAL_FOLDER", printerFolder.c_str(), 1), 0);
    std::string error = "not yet loaded";
    const std::unique_ptr<BematechLibrary> library = loadBematechLibrary(BEMAFI_VIRTUAL_MODULE, error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(error, "");

    std::string serial, counter, date, time;
    ASSERT_EQ(library->Bematech_FI_NumeroSerie(serial), BematechCode::Ok);
    EXPECT_EQ(serial, "BEMAVIRT00001  ");
    ASSERT_EQ(library->Bematech_FI_FechaHoraImpresora(date, time), BematechCode::Ok);
    EXPECT_EQ(date.size(), 6u);
    EXPECT_EQ(time.size(), 6u);

    ASSERT_EQ(printInvoice(*library, {{"A-100", "CA\xD1" "A", "2", "0001500", "00001000", "00000150"}},
                           {{"EFECTIVO", "00000000001000"}, {"TARJETA", "00000000000485"}}),
              BematechCode::Ok)
        << readText(printerFolder / "calls.log");
    ASSERT_EQ(library->Bematech_FI_ContadorCuponFiscalMFD(counter), BematechCode::Ok);
    EXPECT_EQ(counter, "000001");
    EXPECT_EQ(library->Bematech_FI_AccionaGuillotinaMFD(7), BematechCode::InvalidParameter);

    const std::string tape = readText(printerFolder / "journal.txt");
    EXPECT_THAT(tape, HasSubstr("FACTURA 00000001"));
    EXPECT_THAT(tape, HasSubstr("A-100 CAÑA"));
    EXPECT_THAT(tape, HasSubstr(tapeLine("TOTAL", "14.85")));
}

}  // namespace
