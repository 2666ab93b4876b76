#pragma once

#include "HkaCommand.h"
#include "HkaJournal.h"
#include "VirtualHkaSettings.h"
#include "VirtualHkaState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fiscal::hka {

// Carries out parsed commands against the fiscal memory: documents, payments, copies
// and reports, each written to the journal and kept in the state file before it counts.
class VirtualHkaEngine {
public:
    // Reads the memory; reload() cuts the tape, so call it once the folder is held.
    explicit VirtualHkaEngine(const VirtualHkaSettings& settings);

    // The memory as saved, which another program may have moved; lines a killed command left
    // on the tape are cut. Throws std::runtime_error for a state file that cannot be read.
    void reload();

    // nullopt: accepted. A refused command changes nothing.
    std::optional<Refusal> execute(const HkaCommand& command);
    void noteRefusal(std::string_view command, const Refusal& refusal);

    std::string statusAnswer(int number) const;
    int statusCode() const;
    const VirtualHkaState& state() const { return state_; }
    bool documentOpen() const { return state_.document.has_value(); }

private:
    struct Work {
        VirtualHkaState state;
        std::vector<std::string> pendingLines;  // header and comments before the first item
        std::string journal;
        journal::Stamp stamp;
    };
    using Verdict = std::optional<Refusal>;

    Verdict apply(Work& work, const HeaderLine& line) const;
    Verdict apply(Work& work, const ItemLine& item) const;
    Verdict apply(Work& work, const Discount& discount) const;
    Verdict apply(Work& work, const Comment& comment) const;
    Verdict apply(Work& work, const Subtotal&) const;
    Verdict apply(Work& work, const Payment& payment) const;
    Verdict apply(Work& work, const CancelDocument&) const;
    Verdict apply(Work& work, const Reprint& reprint) const;
    Verdict apply(Work& work, const Report& report) const;
    Verdict apply(Work& work, const StatusRequest&) const;
    void closeDocument(Work& work) const;
    Verdict commit(Work& work);
    journal::Stamp stamp() const;
    void cutUncompletedTape() const;
    std::int64_t tapeLength() const;

    VirtualHkaSettings settings_;
    std::filesystem::path stateFile_;
    std::filesystem::path journalFile_;
    VirtualHkaState state_;
    std::vector<std::string> pendingLines_;
};

}  // namespace fiscal::hka
