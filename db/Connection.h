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

// Creates an empty database file (dialect 3, default character set WIN1254, 8 KiB pages).
bool createDatabaseFile(const ConnectionSpec& spec, QString* error);

// True when the path names a file on another machine ("host:/path").
bool isRemotePath(const QString& path);

} // namespace db
