#pragma once
#include <QSqlDatabase>
#include <QString>

namespace db {

// Where and as whom to attach. A path of the form "host:/folder/file" or "host/port:/folder/file"
// reaches a Firebird server; a plain path opens the file on the embedded engine in this process.
struct ConnectionSpec {
    QString path;
    QString user;
    QString password;
};

// Opens (or reopens) the named Qt connection with the UTF8 client character set. On failure the
// connection stays closed and *error receives the Turkish text.
bool openConnection(const QString& connectionName, const ConnectionSpec& spec, QString* error);
void closeConnection(const QString& connectionName);

// Attaches an open connection again after its server went away (the server's machine restarted,
// the cable pulled), with the same file, user and options, so that a workstation goes on without a
// restart of the program. The change events it followed are subscribed again and reported as
// changes, since what other workstations committed meanwhile was never announced. On failure the
// connection stays closed, marked as lost, and *error holds the server's text; runUnit tries again
// at the next unit.
bool reattach(QSqlDatabase db, QString* error);
// True for a connection that reattach left closed.
bool isLost(const QSqlDatabase& db);

// The Turkish text for a failed attachment to path: a folder, a missing file, no permission, a
// read-only file, a file that is not a database or is cut short, each in plain words, followed by
// the path; any other fault as userTextFor gives it.
QString openErrorText(const QString& path, const QString& serverText);

// Creates an empty database file (dialect 3, default character set WIN1254, 8 KiB pages).
bool createDatabaseFile(const ConnectionSpec& spec, QString* error);

// True when the path names a file on another machine ("host:/path").
bool isRemotePath(const QString& path);

// The embedded engine keeps its lock files in /tmp/firebird, which the server package makes
// firebird:firebird 0770, so an ordinary user could open no file at all. This gives the engine a
// folder of the user's own instead (FIREBIRD_LOCK): "lavinta-firebird" in XDG_RUNTIME_DIR when that
// is the user's, otherwise "lavinta-firebird-UID" in the temporary folder, created with mode 0700
// and used only when it is a real folder of this user that nobody else can enter. Two programs on
// one file still exclude each other whatever their lock folders: the engine locks the database
// file itself. A FIREBIRD_LOCK set from outside is kept. Called at the start of every program that
// opens the embedded engine, before its first attachment, and once more by openConnection and
// createDatabaseFile for programs that did not; returns the folder in use.
QString useOwnLockFolder();

// The folder useOwnLockFolder would choose under the current environment, created if missing;
// empty when no safe folder could be made.
QString ownLockFolder();

} // namespace db
