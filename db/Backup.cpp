/*
 * Takes, restores, verifies and rotates database backups. The path picks the route: a local
 * database is streamed by the engine through a named pipe to a thread that compresses it, while a
 * remote server writes and reads files on its own disk. A local restore is built under a hidden
 * name and renamed only when complete. Verification restores into a scratch database, validates it
 * and compares its row counts with those noted while the backup ran. Long steps report through a
 * progress callback, whose false answer asks for a cancel.
 */
#include "db/Backup.h"

#include "db/Connection.h"
#include "db/Gzip.h"
#include "db/UnitOfWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace db {

namespace {

// backupName() spells this prefix out again in its pattern, so the two have to change together.
const QString kPrefix = QStringLiteral("LAVKOOP");

const QRegularExpression& backupName() {
    // Groups 1 to 5 are year, month, day, hour and minute, and group 6 is the optional serial:
    // LAVKOOP-2024-03-05-0930-2.fbk.gz has serial 2. The anchors keep out the hidden names of
    // unfinished files, which start with a dot.
    static const QRegularExpression re(
        QStringLiteral("^LAVKOOP-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})(?:-(\\d+))?\\.fbk(\\.gz)?$"));
    return re;
}

int serialOf(const QString& fileName) {
    const QRegularExpressionMatch m = backupName().match(fileName);
    // A name without a serial counts as 1, because backupFileName() writes the number only from 2
    // on.
    return m.captured(6).isEmpty() ? 1 : m.captured(6).toInt();
}

QString number(qint64 n) {
    // Turkish digit grouping, so 1234567 reads 1.234.567.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}

QString megabytes(qint64 bytes) {
    // One decimal with a Turkish comma: 1572864 bytes give "1,5 MB".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" MB");
}

QString quotedName(QString name) {
    // A quote inside an SQL identifier is written twice, so A"B becomes "A""B".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString uniqueConnection(const QString& purpose) {
    // Qt's connection names are shared by the whole process, and adding a name again replaces the
    // earlier connection. The atomic counter gives calls from different threads different names,
    // such as lav-count-1 and lav-count-2.
    static std::atomic<int> serial = 0;
    return QStringLiteral("lav-%1-%2").arg(purpose).arg(++serial);
}

// Blocks SIGPIPE in this thread while it lives. The engine's service thread is started from here
// and inherits the mask, so when the reader of the pipe it writes into goes away (a cancel), its
// write fails with EPIPE and the backup ends with an error, instead of the signal ending the
// program.
class BrokenPipeBlocked {
public:
    BrokenPipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The earlier mask is kept so that the destructor can put it back as it was; a caller that
        // had already blocked SIGPIPE keeps it blocked.
        pthread_sigmask(SIG_BLOCK, &pipe, &m_before);
    }
    ~BrokenPipeBlocked() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    // A copy would restore the mask a second time, at another moment than the end of the guarded
    // block.
    BrokenPipeBlocked(const BrokenPipeBlocked&) = delete;
    BrokenPipeBlocked& operator=(const BrokenPipeBlocked&) = delete;

private:
    sigset_t m_before;
};

// Files (or trial folders) a backup, restore or verification left behind when its process was
// killed: hidden names holding the marker and the process's number. One whose process still runs
// belongs to work in progress and stays.
void removeAbandoned(const QDir& folder, const QString& marker) {
    const QStringList left = folder.entryList({QStringLiteral(".*") + marker + QLatin1Char('*')},
                                              QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System);
    for (const QString& name : left) {
        // From ".LAVKOOP-2024-03-05-0930.fbk.gz.yaziliyor-4711-1a2b3c4d" this leaves
        // "4711-1a2b3c4d", and the part before the first dash is the process number 4711.
        const QString tail = name.mid(name.lastIndexOf(marker) + marker.size());
        bool isNumber = false;
        const qint64 pid = tail.section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves that
        // it is gone; a refusal for lack of rights means it runs under another user, so the entry
        // stays. Numbers of 0 or below are skipped because kill() takes them for process groups.
        if (!isNumber || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Unfinished backups and restores are files, while a verification leaves a whole folder,
        // so both kinds are handled.
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

QString hiddenBeside(const QString& finalPath, const QString& marker) {
    const QFileInfo target(finalPath);
    // Being in the target's own folder keeps the later rename within one file system. The process
    // number is what removeAbandoned() looks for, and the random part separates two runs of the
    // same process.
    return target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + marker +
                                         QString::number(::getpid()) + QLatin1Char('-') +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
}

bool syncFolder(const QString& folder) {
    // A rename changes the folder and not the file's contents, so the folder needs its own fsync
    // for the new name to outlast a power cut.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// What a backup's verbose output says: the table being written and how many of its rows are out.
class BackupLines {
public:
    // True when the line starts the data of another table.
    bool add(const QString& line) {
        static const QRegularExpression table(QStringLiteral("writing data for table (.+)$"));
        static const QRegularExpression rows(QStringLiteral("(\\d+) records written"));
        if (const QRegularExpressionMatch m = table.match(line); m.hasMatch()) {
            m_table = m.captured(1).trimmed();
            // Starting at 0 keeps a table in the counts even when no "records written" line
            // follows for it.
            m_counts[m_table] = 0;
            return true;
        }
        // The figure replaces the previous one and is not added to it. A row line that comes
        // before any table line is ignored.
        if (const QRegularExpressionMatch r = rows.match(line); r.hasMatch() && !m_table.isEmpty())
            m_counts[m_table] = r.captured(1).toLongLong();
        return false;
    }
    QString text(qint64 bytes) const {
        // Builds for example "Yedek alınıyor: KART (1.200 kayıt) — 3,4 MB". The server route
        // passes 0 bytes, which leaves the size out.
        QString t = QStringLiteral("Yedek alınıyor");
        if (!m_table.isEmpty())
            t += QStringLiteral(": %1 (%2 kayıt)").arg(m_table, number(m_counts.value(m_table)));
        if (bytes > 0)
            t += QStringLiteral(" — ") + megabytes(bytes);
        return t;
    }
    const TableCounts& counts() const { return m_counts; }

private:
    QString m_table;
    TableCounts m_counts;
};

// Reads the engine's backup out of the pipe and compresses it into the file. Before the engine
// opens the pipe a poll sees neither data nor a hang-up, so the reader waits; once the engine has
// closed it, the end of the stream is read.
class PipeReader {
public:
    // The compressor is only referenced: it must outlive the reader, and nobody else may use it
    // until the thread in run() has been joined.
    PipeReader(QString pipe, GzipWriter& gzip) : m_pipe(std::move(pipe)), m_gzip(gzip) {}

    void run() {
        // Without O_NONBLOCK, opening a pipe for reading would wait until a writer opens the other
        // end, and the thread could not react to serviceEnded.
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            fail(QString::fromLocal8Bit(::strerror(errno)));
            return;
        }
        // A pipe of 64 KiB fills while a chunk is compressed and stalls the engine; with a larger
        // one it writes on (the limit for a user is 1 MiB; a refusal keeps the default).
        ::fcntl(fd, F_SETPIPE_SZ, 1024 * 1024);
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        // Set by the first data and not by the engine's open, which the reader cannot see
        // directly.
        bool writerSeen = false;
        // A stop waits for the engine to open the pipe: closing before that would leave its open
        // waiting for a reader for ever.
        while (!(stop && (writerSeen || serviceEnded))) {
            pollfd p = {fd, POLLIN, 0};
            // The wait ends after 100 ms at the latest, so stop and serviceEnded are looked at
            // even while nothing arrives.
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) {
                fail(QString::fromLocal8Bit(::strerror(errno)));
                break;
            }
            if (ready <= 0) {
                // The engine call is over and no data came, so none will: waiting on would block
                // the join in backupHere().
                if (serviceEnded && !writerSeen)
                    break;
                continue;
            }
            const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (n > 0) {
                writerSeen = true;
                if (!m_gzip.write(buffer.constData(), n)) {
                    fail(m_gzip.error());
                    break;
                }
                bytes += n;
            } else if (n == 0) {
                // A read of 0 means that no writer holds the pipe. After data, or once the service
                // has ended, that is the end of the stream; before that the reader pauses 20 ms
                // and looks again, so that it does not spin.
                if (writerSeen || serviceEnded)
                    break;
                ::usleep(20 * 1000);
            } else if (errno != EAGAIN && errno != EINTR) {
                // EAGAIN and EINTR only mean that there is nothing to read at this moment; other
                // errors end the reading.
                fail(QString::fromLocal8Bit(::strerror(errno)));
                break;
            }
        }
        // Closing our end is also what stops the engine on a cancel or a write fault here.
        ::close(fd);
    }
    QString error() const {
        std::lock_guard lock(m_mutex);
        return m_error;
    }
    bool failed() const { return m_failed; }

    // These three are shared between the threads: the backup's side sets stop and serviceEnded,
    // the reader adds to bytes.
    std::atomic<bool> stop = false;
    std::atomic<bool> serviceEnded = false;
    // Counted as read from the pipe, before compression, so the size shown while running differs
    // from that of the finished file.
    std::atomic<qint64> bytes = 0;

private:
    void fail(const QString& text) {
        std::lock_guard lock(m_mutex);
        // The text is set before the flag, so whoever sees failed() also finds the reason in
        // error().
        m_error = text;
        m_failed = true;
    }
    QString m_pipe;
    GzipWriter& m_gzip;
    mutable std::mutex m_mutex;
    QString m_error;
    std::atomic<bool> m_failed = false;
};

BackupResult backupHere(const BackupRequest& request, const BackupProgress& progress) {
    // The work goes on in a fixed order: hidden file, pipe, reader thread, engine, sync to disk,
    // rename. A return before the rename leaves no file under a backup's name.
    BackupResult result;
    const auto fail = [&](const QString& text) {
        result.ok = false;
        result.error = text;
        return result;
    };
    if (!QDir().mkpath(request.folder))
        return fail(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(request.folder));
    const QDir folder(request.folder);
    // Leftovers go first, which gives their disk space back before a new backup needs it.
    removeAbandoned(folder, QStringLiteral(".yaziliyor-"));
    QString target;
    // Takes the first free serial: a second backup within the same minute gets the ending -2. The
    // name is only a candidate, as another process may take it before the rename.
    for (int serial = 1; target.isEmpty() || QFileInfo::exists(target); ++serial)
        target = folder.absoluteFilePath(backupFileName(request.stamp, true, serial));
    const QString writing = hiddenBeside(target, QStringLiteral(".yaziliyor-"));

    QTemporaryDir pipeFolder; // mode 0700: nobody else reaches the stream
    if (!pipeFolder.isValid())
        return fail(QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(pipeFolder.errorString()));
    const QString pipe = pipeFolder.filePath(QStringLiteral("yedek.fifo"));
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        return fail(QStringLiteral("Yedek için boru oluşturulamadı: %1")
                        .arg(QString::fromLocal8Bit(::strerror(errno))));

    QFile out(writing);
    // NewOnly makes the open fail on an existing file instead of emptying it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("Yedek dosyası yazılamıyor: %1\r%2").arg(target, out.errorString()));
    // Every customer's health answers are in it: the owner alone reads it.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    bool kept = false;
    // Covers each return from here on, so that a fault or a cancel takes the partial file with it.
    // It is closed first and then removed.
    const auto removeUnfinished = qScopeGuard([&] {
        if (!kept) {
            out.close();
            QFile::remove(writing);
        }
    });

    GzipWriter gzip(out);
    PipeReader reader(pipe, gzip);
    BackupLines lines;
    ServiceOutcome engine;
    {
        // Has to come before the engine is started, since a thread takes its signal mask from the
        // one that creates it. The block ends after the join, and the old mask returns.
        const BrokenPipeBlocked blocked;
        // The reader starts before the engine, which writes into the pipe and needs someone at the
        // other end.
        std::thread readerThread([&] { reader.run(); });
        bool stopAsked = false;
        const auto wanted = [&] {
            // Once set, stopAsked stays set: progress is not asked again, and a later true cannot
            // revive the backup. A failed reader counts as a stop too, as there would be nobody
            // left to store the data.
            stopAsked = stopAsked || reader.failed() ||
                        (progress && !progress(lines.text(reader.bytes), reader.bytes, 0));
            return !stopAsked;
        };
        ServiceWatch watch;
        // Told at every table too: one answer of the engine may carry several small tables.
        watch.line = [&](const QString& line) {
            if (lines.add(line))
                wanted();
        };
        watch.stillWanted = wanted;
        watch.stop = [&] { reader.stop = true; };
        engine = backupToFile(request.database, pipe, request.login, watch);
        // Must come before the join. If the engine failed without opening the pipe, this flag is
        // the only thing that lets the reader leave its loop.
        reader.serviceEnded = true;
        readerThread.join();
    }
    // Looked at before the engine's own outcome: when the reader gives up and closes the pipe, the
    // engine fails as well, and its message would hide the real cause, such as a full disk.
    if (reader.failed())
        return fail(QStringLiteral("Yedek dosyası yazılamadı: %1\r%2").arg(target, reader.error()));
    if (engine.canceled) {
        result.canceled = true;
        return result;
    }
    if (!engine)
        return fail(QStringLiteral("Yedek alınamadı:\r%1").arg(engine.error));
    // The order matters: the compressor completes its output, Qt's buffer goes to the system, and
    // fsync puts it on the disk. Only then may the file get its final name, or a power cut could
    // leave a complete-looking name on incomplete data.
    if (!gzip.finish() || !out.flush() || ::fsync(out.handle()) != 0)
        return fail(QStringLiteral("Yedek dosyası diske yazılamadı: %1\r%2")
                        .arg(target, gzip.error().isEmpty() ? out.errorString() : gzip.error()));
    out.close();
    // The finished file takes its name only now; the rename never replaces a file that appeared.
    for (int serial = serialOf(QFileInfo(target).fileName()); !QFile::rename(writing, target); ++serial) {
        // Without a file at the target the rename failed for another reason, and a further serial
        // would not help.
        if (!QFileInfo::exists(target) || serial > 999)
            return fail(QStringLiteral("Yedek dosyası yerine konamadı: %1").arg(target));
        target = folder.absoluteFilePath(backupFileName(request.stamp, true, serial + 1));
    }
    // From here on the guard has nothing to remove, because the hidden name no longer exists.
    kept = true;
    syncFolder(folder.absolutePath());
    result.ok = true;
    result.file = target;
    result.size = QFileInfo(target).size();
    // The fingerprint that verifyHere() compares when the caller hands it back in the request.
    result.sha256 = gzip.sha256Hex();
    result.counts = lines.counts();
    return result;
}

// A server writes the backup itself. The engine offers no cancel for it, so a cancel ends the
// backup's own attachment (the newest one without a process name, made by this user after the
// backup began); the engine then fails and removes its file.
BackupResult backupOnServer(const BackupRequest& request, const BackupProgress& progress) {
    // Only the file's name and the counts are filled in on this route; size and sha256 are left as
    // they are, because the file lies on the server.
    BackupResult result;
    const ServicePath where = servicePathFor(request.database);
    QString folder = request.folder;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    // The server's system may differ from this one, so the folder's own spelling decides: a
    // backslash only where the folder has one and no slash.
    const QChar separator = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'))
                                ? QLatin1Char('\\')
                                : QLatin1Char('/');
    QString file;
    for (int serial = 1; file.isEmpty(); ++serial) {
        const QString candidate = folder + separator + backupFileName(request.stamp, false, serial);
        FileState state = FileState::Missing;
        QString error;
        // The file is on the server's disk, so the server is asked about it through the host:path
        // form. An unanswered question ends the backup, as a name that may be taken must not be
        // used.
        if (!databaseFileState(where.host + QLatin1Char(':') + candidate, request.login, &state, &error)) {
            result.error = QStringLiteral("Sunucuya ulaşılamadı:\r%1").arg(error);
            return result;
        }
        // Any state other than Missing moves on to the next serial, and the search gives up after
        // 1000 names.
        if (state == FileState::Missing)
            file = candidate;
        else if (serial > 999) {
            result.error =
                QStringLiteral("Sunucudaki yedek klasöründe boş bir ad bulunamadı: %1").arg(folder);
            return result;
        }
    }

    const QString monitor = uniqueConnection(QStringLiteral("backup-monitor"));
    QString error;
    // A value of -1 means that the monitor connection or its query failed. The backup still runs,
    // but without a stop handler.
    qint64 before = -1;
    if (openConnection(monitor, {request.database, request.login.user, request.login.password}, &error)) {
        QList<Row> rows;
        // Read before the backup starts, so the backup's own attachment gets a higher number than
        // this one.
        if (readRows(QSqlDatabase::database(monitor, false),
                     QStringLiteral("SELECT MAX(MON$ATTACHMENT_ID) FROM MON$ATTACHMENTS"), {}, rows))
            before = rows.value(0).value(0).toLongLong();
    }
    // The stop handler uses this connection while the engine runs, so it is closed only when the
    // function returns.
    const auto closeMonitor = qScopeGuard([&] { closeConnection(monitor); });

    BackupLines lines;
    bool stopAsked = false;
    const auto wanted = [&] {
        // Stays true once set, as in backupHere(). The byte count is 0 because the stream doesn't
        // pass through this program.
        stopAsked = stopAsked || (progress && !progress(lines.text(0), 0, 0));
        return !stopAsked;
    };
    ServiceWatch watch;
    watch.line = [&](const QString& line) {
        if (lines.add(line))
            wanted();
    };
    watch.stillWanted = wanted;
    if (before >= 0)
        watch.stop = [&] {
            // Tried again with the next answer until the backup ends.
            [[maybe_unused]] const Outcome ended =
                runUnit(QSqlDatabase::database(monitor, false), [&](Work& w) {
                    // In Firebird, deleting a row of MON$ATTACHMENTS ends that connection. The
                    // conditions leave alone this monitor, the engine's system attachments, other
                    // users and programs that report a process name.
                    w.exec(
                        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID > ? AND "
                                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 AND "
                                       "MON$REMOTE_PROCESS IS NULL AND MON$USER = CURRENT_USER"),
                        {before});
                });
        };
    const ServiceOutcome engine = backupToFile(request.database, file, request.login, watch);
    // A cancel that came too late to stop the server leaves a finished backup: it is one.
    if (engine.canceled && !engine.error.isEmpty()) {
        result.canceled = true;
        return result;
    }
    // Reached with canceled set only when the engine reported no error, and that case continues as
    // a success.
    if (!engine.ok && !engine.canceled) {
        result.error = QStringLiteral("Sunucu yedeği alamadı:\r%1").arg(engine.error);
        return result;
    }
    result.ok = true;
    // With the host in front, the name can be given to restoreBackup() or verifyBackup(), which
    // choose the server route by it.
    result.file = where.host + QLatin1Char(':') + file;
    result.counts = lines.counts();
    return result;
}

// gbak's own words for a backup it cannot read.
bool engineSaysDamaged(const QString& text) {
    // One of these words anywhere in the message is enough, in upper or lower case. "Unexpected
    // end of file" matches twice over.
    for (const char* words : {"backup", "end of file", "XDR", "record type", "expected"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

QString damagedText(const QString& file, const QString& detail) {
    return QStringLiteral("Yedek dosyası bozuk ya da eksik, geri yüklenemedi:\r%1\r%2").arg(file, detail);
}

struct Streamed {
    // The engine's outcome and the state of the file are kept apart, since the engine can finish
    // without an error while the rest of the file turns out damaged.
    ServiceOutcome engine;
    bool damaged = false;
    QString damage;
    QByteArray sha256;
};

// Restores a local backup file into the new database at into, feeding the engine the stream.
Streamed restoreStreamed(const QString& backupFile, const QString& into, const ServiceLogin& login,
                         const QString& label, const BackupProgress& progress) {
    Streamed s;
    QFile file(backupFile);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reported as an engine failure so that callers need no separate check. The file counts as
        // unreadable here and not as damaged.
        s.engine.ok = false;
        s.engine.error =
            QStringLiteral("Yedek dosyası açılamadı: %1\r%2").arg(backupFile, file.errorString());
        return s;
    }
    const qint64 total = file.size();
    BackupReader reader(file);
    ServiceWatch watch;
    // Progress is measured by how far into the backup file the reader has come, with the file's
    // size as the total.
    watch.stillWanted = [&] {
        return !progress ||
               progress(
                   QStringLiteral("%1 — %2 / %3").arg(label, megabytes(reader.consumed()), megabytes(total)),
                   reader.consumed(), total);
    };
    s.engine = restoreFromStream(
        into, login, [&](qint64 wanted) { return reader.read(wanted); }, watch);
    // The engine stops at the backup's own end marker, or at the first record it cannot read;
    // either way the rest of the file has to match its checksum for the file to be the one that
    // was written (an altered compressed file often inflates into garbage without a fault of its
    // own until its end).
    while (!s.engine.canceled && !s.engine.targetExisted && !reader.atEnd())
        reader.read(1024 * 1024);
    // Asked only after the rest of the file has been read, because a fault near its end would not
    // be known earlier.
    s.damaged = reader.damaged();
    s.damage = reader.error();
    // The reader found nothing wrong, but the engine may have refused the contents; then its
    // message decides. A cancel or an existing target says nothing about the file and is left out.
    if (!s.damaged && !s.engine.ok && !s.engine.canceled && !s.engine.targetExisted &&
        engineSaysDamaged(s.engine.error)) {
        s.damaged = true;
        s.damage = s.engine.error;
    }
    // Covers the whole file only when it was read to the end. After a cancel it does not, and the
    // callers return before using it.
    s.sha256 = reader.sha256Hex();
    return s;
}

bool sameHost(const QString& a, const QString& b) {
    // Host names are the same whatever their case, so SUNUCU and sunucu count as one machine.
    return servicePathFor(a).host.compare(servicePathFor(b).host, Qt::CaseInsensitive) == 0;
}

RestoreResult restoreHere(const QString& backupFile, const QString& target, const ServiceLogin& login,
                          const BackupProgress& progress) {
    RestoreResult result;
    const QFileInfo info(target);
    // exists() follows a link and is false when the link leads nowhere, so links are tested
    // separately; the name is taken in that case too.
    if (info.exists() || info.isSymLink()) {
        result.targetExisted = true;
        result.error =
            QStringLiteral("%1 dosyası zaten var; üzerine yazılmaz, dosyaya dokunulmadı.").arg(target);
        return result;
    }
    if (!QFileInfo(backupFile).isFile()) {
        result.error = QStringLiteral("Yedek dosyası bulunamadı: %1").arg(backupFile);
        return result;
    }
    removeAbandoned(info.absoluteDir(), QStringLiteral(".donuyor-"));
    // The engine builds the database under this name. Anyone opening the target path sees either
    // no file or the finished one.
    const QString building = hiddenBeside(target, QStringLiteral(".donuyor-"));
    const Streamed s =
        restoreStreamed(backupFile, building, login, QStringLiteral("Yedekten dönülüyor"), progress);
    const auto dropBuilding = [&] {
        // The engine is asked first; the plain removal covers a file that it cannot open as a
        // database, such as one broken off early.
        if (!dropDatabase(building, login, nullptr))
            QFile::remove(building);
    };
    // Comes before the damage check: after a cancel the file was not read to its end, so nothing
    // can be said about its state.
    if (s.engine.canceled) {
        dropBuilding();
        result.canceled = true;
        return result;
    }
    // Damage alone is enough to throw the result away, even when the engine reported success.
    if (s.damaged || !s.engine) {
        dropBuilding();
        result.damaged = s.damaged;
        result.error = s.damaged ? damagedText(backupFile, s.damage)
                                 : QStringLiteral("Yedekten dönülemedi:\r%1").arg(s.engine.error);
        return result;
    }
    // The rename doesn't overwrite, so a target that appeared during the restore is kept and the
    // new file is dropped instead.
    if (!QFile::rename(building, target)) {
        dropBuilding();
        // Tells the two causes apart: a name taken in the meantime, or a move that failed for
        // another reason.
        result.targetExisted = QFileInfo::exists(target);
        result.error =
            result.targetExisted
                ? QStringLiteral("%1 dosyası zaten var; üzerine yazılmaz, dosyaya dokunulmadı.").arg(target)
                : QStringLiteral("Geri yüklenen dosya yerine konamadı: %1").arg(target);
        return result;
    }
    syncFolder(info.absolutePath());
    result.ok = true;
    return result;
}

// The server restores the backup from its own folder into target on the same machine. It cannot be
// stopped: a cancel waits for it and then drops the file, like a failure.
RestoreResult restoreOnServer(const QString& backupFile, const QString& target, const ServiceLogin& login,
                              const QString& label, const BackupProgress& progress) {
    RestoreResult result;
    // The server reads the backup from its own disk and cannot fetch it from another machine.
    if (!sameHost(backupFile, target)) {
        result.error = QStringLiteral("Sunucudaki bir yedek yalnızca aynı sunucuya geri yüklenebilir.");
        return result;
    }
    FileState state = FileState::Missing;
    QString error;
    // When the server can't say whether the target exists, nothing is started.
    if (!databaseFileState(target, login, &state, &error)) {
        result.error = QStringLiteral("Sunucuya ulaşılamadı:\r%1").arg(error);
        return result;
    }
    if (state == FileState::Exists) {
        result.targetExisted = true;
        result.error =
            QStringLiteral("%1 dosyası zaten var; üzerine yazılmaz, dosyaya dokunulmadı.").arg(target);
        return result;
    }
    QString table;
    bool stopping = false;
    ServiceWatch watch;
    watch.line = [&](const QString& line) {
        static const QRegularExpression restoring(QStringLiteral("restoring data for table (.+)$"));
        if (const QRegularExpressionMatch m = restoring.match(line); m.hasMatch())
            table = m.captured(1).trimmed();
    };
    watch.stillWanted = [&] {
        // After a cancel the answer stays false without calling progress again, so the notice
        // about waiting remains on display.
        if (stopping || !progress)
            return !stopping;
        QString text = label;
        if (!table.isEmpty())
            text += QStringLiteral(": ") + table;
        if (!progress(text, 0, 0)) {
            stopping = true;
            // This second call only shows the notice; its answer is ignored, because the cancel is
            // already decided.
            progress(QStringLiteral(
                         "İptal ediliyor: sunucu bu adımı durduramaz, bitince yarım dosya silinecek..."),
                     0, 0);
        }
        return !stopping;
    };
    // The backup is given without its host, as the server sees the path, while the target keeps
    // the host that leads to the server.
    const ServiceOutcome engine = restoreFromFile(servicePathFor(backupFile).file, target, login, watch);
    // Has to return before the clean-up below: this file was there already and is not ours to
    // drop.
    if (engine.targetExisted) {
        result.targetExisted = true;
        result.error =
            QStringLiteral("%1 dosyası zaten var; üzerine yazılmaz, dosyaya dokunulmadı.").arg(target);
        return result;
    }
    if (engine.ok)
        return {true, false, false, false, {}};
    FileState now = FileState::Missing;
    // A restore that failed early may have created nothing, so the drop is tried only when the
    // server reports a file.
    if (databaseFileState(target, login, &now, nullptr) && now == FileState::Exists)
        dropDatabase(target, login, nullptr);
    // A cancel that comes with an error text is reported as a failure, so that the text isn't
    // lost.
    if (engine.canceled && engine.error.isEmpty()) {
        result.canceled = true;
        return result;
    }
    result.damaged = engineSaysDamaged(engine.error);
    result.error = result.damaged ? damagedText(backupFile, engine.error)
                                  : QStringLiteral("Yedekten dönülemedi:\r%1").arg(engine.error);
    return result;
}

void compareCounts(const TableCounts& expected, const TableCounts& restored, QStringList* problems) {
    // Tables of the backup are looked up in the restored file. With KART=120 expected and 118
    // restored, one line names both figures.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Needed apart from the comparison: value() gives 0 for a missing key, so a lost table
        // that had been empty would otherwise pass.
        if (!restored.contains(it.key()))
            *problems << QStringLiteral("%1 tablosu geri yüklenen dosyada yok.").arg(it.key());
        else if (restored.value(it.key()) != it.value())
            *problems << QStringLiteral("%1: yedekte %2 kayıt olmalıydı, geri yüklenen dosyada %3 kayıt var.")
                             .arg(it.key(), number(it.value()), number(restored.value(it.key())));
    }
    // The other direction: tables which the restored file has and the backup's record doesn't.
    for (auto it = restored.cbegin(); it != restored.cend(); ++it)
        if (!expected.contains(it.key()))
            *problems << QStringLiteral("%1 tablosu yedeğin kaydında yok.").arg(it.key());
}

// Validation and row counts of the restored scratch file, then the verdict.
VerifyResult judge(const VerifyRequest& request, const QString& scratch, const BackupProgress& progress,
                   QStringList problems) {
    VerifyResult result;
    const auto wanted = [&](const QString& text) { return !progress || progress(text, 0, 0); };
    // Problems found before, such as a failed restore, skip both checks, as there may be no usable
    // database to open.
    if (problems.isEmpty()) {
        int errors = 0;
        QStringList report;
        ServiceWatch watch;
        watch.stillWanted = [&] { return wanted(QStringLiteral("Geri yüklenen dosya denetleniyor...")); };
        const ServiceOutcome checked = validateDatabase(scratch, request.login, &errors, &report, watch);
        if (checked.canceled) {
            result.canceled = true;
            return result;
        }
        // A check that could not run and a check that found errors are both problems, but they get
        // different texts.
        if (!checked)
            problems << QStringLiteral("Veritabanı denetimi çalışmadı: %1").arg(checked.error);
        else if (errors > 0)
            problems << QStringLiteral("Veritabanı denetimi %1 hata buldu: %2")
                            .arg(errors)
                            .arg(report.join(QStringLiteral("; ")));
    }
    // Rows are counted only in a file that passed validation.
    if (problems.isEmpty()) {
        QString error;
        bool stopped = false;
        if (!countRows(scratch, request.login, &result.restored, &error, [&] {
                // countRows() returns false for a cancel as well as for an error, and this flag
                // tells them apart afterwards.
                stopped =
                    stopped || !wanted(QStringLiteral("Tabloların kayıt sayıları karşılaştırılıyor..."));
                return !stopped;
            })) {
            if (stopped) {
                result.canceled = true;
                return result;
            }
            problems << QStringLiteral("Kayıt sayıları okunamadı: %1").arg(error);
        } else if (!request.expected.isEmpty()) {
            // Compared only when the counts from the backup are known; without them the summary
            // says that no comparison was possible.
            compareCounts(request.expected, result.restored, &problems);
        }
    }
    result.problems = problems;
    result.ok = problems.isEmpty();
    qint64 rows = 0;
    // as_const keeps the loop from detaching the shared Qt container and copying it.
    for (const qint64 n : std::as_const(result.restored))
        rows += n;
    // The summary names the first problem only, and result.problems holds the full list.
    if (!result.ok)
        result.summary = QStringLiteral("Hatalı: ") + problems.first();
    else if (request.expected.isEmpty())
        result.summary = QStringLiteral("Sağlam: %1 tablo, %2 kayıt; denetim hatasız (kayıt sayıları "
                                        "karşılaştırılamadı: yedeğin kaydı yok)")
                             .arg(result.restored.size())
                             .arg(number(rows));
    else
        result.summary = QStringLiteral("Sağlam: %1 tablo, %2 kayıt; denetim hatasız, kayıt sayıları tutuyor")
                             .arg(result.restored.size())
                             .arg(number(rows));
    return result;
}

VerifyResult verifyHere(const VerifyRequest& request, const BackupProgress& progress) {
    VerifyResult result;
    if (!QDir().mkpath(request.scratchFolder)) {
        result.summary = QStringLiteral("Hatalı: deneme klasörü oluşturulamadı");
        result.problems << QStringLiteral("Deneme klasörü oluşturulamadı: %1").arg(request.scratchFolder);
        return result;
    }
    // A whole copy of the data: one left by a killed verification goes with the next one.
    removeAbandoned(QDir(request.scratchFolder), QStringLiteral("-dogrulama-"));
    // The process number follows the marker, so removeAbandoned() reads 4711 from
    // ".LAVKOOP-dogrulama-4711-AbC123". Qt fills in the X letters and removes the folder when this
    // object goes out of scope, on the cancel path too.
    QTemporaryDir scratchFolder(
        QDir(request.scratchFolder).filePath(QStringLiteral(".LAVKOOP-dogrulama-%1-XXXXXX").arg(::getpid())));
    if (!scratchFolder.isValid()) {
        result.summary = QStringLiteral("Hatalı: deneme klasörü oluşturulamadı");
        result.problems << scratchFolder.errorString();
        return result;
    }
    const QString scratch = scratchFolder.filePath(QStringLiteral("dogrulama.GDB"));
    const Streamed s = restoreStreamed(request.backupFile, scratch, request.login,
                                       QStringLiteral("Yedek deneme dosyasına açılıyor"), progress);
    if (s.engine.canceled) {
        result.canceled = true;
        return result;
    }
    QStringList problems;
    // Skipped when no fingerprint was recorded. A mismatch is a problem even if the file restores
    // without an error.
    if (!request.sha256.isEmpty() && s.sha256 != request.sha256)
        problems << QStringLiteral("Dosya, yedek alındığından beri değişmiş (parmak izi tutmuyor).");
    if (s.damaged)
        problems << QStringLiteral("Yedek dosyası bozuk ya da eksik: %1").arg(s.damage);
    else if (!s.engine)
        problems << QStringLiteral("Yedek geri yüklenemedi: %1").arg(s.engine.error);
    result = judge(request, scratch, progress, problems);
    // Runs before scratchFolder is destroyed, so the engine lets go of the database before its
    // folder disappears.
    if (!dropDatabase(scratch, request.login, nullptr))
        QFile::remove(scratch);
    return result;
}

VerifyResult verifyOnServer(const VerifyRequest& request, const BackupProgress& progress) {
    VerifyResult result;
    // Without a scratch folder of its own, the trial file goes beside the backup, which is a
    // folder the server is known to have.
    QString folder = servicePathFor(request.scratchFolder).file;
    if (folder.isEmpty())
        folder = QFileInfo(servicePathFor(request.backupFile).file).path();
    // The random part keeps two verifications on one server apart; process numbers of different
    // computers could be the same.
    const QString scratch = servicePathFor(request.backupFile).host + QLatin1Char(':') + folder +
                            QStringLiteral("/.LAVKOOP-dogrulama-") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                            QStringLiteral(".GDB");
    const RestoreResult restored =
        restoreOnServer(request.backupFile, scratch, request.login,
                        QStringLiteral("Yedek sunucuda deneme dosyasına açılıyor"), progress);
    if (restored.canceled) {
        result.canceled = true;
        return result;
    }
    QStringList problems;
    // The engine's text is passed on as a problem, so judge() skips its checks and only writes the
    // verdict.
    if (!restored.ok)
        problems << restored.error;
    result = judge(request, scratch, progress, problems);
    // After a failure restoreOnServer() has already dealt with what was left, and a file that
    // existed before must stay.
    if (restored.ok)
        dropDatabase(scratch, request.login, nullptr);
    return result;
}

} // namespace

QString countsText(const TableCounts& counts) {
    QStringList lines;
    // One line per table, such as KART=120; countsFromText() reads this form back.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << it.key() + QLatin1Char('=') + QString::number(it.value());
    return lines.join(QLatin1Char('\n'));
}

TableCounts countsFromText(const QString& text) {
    TableCounts counts;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The last equals sign separates the count, so a table name may contain one: "A=B=7" gives
        // A=B with 7.
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        bool isNumber = false;
        const qint64 n = line.mid(eq + 1).toLongLong(&isNumber);
        // Lines without a name, without an equals sign or with something other than a number
        // behind it are skipped, and the rest still counts.
        if (eq > 0 && isNumber)
            counts.insert(line.left(eq), n);
    }
    return counts;
}

QString backupFileName(const QDateTime& stamp, bool compressed, int serial) {
    // 5 March 2024 at 09:30, compressed and with serial 2, gives LAVKOOP-2024-03-05-0930-2.fbk.gz.
    // backupName() has to match whatever is written here.
    QString name = kPrefix + QLatin1Char('-') + stamp.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    if (serial > 1)
        name += QLatin1Char('-') + QString::number(serial);
    return name + (compressed ? QStringLiteral(".fbk.gz") : QStringLiteral(".fbk"));
}

QDateTime backupStamp(const QString& fileName) {
    const QRegularExpressionMatch m = backupName().match(fileName);
    if (!m.hasMatch())
        return {};
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt());
    // The pattern checks digits only, so a name with month 13 gets this far; it yields a null
    // stamp like a foreign name.
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time);
}

