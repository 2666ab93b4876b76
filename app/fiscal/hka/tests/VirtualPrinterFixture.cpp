/*
 * Gives the tests their shared helpers: the worked documents, a temporary folder, file and line
 * readers, and PrinterSession. PrinterSession drives any HkaLibrary through SendCmd,
 * UploadStatusCmd and ReadFpStatus. VirtualPrinterTest builds a VirtualHkaPrinter in a printer
 * subfolder with fixed serial, RUC, DV and clock. It opens the port on each restart, and a fresh
 * session is made for every call.
 */
#include "VirtualPrinterFixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace fiscal::testing {

// Its final command closes the invoice; tests that drop it keep the document open for payments.
const std::vector<std::string> workedInvoice = {
    "jR8-123-456", "jSCLIENTE DE PRUEBA", "j1VEND: MOSTRADOR", "!000000125000002000|A-100| TORNILLO",
    "3",           "j1GRACIAS POR SU COMPRA", "101"};

// The jF line names the affected document, which the journal shows as DOCUMENTO AFECTADO.
const std::vector<std::string> workedCreditNote = {
    "jR8-123-456", "jSCLIENTE DE PRUEBA", "jFABC1234567890-000153", "j1VEND: MOSTRADOR",
    "d1000000125000002000|A-100| TORNILLO", "3", "j1GRACIAS POR SU COMPRA", "101"};

TemporaryFolder::TemporaryFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "hka-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string's buffer becomes the created path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as written, and a missing file yields an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string lineContaining(const std::string& text, const std::string& needle)
{
    auto at = text.find(needle);
    if (at == std::string::npos)
        return {};
    auto start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    // When the match is on the last line with no newline, find gives npos and substr stops at the
    // text's end.
    return text.substr(start, text.find('\n', at) - start);
}

PrinterSession::PrinterSession(HkaLibrary& library, std::filesystem::path answerFile)
    : library_(library), answerFile_(std::move(answerFile))
{
}

int PrinterSession::send(const std::string& command)
{
    int status = -1, error = -1;
    // EXPECT rather than ASSERT so the error code is still returned after a failed call.
    EXPECT_TRUE(library_.SendCmd(status, error, command)) << command;
    return error;
}

void PrinterSession::sendAll(const std::vector<std::string>& commands)
{
    for (const auto& command : commands)
        ASSERT_EQ(send(command), 0) << command;
}

std::string PrinterSession::status(const std::string& request)
{
    int status = -1, error = -1;
    // Removing the old answer first means whatever is read back is this request's answer.
    std::filesystem::remove(answerFile_);
    EXPECT_TRUE(library_.UploadStatusCmd(status, error, request, answerFile_.string()));
    EXPECT_EQ(error, 0) << request;
    std::ifstream in(answerFile_, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    return firstLine;
}

int PrinterSession::statusCode()
{
    int status = -1, error = -1;
    EXPECT_TRUE(library_.ReadFpStatus(status, error));
    return status;
}

std::string field(const std::string& answer, std::size_t position, std::size_t length)
{
    // Position 22, length 8 reads characters 21 to 28 counting from zero.
    return answer.substr(position - 1, length);
}

VirtualPrinterTest::VirtualPrinterTest() { restart(); }

VirtualHkaSettings VirtualPrinterTest::settings() const
{
    VirtualHkaSettings settings;
    settings.folder = folder.path() / "printer";
    settings.serial = "ABC1234567890";
    settings.ruc = "155596713-2-2015";
    settings.dv = "59";
    settings.clock = [] {
        std::tm local{};
        local.tm_year = 2026 - 1900;
        // tm_mon counts from zero, so 2 is March; tm_isdst -1 lets mktime choose, and S1 shows
        // 103045 and 140326 in any zone.
        local.tm_mon = 2;
        local.tm_mday = 14;
        local.tm_hour = 10;
        local.tm_min = 30;
        local.tm_sec = 45;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    };
    return settings;
}

void VirtualPrinterTest::restart(const VirtualHkaSettings& settings)
{
    // The old object is destroyed before the new one is built on the same folder.
    printer.reset();
    printer = std::make_unique<VirtualHkaPrinter>(settings);
    ASSERT_TRUE(printer->OpenFpctrl("VIRTUAL"));
}

void VirtualPrinterTest::storeState(const hka::VirtualHkaState& state)
{
    // Writes the state file and restarts, so the new printer object starts from it.
    hka::saveState(virtualHkaStateFile(settings().folder), state);
    restart();
}

std::string VirtualPrinterTest::journal() const { return readFile(virtualHkaJournalFile(settings().folder)); }

std::string VirtualPrinterTest::commandLog() const { return readFile(virtualHkaCommandLog(settings().folder)); }

// Each call makes a new session, with the answer file in the test folder, outside the printer
// subfolder.
PrinterSession VirtualPrinterTest::session() { return PrinterSession(*printer, folder.path() / "tfhka.res"); }

}  // namespace fiscal::testing
