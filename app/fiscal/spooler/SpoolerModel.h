#pragma once
// The printer models 5 to 13 that a spooler program drives, and how each lays out a document.
#include <QString>
#include <QStringList>
#include <optional>

// The two spooler programs: one for models 5 to 11, one for models 12 and 13.
enum class SpoolerFamily { Zelt, Tarnel };

struct SpoolerModel {
    int idImpresora = 0;
    SpoolerFamily family = SpoolerFamily::Zelt;
    int textWidth = 70;               // reference, seller, address, observation and footer chunks
    int itemWidth = 32;               // item descriptions, description-only lines, user line
    bool headerBlock = false;         // reference, seller and address before the items
    bool columnTitles = false;        // header block closes with the column titles
    int freeTextLimit = 0;            // address, purchase-order, observation and footer lines; 0 = no limit
    bool indentedDescriptionLines = false;
    bool singleCopyRun = false;       // one reprint run numbered from the stored DOCUMENTO

    bool isTarnel() const { return family == SpoolerFamily::Tarnel; }
};

// Nothing for a model that no spooler program drives.
std::optional<SpoolerModel> spoolerModel(int idImpresora);

// The family whose program serves a model's reports and reprints: models 12 and 13 have their
// own, every other model (the Bematech reprint too) uses the one of models 5 to 11.
SpoolerFamily spoolerFamilyFor(int idImpresora);

struct SpoolerProgram {
    QString path;
    QStringList arguments;
};

// The program of a family: the settings printer/spoolerCommand (models 5 to 11) and
// printer/spoolerTarnelCommand (12 and 13) name it; by default the simulator beside the executable.
SpoolerProgram spoolerProgram(SpoolerFamily family);