QList<BackupFileInfo> backupsInFolder(const QString& folder) {
    QList<BackupFileInfo> out;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {kPrefix + QStringLiteral("-*.fbk.gz"), kPrefix + QStringLiteral("-*.fbk")}, QDir::Files);
    // The wildcard also lets through names like LAVKOOP-eski.fbk. Requiring a stamp leaves them
    // out here, and so keeps the rotation from deleting them.
    for (const QFileInfo& f : files)
        if (const QDateTime stamp = backupStamp(f.fileName()); stamp.isValid())
            out.append({f.absoluteFilePath(), stamp, f.size()});
    std::sort(out.begin(), out.end(), [](const BackupFileInfo& a, const BackupFileInfo& b) {
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        // Within one minute the serial decides, compared as a number: -10 is newer than -9,
        // although it sorts lower as text.
        return serialOf(QFileInfo(a.path).fileName()) > serialOf(QFileInfo(b.path).fileName());
    });
    return out;
}

Rotation keepNewestBackups(const QString& folder, int keep, const QStringList& alsoKeep) {
    Rotation rotation;
    // Newest first, so the older ones stand at the end: with five backups and keep = 3, positions
    // 3 and 4 are candidates for removal.
    const QList<BackupFileInfo> all = backupsInFolder(folder);
    QStringList kept;
    for (const QString& f : alsoKeep)
        kept << QFileInfo(f).absoluteFilePath();
    // Never every backup: at least the newest stays, whatever the setting says.
    for (qsizetype i = std::max(keep, 1); i < all.size(); ++i) {
        // Paths are compared in absolute form. A file kept this way is in addition to the keep
        // newest ones.
        if (kept.contains(QFileInfo(all[i].path).absoluteFilePath()))
            continue;
        // A file that can't be removed is noted, and the loop goes on with the others.
        if (QFile::remove(all[i].path))
            rotation.removed << all[i].path;
        else
            rotation.failed << all[i].path;
    }
    return rotation;
}

