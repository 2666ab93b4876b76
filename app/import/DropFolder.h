#pragma once
// The folder the back office drops its documents into, and what happens to a file there:
// it is taken once it has stopped changing, and it leaves the folder once printed.
#include <QHash>
#include <QString>

// The setting import/dropFolder, else <data folder>/FacturaFiscal.
QString dropFolder();

// Files ending in one suffix ("txt", capitals not minded). A producer may still be
// writing a file when it first appears: a file is ready only once its size and
// modification time are the same as at the previous look (one tick later).
class DropFolderWatch {
public:
    DropFolderWatch(const QString& folder, const QString& suffix) : folder_(folder), suffix_(suffix) {}

    struct Look {
        QString readyPath;     // the oldest ready file (then by name); empty when none is
        bool anyFile = false;  // some file is there, ready or not
    };
    Look look();

private:
    struct Seen {
        qint64 size = -1;
        qint64 modifiedNs = 0;  // since the epoch, no time zone involved
        bool operator==(const Seen&) const = default;
    };
    QString folder_;
    QString suffix_;
    QHash<QString, Seen> seen_;
};

// A file's size and modification time as one text; empty when it is not there. The print
// journal keeps it, so a later file of the same name is never taken for a printed one.
QString fileStamp(const QString& path);
// The stamp with the file's device and inode: a file renamed over another is a different
// file even when its size and time are the same. Empty when it is not there.
QString fileIdentity(const QString& path);

// Before printing: the file must be removable afterwards (or movable into "Procesados"),
// or a printed document would be taken and printed again.
void checkRemovable(const QString& path, bool archiveWhenMarked);
// After printing: moved into the sub-folder "Procesados" when the folder holds the marker
// "NoBorrar.txt" (under its own name, or "name (2).xls" when that is taken), else deleted.
void removePrinted(const QString& path, bool archiveWhenMarked);
// The same for the file taken as `takenIdentity`, unless another file took its name since
// (a producer renames its next document onto it): that one stays, and false is returned.
bool removePrintedIfUnchanged(const QString& path, bool archiveWhenMarked, const QString& takenIdentity);

// The turn of one program at the drop folder: the window and the print service of a machine
// may watch the same folder, and a file taken by both would be printed twice. Held from
// taking a file until it has left the folder (a lock on the folder, let go with the object
// or when the program ends, killed or not).
class DropFolderTurn {
public:
    explicit DropFolderTurn(const QString& folder);
    ~DropFolderTurn();
    DropFolderTurn(const DropFolderTurn&) = delete;
    DropFolderTurn& operator=(const DropFolderTurn&) = delete;
    // False while another program has the turn.
    bool taken() const { return taken_; }

private:
    int fd_ = -1;
    bool taken_ = false;
};

// The sub-folder "EnDuda" where a file waits while a person decides whether its document
// was printed; the pass never takes a file from there.
QString inDoubtFolder(const QString& dropFolderPath);
