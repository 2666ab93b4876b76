/*
 * Checks loadHkaLibrary: its error text names the missing file, or the library and the missing
 * function, and it returns null in both cases. The last test loads the virtual module as a shared
 * library and drives a worked invoice through the same PrinterSession the in-process tests use.
 */
#include "HkaLibraryLoader.h"
#include "VirtualPrinterFixture.h"

#include <cstdlib>

namespace fiscal::testing {
namespace {

TEST(HkaLibraryLoaderTest, MissingFileNamesTheLibrary)
{
    std::string error;
    EXPECT_EQ(loadHkaLibrary("/nonexistent/libtfhka.so", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/libtfhka.so"), std::string::npos) << error;
}

TEST(HkaLibraryLoaderTest, MissingFunctionNamesLibraryAndFunction)
{
    std::string error;
    EXPECT_EQ(loadHkaLibrary(INCOMPLETE_HKA_MODULE, error), nullptr);
    EXPECT_NE(error.find(INCOMPLETE_HKA_MODULE), std::string::npos) << error;
    EXPECT_NE(error.find("'UploadStatusCmd'"), std::string::npos) << error;
}

TEST(HkaLibraryLoaderTest, VirtualModulePrintsAWorkedInvoice)
{
    TemporaryFolder folder;
    // The module is pointed at the temporary folder through the environment, overwriting any
    // earlier value.
    ASSERT_EQ(setenv("TFHKA_VIRTUAL_FOLDER", folder.path().c_str(), 1), 0);
    std::string error;
    auto library = loadHkaLibrary(TFHKA_VIRTUAL_MODULE, error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(error, "");

    // The port is not open yet, so the printer does not answer.
    EXPECT_FALSE(library->CheckFprinter());
    ASSERT_TRUE(library->OpenFpctrl("VIRTUAL"));
    PrinterSession session(*library, folder.path() / "tfhka.res");
    session.sendAll(workedInvoice);
    EXPECT_EQ(session.statusCode(), 4);
    EXPECT_EQ(field(session.status("S1"), 22, 8), "00000001");
    // A total after the document has closed is refused with 92.
    EXPECT_EQ(session.send("3"), 92);
    EXPECT_NE(readFile(virtualHkaJournalFile(folder.path())).find("FACTURA No. 00000001"), std::string::npos);
}

}  // namespace
}  // namespace fiscal::testing
