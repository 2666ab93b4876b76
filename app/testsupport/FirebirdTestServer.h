#pragma once
// A private Firebird server for the tests of one program, started on first use and
// stopped when the program ends: its own folder, configuration, security database and
// SYSDBA password, listening on a free port of the loopback address only. The system's
// server and /etc are never touched.
#include <QString>
#include <QStringList>

class FirebirdTestServer {
public:
    // The server of this program, started on the first call (see failure()).
    static FirebirdTestServer& instance();
    ~FirebirdTestServer();
    FirebirdTestServer(const FirebirdTestServer&) = delete;
    FirebirdTestServer& operator=(const FirebirdTestServer&) = delete;

    int port() const { return port_; }
    const QString& password() const { return password_; }
    // A new database of a fresh installation on this server, reached by the alias `alias`
    // (declared in the server's own databases.conf); returns the connection name
    // "127.0.0.1/<port>:<alias>" that desks put into `database/location`; empty when the
    // server does not run or the copy fails.
    QString newDatabase(const QString& alias);
    // Processor time the server has used so far, in seconds (for benchmarks).
    double cpuSeconds() const;
    // Why the server could not start; empty when it runs.
    const QString& failure() const { return failure_; }

private:
    FirebirdTestServer();
    QString prepareFolder();
    QString writeConfiguration(int port);
    QString createSecurityDatabase() const;
    QString createTemplateDatabase();
    QString startServer();
    QStringList serverEnvironment() const;
    QString writeAliases() const;
    void stop();

    QString folder_;
    QString password_;
    int port_ = 0;
    long pid_ = 0;
    QStringList aliases_;
    QString failure_;
};