BackupResult backupDatabase(const BackupRequest& request, const BackupProgress& progress) {
    // The database's place decides, not that of the backup folder: a remote database is always
    // backed up to a folder on its server.
    return isRemotePath(request.database) ? backupOnServer(request, progress) : backupHere(request, progress);
}

RestoreResult restoreBackup(const QString& backupFile, const QString& target, const ServiceLogin& login,
                            const BackupProgress& progress) {
    // A backup and its target must both be local or both remote; the file is not carried between
    // this computer and a server.
    if (isRemotePath(backupFile) != isRemotePath(target)) {
        RestoreResult result;
        result.error = isRemotePath(backupFile)
                           ? QStringLiteral("Sunucudaki bir yedek yalnızca aynı sunucuya geri yüklenebilir.")
                           : QStringLiteral("Bu bilgisayardaki bir yedek bu bilgisayara geri yüklenir.");
        return result;
    }
    return isRemotePath(backupFile) ? restoreOnServer(backupFile, target, login,
                                                      QStringLiteral("Sunucuda yedekten dönülüyor"), progress)
                                    : restoreHere(backupFile, target, login, progress);
}

VerifyResult verifyBackup(const VerifyRequest& request, const BackupProgress& progress) {
    return isRemotePath(request.backupFile) ? verifyOnServer(request, progress)
                                            : verifyHere(request, progress);
}

