/*
 * Implements the HkaLibrary calls over VirtualHkaEngine. Each call goes through exchange: it
 * checks the simulated line (port open, no injected no-answer), takes the folder lock with
 * takeFolder (reloading the memory from disk), runs the call's body, and releases the lock unless
 * a document is still open. SendCmd logs and counts the command in receive, applies injected
 * faults, then parses and executes it through carryOut. UploadStatusCmd accepts only status
 * requests and writes the answer to a file. Every refusal passes through refuse, so lastRefusal
 * and the engine's journal note always agree.
 */
#include "VirtualHkaPrinter.h"

#include "AtomicFile.h"
#include "HkaCodes.h"

#include <stdexcept>
#include <system_error>

namespace fiscal {
namespace {

// engine_ is built from this function's result, so the settings are validated and the folder is
// created before the engine and the later-declared locks are constructed.
const VirtualHkaSettings& checked(const VirtualHkaSettings& settings)
{
    if (settings.folder.empty())
        throw std::invalid_argument("Impresora virtual: falta la carpeta de trabajo");
    if (settings.serial.size() != 13)
        throw std::invalid_argument("Impresora virtual: el numero de registro debe tener 13 caracteres: \""
                                    + settings.serial + "\"");
    if (settings.ruc.size() > 20 || settings.dv.size() > 2)
        throw std::invalid_argument("Impresora virtual: el RUC admite 20 caracteres y el DV 2");
    if (settings.priceDecimals != 2 && settings.priceDecimals != 3)
        throw std::invalid_argument("Impresora virtual: los precios llevan 2 o 3 decimales");
    // Rates are in hundredths of a percent, so 10000 is 100 % and 1500 is 15 %.
    for (int rate : settings.taxRates) {
        if (rate < 0 || rate > 10000)
            throw std::invalid_argument("Impresora virtual: tasa de impuesto fuera de 0 a 100 %");
    }
    // The error_code overload turns a failure into the documented std::runtime_error. A folder
    // that already exists is not a failure.
    std::error_code failure;
    std::filesystem::create_directories(settings.folder, failure);
    if (failure)
        throw std::runtime_error("Impresora virtual: no se pudo crear la carpeta " + settings.folder.string() + ": "
                                 + failure.message());
    return settings;
}

// Uses the same parser as SendCmd, so parse refusals come back unchanged. Any other well-formed
// command, such as an item line, is refused with InvalidCommand.
std::variant<hka::StatusRequest, hka::Refusal> statusRequestOf(const std::string& command)
{
    auto parsed = hka::parseHkaCommand(command);
    if (const auto* refusal = std::get_if<hka::Refusal>(&parsed))
        return *refusal;
    if (const auto* request = std::get_if<hka::StatusRequest>(&std::get<hka::HkaCommand>(parsed)))
        return *request;
    return hka::Refusal{hka::error::InvalidCommand, "UploadStatusCmd solo lee los estados S1 y S2"};
}

}  // namespace

VirtualHkaPrinter::VirtualHkaPrinter(const VirtualHkaSettings& settings)
    : faults_(settings.faults)
    , commandLog_(virtualHkaCommandLog(settings.folder))
    , busyWait_(settings.busyWait)
    , engine_(checked(settings))
    , folderLock_(virtualHkaLockFile(settings.folder))
    , exclusivePort_(settings.exclusivePort)
    , portLock_(virtualHkaPortLockFile(settings.folder))
{
    // What a killed command left on the tape goes now, unless another program is printing.
    if (folderLock_.acquire(std::chrono::milliseconds(0))) {
        engine_.reload();
        // Released at once; each later call takes the folder again through takeFolder.
        folderLock_.release();
    }
}

bool VirtualHkaPrinter::takeFolder(int& error)
{
    // Still held only because this object left a document open, and no other program could have
    // written meanwhile, so the memory in the engine is current and is not reloaded.
    if (folderLock_.held())
        return true;
    try {
        if (!folderLock_.acquire(busyWait_)) {
            error = hka::error::NoAnswer;  // as a printer whose line another program holds
            return false;
        }
        // Another program may have changed the memory since this object last held the folder.
        engine_.reload();
        return true;
    } catch (const std::system_error&) {
        error = hka::error::FileOpen;
    } catch (const std::runtime_error&) {
        error = hka::error::FiscalMemory;
    }
    // A failed reload gives the lock back, so a damaged state file does not block other programs.
    folderLock_.release();
    return false;
}

// The folder stays held while a document is open: another program's commands would
// otherwise land in it, or close the day under it.
template <class Body>
bool VirtualHkaPrinter::exchange(int& status, int& error, Body body)
{
    // Short-circuit: the folder is taken only when the line answers, so a closed port never locks
    // out other programs.
    if (!answering(status, error) || !takeFolder(error))
        return false;
    const bool answered = body();
    // Decided after the body: a command that opened a document keeps the folder across calls, and
    // the call that closes or cancels it releases it.
    if (!engine_.documentOpen())
        folderLock_.release();
    return answered;
}

void VirtualHkaPrinter::setFaults(const VirtualHkaFaults& faults)
{
    faults_ = faults;
    // Both failAtCommand and loseAnswerAtCommand compare against this counter. With failAtCommand
    // 3, the third command received after this call is refused.
    commandsSinceFaults_ = 0;
}

bool VirtualHkaPrinter::OpenFpctrl(const std::string& port)
{
    // The port lock is tried only when the other checks pass, with zero wait, so a second
    // program's OpenFpctrl fails at once instead of waiting.
    portOpen_ = !port.empty() && !faults_.portOpenFails &&
                (!exclusivePort_ || portLock_.acquire(std::chrono::milliseconds(0)));
    return portOpen_;
}

bool VirtualHkaPrinter::CloseFpctrl()
{
    portOpen_ = false;
    portLock_.release();
    return true;
}

bool VirtualHkaPrinter::CheckFprinter() { return portOpen_ && !faults_.noAnswer; }

bool VirtualHkaPrinter::answering(int& status, int& error) const
{
    status = hka::status::Unknown;
    // A closed port wins over an injected no-answer fault.
    error = !portOpen_ ? hka::error::Communication : faults_.noAnswer ? hka::error::NoAnswer : hka::error::None;
    return error == hka::error::None;
}

bool VirtualHkaPrinter::ReadFpStatus(int& status, int& error)
{
    return exchange(status, error, [&] {
        status = engine_.statusCode();
        // Out of paper is reported as an error, but the call still answers with the real status
        // code.
        error = faults_.paperOut ? hka::error::PaperOut : hka::error::None;
        return true;
    });
}

int VirtualHkaPrinter::receive(const std::string& command)
{
    // Cleared first so that an accepted command leaves it empty.
    lastRefusal_.clear();
    try {
        // Logged before any check, so commands that are later refused or fail by injection still
        // appear in the log.
        hka::appendToFile(commandLog_, command + "\n");
    } catch (const std::system_error& failure) {
        return refuse(command, {hka::error::FileOpen, failure.what()});
    }
    // The counter is at least 1 after the increment, so failAtCommand 0 never matches. Status
    // uploads count too.
    if (++commandsSinceFaults_ == faults_.failAtCommand)
        return refuse(command, {faults_.failError, "falla provocada en el comando " + std::to_string(commandsSinceFaults_)});
    return hka::error::None;
}

int VirtualHkaPrinter::refuse(const std::string& command, const hka::Refusal& refusal)
{
    lastRefusal_ = refusal.reason;
    // The engine notes the refusal in the journal, as the RECHAZADO line the tests look for.
    engine_.noteRefusal(command, refusal);
    return refusal.error;
}

std::optional<hka::Refusal> VirtualHkaPrinter::carryOut(const std::string& command)
{
    // Checked before parsing, so with no paper even a malformed command gets PaperOut. It is
    // checked after receive, so the command is still logged and counted.
    if (faults_.paperOut)
        return hka::Refusal{hka::error::PaperOut, "sin papel"};
    auto parsed = hka::parseHkaCommand(command);
    if (const auto* refusal = std::get_if<hka::Refusal>(&parsed))
        return *refusal;
    return engine_.execute(std::get<hka::HkaCommand>(parsed));
}

bool VirtualHkaPrinter::SendCmd(int& status, int& error, const std::string& command)
{
    return exchange(status, error, [&] {
        error = receive(command);
        if (error == hka::error::None) {
            if (auto refusal = carryOut(command))
                error = refuse(command, *refusal);
        }
        // Read after execution, so it reflects a document that this command opened or closed.
        status = engine_.statusCode();
        // The command has already been carried out and saved. Only the caller sees the failure,
        // and exchange still releases the folder when no document is open.
        return !answerLost(status, error);
    });
}

// The printer did what it was told, but its answer never reached the program.
bool VirtualHkaPrinter::answerLost(int& status, int& error) const
{
    // Zero disables this fault. With loseAnswerAtCommand 2, the second command received runs but
    // returns false with NoAnswer. If failAtCommand has the same number, that command is refused
    // and its answer is lost too.
    if (faults_.loseAnswerAtCommand == 0 || commandsSinceFaults_ != faults_.loseAnswerAtCommand)
        return false;
    status = hka::status::Unknown;
    error = hka::error::NoAnswer;
    return true;
}

bool VirtualHkaPrinter::UploadStatusCmd(int& status, int& error, const std::string& command,
                                        const std::string& answerFile)
{
    return exchange(status, error, [&] {
        status = engine_.statusCode();
        error = receive(command);
        // Once the folder is taken, UploadStatusCmd always returns true; any failure is reported
        // only through error.
        if (error != hka::error::None)
            return true;
        auto request = statusRequestOf(command);
        if (const auto* refusal = std::get_if<hka::Refusal>(&request)) {
            error = refuse(command, *refusal);
            return true;
        }
        try {
            hka::writeFileAtomically(
                answerFile, engine_.statusAnswer(std::get<hka::StatusRequest>(request).number) + "\n", false);
        } catch (const std::system_error& failure) {
            error = refuse(command, {hka::error::FileOpen, failure.what()});
            return true;
        }
        // Paper out does not stop the answer file from being written; it only sets the error.
        error = faults_.paperOut ? hka::error::PaperOut : hka::error::None;
        return true;
    });
}

}  // namespace fiscal
