#pragma once
// One desk as a separate process (desk_driver): its own data folder, settings, desk name
// and virtual printer, on a shared database. Commands and answers as desk_driver lists them.
#include <QProcess>
#include <QString>
#include <QStringList>

class DeskProcess {
public:
    DeskProcess(const QString& name, const QString& database, const QString& password, const QString& folder);
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    // Starts the desk and waits until its start-up is done; an error text, empty when it runs.
    QString start();
    // Sends a command; its answer is read with answer() (desks working at the same time).
    void post(const QString& command);
    // The next answer's fields, "ok" or "error" first; {"error", "no answer"} when the desk is silent.
    QStringList answer();
    QStringList send(const QString& command);
    // The machine goes down in the middle of whatever it was doing. False when it was not running.
    bool kill();

    const QString& name() const { return name_; }
    // The registration number of its virtual printer (13 characters).
    QString serial() const;
    // The virtual printer's paper tape.
    QString tape() const;

private:
    QString name_, database_, password_, folder_;
    QProcess process_;
};