bool countRows(const QString& path, const ServiceLogin& login, TableCounts* counts, QString* error,
               const std::function<bool()>& stillWanted) {
    const QString name = uniqueConnection(QStringLiteral("count"));
    if (!openConnection(name, {path, login.user, login.password}, error))
        return false;
    const auto close = qScopeGuard([&] { closeConnection(name); });
    // Declared after the guard, so this handle is destroyed before the guard closes the
    // connection. The false keeps Qt from opening it again.
    const QSqlDatabase database = QSqlDatabase::database(name, false);
    QList<Row> tables;
    // Lists user tables only: system tables are left out by their flag, views by their stored
    // definition. TRIM takes off the blanks that pad names in the system tables.
    Outcome o = readRows(database,
                         QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                        "ORDER BY RDB$RELATION_NAME"),
                         {}, tables);
    counts->clear();
    for (const Row& t : std::as_const(tables)) {
        // Stops at the first failed count and leaves its error in o, which is reported below.
        if (!o)
            break;
        // Asked between tables, so a cancel waits for the count that is running. The tables
        // counted so far remain in counts.
        if (stillWanted && !stillWanted()) {
            *error = QStringLiteral("İptal edildi.");
            return false;
        }
        const QString table = t.value(0).toString();
        // Each table is counted in its own unit of work. The quoted name lets names with small
        // letters or blanks work too.
        o = runUnit(database, [&](Work& w) {
            counts->insert(
                table, w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(table)).toLongLong());
        });
    }
    if (!o) {
        *error = o.error;
        return false;
    }
    return true;
}

} // namespace db
