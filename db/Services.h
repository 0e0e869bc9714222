#pragma once
#include <QString>
#include <QStringList>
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
// A file a restore left half made is still in its shutdown state: it is brought online first.
bool dropDatabase(const QString& path, const ServiceLogin& login, QString* error);

// What a long service run tells and asks while it runs, on the calling thread.
struct ServiceWatch {
    // Each line of the engine's verbose output, as it arrives.
    std::function<void(const QString& line)> line = {};
    // Asked with every answer of the engine and at least once a second; false asks the run to end.
    std::function<bool()> stillWanted = {};
    // Called once stillWanted has answered false, with every answer until the run ends: the engine
    // has no cancel for a running service, so ending it is the caller's (closing what it writes
    // into, ending its attachment), tried again until it takes. Without it the run goes on to its
    // end and is reported as canceled.
    std::function<void()> stop = {};
};

// A backup of the database at databasePath into file, a path on the machine that serves it (on a
// server the file lands in the server's own folder), with the engine's verbose output. The engine
// removes its file when the backup fails; an existing file would be replaced, so callers choose a
// free name.
ServiceOutcome backupToFile(const QString& databasePath, const QString& file, const ServiceLogin& login,
                            const ServiceWatch& watch = {});

// Restores a new database at targetPath from a backup file on the machine that serves it, never
// over an existing file. A file that ends before its backup does is a failure. A failed restore
// leaves its half-made file to the caller (dropDatabase).
ServiceOutcome restoreFromFile(const QString& file, const QString& targetPath, const ServiceLogin& login,
                               const ServiceWatch& watch = {});

// Restores a new database at targetPath from a backup stream that the caller supplies: next(wanted)
// gives up to wanted further bytes, empty at the stream's end. An empty answer before the engine has
// the whole stream makes the restore fail, which is how a cancel or a damaged source ends it; the
// half-made file is the caller's to drop. Never over an existing file.
using StreamSource = std::function<QByteArray(qint64 wanted)>;
ServiceOutcome restoreFromStream(const QString& targetPath, const ServiceLogin& login,
                                 const StreamSource& next, const ServiceWatch& watch = {});

// The engine's online validation of the database at path. *errors receives the number of errors it
// reported (0 for a sound file) and *report its lines that name an error.
ServiceOutcome validateDatabase(const QString& path, const ServiceLogin& login, int* errors,
                                QStringList* report, const ServiceWatch& watch = {});

} // namespace db
