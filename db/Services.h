#pragma once
#include <QString>
#include <functional>

// Firebird's services API for what SQL cannot do: a consistent copy of an open database (backup
// and restore), the state of a database file on the machine that serves it, and dropping a
// half-made file. Local paths go to the embedded engine's service manager in this process (the
// engine that holds the attachment); "host:/path" and "host/port:/path" go to that server.
namespace db {

struct ServiceLogin {
    QString user;
    QString password;
};

// Where a database path is served: the service manager to attach and the file as it names it.
struct ServicePath {
    QString service; // "service_mgr" or "host:service_mgr"
    QString file;    // the path on the serving machine
    QString host;    // empty for the embedded engine
};
ServicePath servicePathFor(const QString& databasePath);

enum class CopyPhase { Backup, Restore };
// Progress of a copy: the phase, the bytes of the backup stream moved so far and, in the restore
// phase, the whole stream's size. Returns false to cancel.
using CopyProgress = std::function<bool(CopyPhase phase, qint64 done, qint64 total)>;

struct ServiceOutcome {
    bool ok = true;
    bool canceled = false;
    bool targetExisted = false; // the restore refused because a file is already there
    QString error;              // the engine's or the server's own text
    explicit operator bool() const { return ok; }
};

// A consistent copy of the database at sourcePath into a new file targetPath (same machine as the
// source): the backup streams to the client and the restore creates the target from that stream.
// An existing target is never replaced (restore without the replace option). On failure or cancel a
// target this copy created is removed. skipData, when given, names the tables (an SQL SIMILAR TO
// pattern over their names) whose rows the backup leaves out: the copy has those tables, empty,
// and their rows never leave the source's engine.
ServiceOutcome copyDatabase(const QString& sourcePath, const QString& targetPath, const ServiceLogin& login,
                            const CopyProgress& progress = {}, const QString& skipData = {});

enum class FileState { Missing, Exists };
// Whether a file exists at the database path on the machine that serves it. A local path is looked
// up directly; a server path by an attachment attempt (a file that is no database also counts as
// existing). False with *error on a failure that leaves it unknown (server not reachable).
bool databaseFileState(const QString& path, const ServiceLogin& login, FileState* state, QString* error);

// Drops the database at path (removes its file); false with *error when it cannot be attached.
bool dropDatabase(const QString& path, const ServiceLogin& login, QString* error);

} // namespace db
