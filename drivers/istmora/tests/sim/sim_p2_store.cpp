// The simulated printer's file store: files by their 11-byte 8+3 name, one
// file open for writing at a time, a directory listing and downloads.
#include <algorithm>

#include "sim_p2_fiscal.h"

namespace istmora_sim::p2 {
namespace {

constexpr std::size_t kNameSize = 11;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kListedEntries = 16;
constexpr std::size_t kFrameData = 4089;

std::string nameIn(const Bytes& payload) {
    return std::string(payload.begin(), payload.begin() + std::min(kNameSize, payload.size()));
}

// Directory entry: the name, zeros, the size least significant byte first at 28.
Bytes directoryEntry(const std::string& name, std::size_t size) {
    Bytes entry(kEntrySize, 0);
    std::copy(name.begin(), name.end(), entry.begin());
    for (int i = 0; i < 4; ++i) entry[28 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return entry;
}

AnswerFrames createFile(const HostCommand& command, PrinterState& printer) {
    const std::string name = nameIn(command.payload);
    printer.files[name].clear();
    changeFiscalMemory([&](FiscalMemory& m) { m.openFile = name; });
    return {fiscalAnswer(printer, true)};
}

AnswerFrames writeFile(const HostCommand& command, PrinterState& printer) {
    const std::string open = fiscalMemory().openFile;
    if (open.empty()) return {fiscalAnswer(printer, false)};
    Bytes& file = printer.files[open];
    file.insert(file.end(), command.payload.begin(), command.payload.end());
    return {fiscalAnswer(printer, true)};
}

AnswerFrames closeFile(const HostCommand&, PrinterState& printer) {
    changeFiscalMemory([](FiscalMemory& m) { m.openFile.clear(); });
    return {fiscalAnswer(printer, true)};
}

AnswerFrames deleteFile(const HostCommand& command, PrinterState& printer) {
    return {fiscalAnswer(printer, printer.files.erase(nameIn(command.payload)) > 0)};
}

// Raw directory entries, no result or status bytes.
AnswerFrames listFiles(const HostCommand&, PrinterState& printer) {
    Bytes listing;
    for (const auto& [name, data] : printer.files) {
        if (listing.size() == kListedEntries * kEntrySize) break;
        const Bytes entry = directoryEntry(name, data.size());
        listing.insert(listing.end(), entry.begin(), entry.end());
    }
    if (listing.empty()) return {};
    return {listing};
}

// The directory entry first, then the content in frames of at most 4089 bytes;
// a missing file is announced with size 0 and no content.
AnswerFrames downloadFile(const HostCommand& command, PrinterState& printer) {
    const std::string name = nameIn(command.payload);
    const auto found = printer.files.find(name);
    const Bytes content = found == printer.files.end() ? Bytes{} : found->second;
    AnswerFrames frames{directoryEntry(name, content.size())};
    for (std::size_t at = 0; at < content.size(); at += kFrameData)
        frames.emplace_back(content.begin() + at, content.begin() + std::min(content.size(), at + kFrameData));
    return frames;
}

AnswerFrames formatStore(const HostCommand&, PrinterState& printer) {
    printer.files.clear();
    return {fiscalAnswer(printer, true)};
}

const CommandHandlerRegistration kRegistrations[] = {
    {13, createFile}, {14, writeFile}, {15, closeFile}, {5, deleteFile},
    {2, listFiles},   {1, downloadFile}, {19, formatStore},
};

}  // namespace
}  // namespace istmora_sim::p2
