#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// A private Firebird SuperServer for tests: its own root folder (links to the installed engine,
// its own firebird.conf, databases.conf and security database with SYSDBA/masterkey), listening on
// a loopback port. Stopped by its PID when the object goes away.
class FirebirdServer {
public:
    // aliases: pairs "path seen by clients" -> "file the server really opens".
    explicit FirebirdServer(QList<QPair<QString, QString>> aliases = {});
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    bool start(QString* error);
    void stop();
    // Ends the server at once with SIGKILL, as a crash would, and waits until it is gone.
    void kill();
    // Starts the server again on the same port and root, after stop() or kill().
    bool restart(QString* error);
    qint64 pid() const { return m_pid; }
    int port() const { return m_port; }
    QString root() const { return m_root; }
    // "127.0.0.1/PORT" — the host part of a remote path.
    QString host() const;

    // A loopback port on which nothing listens.
    static int unusedPort();

private:
    bool launch(QString* error);

    QList<QPair<QString, QString>> m_aliases;
    QString m_program;
    QString m_root;
    int m_port = 0;
    qint64 m_pid = 0;
};

} // namespace testsupport
