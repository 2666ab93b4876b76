// Opening, checking and scanning the printer's port.
#include "port_check.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "config_file.h"
#include "istmora.h"
#include "library_state.h"
#include "link.h"
#include "link_ops.h"
#include "link_state.h"

namespace istmora {
namespace {

// The scan tries COM1 up to COM254.
constexpr int kLastScannedPort = 254;
// Only the first five characters of the port text count, so at most two digits after "COM" are
// read.
constexpr std::size_t kPortTextChars = 5;
constexpr std::size_t kWidePortNameChars = 12;
// Room for "\\.\COM254" (ten characters) plus the terminator in the caller's buffer.
constexpr std::size_t kScanBufferChars = 11;

void logBanner() {
    logLine("istmora 3.0.7\r\n");
    logLine("\r\n");
}

std::string portName(int number) { return "\\\\.\\COM" + std::to_string(number); }

// Number behind the first three characters of "COM12", as a C library would
// read it (leading blanks, stops at the first non-digit); 0 when none.
int portNumberFromText(const char* text) {
    if (!text) return 0;
    std::string kept(text, strnlen(text, kPortTextChars));
    return kept.size() > 3 ? std::atoi(kept.c_str() + 3) : 0;
}

std::string narrowPortName(const wchar_t* name) {
    std::string narrow;
    // Characters outside ASCII become '?', and at most twelve are read.
    for (std::size_t i = 0; name && i < kWidePortNameChars && name[i] != L'\0'; ++i)
        narrow.push_back(name[i] > 0 && name[i] < 0x80 ? static_cast<char>(name[i]) : '?');
    return narrow;
}

}  // namespace

bool portCheck() {
    logBanner();
    logLine("Check is printer port is open...\r\n");
    // Every check reloads the configuration, creating it when missing, and resets the scrambling
    // byte to zero before looking at the port.
    loadConfigRecord(MissingConfig::Create);
    linkState().scramblingByte = 0;
    if (portIsOpen()) {
        logLine("Puerto de impresora abierto.\r\n");
        return true;
    }
    // A closed port gets one reopening attempt; failing it makes the check fail.
    if (reopenPort() != kLinkOk) {
        logLine("ERROR, No se ha encontrado la impresora en el puerto y no se pudo reabrir.\r\n");
        return false;
    }
    logLine("Puerto de impresora REabierto.\r\n");
    return true;
}

}  // namespace istmora

using namespace istmora;

extern "C" {

int CheckPrinterIsOpen(void) { return portCheck() ? 1 : 0; }

int WOpenPort(const char* port) {
    auto& config = libraryState().config;
    libraryState().linkDetail.fill(0);
    logBanner();
    const int number = portNumberFromText(port);
    logLine("Check is printer port is open...\r\n");
    // The scrambling byte is reset only when loading the configuration reports true.
    if (loadConfigRecord(MissingConfig::DefaultsOnly)) linkState().scramblingByte = 0;

    closePort();
    logLine("Puerto de impresora cerrado leyendo configuracion de puerto...\r\n");
    config.portNumber = number;
    logLine("Intentando abrir puerto %d...\r\n", number);

    const std::string name = portName(number);
    // Opens and closes with the working read constant, then probes, which leaves the port closed;
    // only after a good probe is the port opened again for work.
    openPort(name, kLinkBaud, linkState().timings.workReadConstantMs);
    closePort();
    if (presenceProbe(name, kLinkBaud) != kLinkOk) {
        logLine("Error al abrir el puerto configurado.\r\n");
        markFailure();
        return 0;
    }
    logLine("Exito, puerto de impresora habilitado en %d...\r\n", number);
    openPort(name, kLinkBaud, linkState().timings.workReadConstantMs);
    SetXorByte(0);

    config.scramblingCopy = 0;
    // The check value is recomputed after the port number and scrambling copy change; the status
    // pre-check runs for its refresh of line width and text mode, its result unused.
    config.check = configCheck(config);
    statusPreCheckBlocks();
    return 1;
}

int WClosePort(void) {
    closePort();
    return 0;
}

int ScanImpPort(wchar_t* portNameOut) {
    // Stops at the first port that answers the probe and copies its name, cut to ten characters,
    // into the caller's buffer; returns 1 whether or not any port answered.
    for (int number = 1; number <= kLastScannedPort; ++number) {
        const std::string name = portName(number);
        logLine("Sending KeepAlive con COM%d...", number);
        if (presenceProbe(name, kLinkBaud) != kLinkOk) {
            logLine("Printer is missing\r\n");
            continue;
        }
        logLine("Printer found!\r\n");
        if (portNameOut) {
            std::size_t i = 0;
            for (; i + 1 < kScanBufferChars && i < name.size(); ++i) portNameOut[i] = static_cast<wchar_t>(name[i]);
            portNameOut[i] = L'\0';
        }
        break;
    }
    return 1;
}

// The probe result is not passed on; the function returns 0 either way.
int WSendKeepAlive(const wchar_t* portNameIn, int baud) {
    presenceProbe(narrowPortName(portNameIn), baud);
    return 0;
}

}  // extern "C"
