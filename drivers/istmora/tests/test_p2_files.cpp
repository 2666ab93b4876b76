// The printer's file store, downloads and reprints against the simulated printer.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_p2_fixture.h"

using namespace istmora_test;
using istmora_sim::Bytes;

namespace {

// Reads the whole file as bytes. A missing file reads as an empty string.
std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The printer keys its files by the 11-character space-padded name. The tests pass names already
// padded, while the library is given the short form, such as "NOTA.TXT".
void storeFile(istmora_sim::PrinterSimulator& sim, const std::string& name, const std::string& content) {
    sim.updatePrinter([&](istmora_sim::PrinterState& p) { p.files[name] = Bytes(content.begin(), content.end()); });
}

}  // namespace

class FileStore : public SimulatedPrinterTest {};

// The file name goes out padded with spaces to 11 bytes. A 300-byte write sends one command 14 of
// 44 bytes, and the store ends up with exactly those 44 bytes.
TEST_F(FileStore, WriteSendsAtMost255BytesACall) {
    ASSERT_EQ(WCreateFile("LOGO.BMP"), 1);
    EXPECT_EQ(sent(13).at(0), Bytes({'L', 'O', 'G', 'O', '.', 'B', 'M', 'P', ' ', ' ', ' '}));
    const std::string data(300, 'd');
    ASSERT_EQ(WWriteFile(data.data(), 300), 1);
    EXPECT_EQ(sent(14).at(0).size(), 44u);
    ASSERT_EQ(WCloseFile(), 1);
    EXPECT_EQ(sim_.printer().files.at("LOGO.BMP   ").size(), 44u);
}

// The list file has 16 slots of 12 bytes each: an 11-byte name and a feed, with unused slots as 11
// NULs. The 5000-byte file spans several answer frames and still downloads whole, at 100%.
// Deletion sends a 15-byte payload.
TEST_F(FileStore, ListDownloadAndDelete) {
    storeFile(sim_, "NOTA.TXT   ", std::string(5000, 'n'));  // more than one frame
    storeFile(sim_, "A.TXT      ", "hola");

    ASSERT_EQ(WListarArchivos(), 0);
    const std::string list = fileContent("fileList");
    ASSERT_EQ(list.size(), 16u * 12);
    EXPECT_EQ(list.substr(0, 12), "A.TXT      \n");
    EXPECT_EQ(list.substr(12, 12), "NOTA.TXT   \n");
    EXPECT_EQ(list.substr(24, 12), std::string(11, '\0') + "\n");

    ASSERT_EQ(WDownFile("NOTA.TXT", "nota.txt"), 0);
    EXPECT_EQ(fileContent("nota.txt"), std::string(5000, 'n'));
    EXPECT_DOUBLE_EQ(getDownPercentage(), 100.0);

    ASSERT_EQ(WDeleteFile("NOTA.TXT"), 0);
    EXPECT_EQ(sent(5).at(0).size(), 15u);
    EXPECT_EQ(sim_.printer().files.count("NOTA.TXT   "), 0u);
}

TEST_F(FileStore, EmptyStoreListsSixteenEmptyNames) {
    ASSERT_EQ(WListarArchivos(), 0);
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += std::string(11, '\0') + "\n";
    EXPECT_EQ(fileContent("fileList"), expected);
}

// A null or empty printer name returns 16 and flags the input error before any command is sent.
TEST_F(FileStore, DownloadWithoutAPrinterNameIsRefused) {
    EXPECT_EQ(WDownFile(nullptr, "x"), 16);
    EXPECT_EQ(WDownFile("", "x"), 16);
    EXPECT_TRUE(inputError());
    EXPECT_TRUE(sim_.commands().empty());
}

// A relative path climbing out of the working folder and an absolute path are both refused with
// 16. Neither sends the download command 1, and the last status reads -1. A symbolic link at
// "fileList" makes the listing fail with 16 without creating its target.
TEST_F(FileStore, LocalFilesStayInTheCurrentFolder) {
    storeFile(sim_, "A.TXT      ", "hola");
    const auto outside = folder_ / "outside";
    std::filesystem::create_directory(outside);
    std::filesystem::current_path(folder_ / "outside");
    std::filesystem::create_directory("work");
    std::filesystem::current_path("work");

    EXPECT_EQ(WDownFile("A.TXT", "../stolen"), 16);
    EXPECT_EQ(WDownFile("A.TXT", (outside / "stolen").c_str()), 16);
    EXPECT_FALSE(std::filesystem::exists(outside / "stolen"));
    EXPECT_TRUE(sent(1).empty());
    EXPECT_EQ(ReadLastStatus(nullptr), -1);

    // A link planted under the list's name is not followed out of the folder.
    ASSERT_EQ(symlink((outside / "target").c_str(), "fileList"), 0);
    EXPECT_EQ(WListarArchivos(), 16);
    EXPECT_FALSE(std::filesystem::exists(outside / "target"));
}

// Formatting empties the simulated store. Each of the four calls sends exactly one of the commands
// 19, 20, 17 and 18.
TEST_F(FileStore, MaintenanceCommandsSucceedOnAGoodTransaction) {
    storeFile(sim_, "A.TXT      ", "hola");
    EXPECT_EQ(IfFormatSD(), 1);
    EXPECT_TRUE(sim_.printer().files.empty());
    EXPECT_EQ(IfReset(), 1);
    EXPECT_EQ(IFCreateImageFiscal(), 1);
    EXPECT_EQ(IFWriteImageFiscal(), 1);
    for (std::uint8_t code : {19, 20, 17, 18}) EXPECT_EQ(sent(code).size(), 1u) << int(code);
}

class Reprints : public SimulatedPrinterTest {};

// For printCopiasTrNoFiscales(1, 2, 3, 4, 7), the kind byte at 28 is 3, not the 7 passed in. Bytes
// 15, 19, 23 and 27 are the low bytes of the big-endian words at 12, 16, 20 and 24, holding 3, 4,
// 1 and 2. The index file is then downloaded into "index".
TEST_F(Reprints, SearchRecordCarriesTheNumbersAndTheKind) {
    storeFile(sim_, "INDEXFILE  ", "indice");
    ASSERT_EQ(printCopiasTrNoFiscales(1, 2, 3, 4, 7), 1);
    const Bytes search = sent(89).at(0);
    ASSERT_EQ(search.size(), 32u);
    EXPECT_EQ(search[28], 3);
    EXPECT_EQ(search[15], 3);
    EXPECT_EQ(search[19], 4);
    EXPECT_EQ(search[23], 1);
    EXPECT_EQ(search[27], 2);
    EXPECT_EQ(fileContent("index"), "indice");
    const Bytes download = sent(1).at(0);
    EXPECT_EQ(std::string(download.begin(), download.begin() + 11), "INDEXFILE  ");

    // The fiscal variant carries the passed 7 as its kind. The Z variant carries 0, with its first
    // argument 5 in the low byte at 23.
    ASSERT_EQ(printCopiasTrFiscales(1, 2, 3, 4, 7), 1);
    EXPECT_EQ(sent(88).at(0)[28], 7);
    ASSERT_EQ(printCopiasZetas(5, 6, 7, 8), 1);
    EXPECT_EQ(sent(87).at(0)[28], 0);
    EXPECT_EQ(sent(87).at(0)[23], 5);
}
