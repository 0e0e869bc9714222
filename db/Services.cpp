/*
 * Backs up, restores, validates and copies Firebird databases through the service manager, and
 * uses plain attachments to tell whether a remote database exists and to drop one. A service
 * operation splits the path with servicePathFor, attaches a Service, starts a request built of
 * clumplets, and then queries it again and again until an answer brings no output and says that
 * nothing runs. Output lines go to the watcher through LineSplitter, and Wish carries the caller's
 * refusal to go on. copyDatabase joins the pieces: a backup streamed into a temporary file, then a
 * restore fed from it.
 */
#include "db/Services.h"

#include "db/Connection.h"
#include "db/FbClient.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>

namespace db {

namespace {

// Parameter blocks: clumplets of a tag, a length and the bytes.
void addShort(QByteArray& b, char tag, const QByteArray& value) {
    // The length is a single byte, so a value may have at most 255 bytes; longer ones need addWord
    // and a tag that takes a two-byte length.
    b.append(tag);
    b.append(char(value.size() & 0xff));
    b.append(value);
}
// The same with a two-byte length, low byte first: a value of 300 bytes (0x012C) is announced as
// 2C 01.
void addWord(QByteArray& b, char tag, const QByteArray& value) {
    b.append(tag);
    b.append(char(value.size() & 0xff));
    b.append(char((value.size() >> 8) & 0xff));
    b.append(value);
}
// A number goes without a length: the tag, then four bytes, lowest first, so 1 travels as 01 00 00
// 00.
void addInt(QByteArray& b, char tag, quint32 value) {
    b.append(tag);
    for (int i = 0; i < 4; ++i)
        b.append(char((value >> (8 * i)) & 0xff));
}
// Undoes addInt's byte order, starting at the highest byte: 2C 01 00 00 gives 0, 0, 1 and then 1 *
// 256 + 44 = 300. The cast to quint8 keeps a byte of 0x80 or more from being sign-extended over
// the others.
quint32 readInt(const char* p) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}
quint16 readWord(const char* p) {
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

// Walks the status vector as pairs of a kind and a value. The code is looked for in the whole
// vector, as the server may put the telling code behind a more general one.
bool hasCode(const ISC_STATUS* status, ISC_STATUS code) {
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds && *p == code)
            return true;
        ++p;
    }
    return false;
}

// The operating system's "no such file" in a status vector: an error number from the embedded
// engine, the system's own text when a server reports it.
bool hasFileNotFound(const ISC_STATUS* status) {
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_unix && *p == ENOENT)
            return true;
        if (kind == isc_arg_win32 && (*p == 2 || *p == 3)) // file or path not found
            return true;
        if (kind == isc_arg_interpreted || kind == isc_arg_string) {
            // For these two kinds the value is the address of a text, not a number.
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(*p));
            // The second phrase is common to the Windows messages for a missing file and for a
            // missing path.
            if (text.contains(QLatin1String("No such file or directory")) ||
                text.contains(QLatin1String("cannot find the")))
                return true;
        }
        ++p;
    }
    return false;
}

// One attachment to a service manager, detached when it goes away.
class Service {
public:
    // Does not throw: after a failed attach the handle is still 0, so attached() is false and
    // error() has the reason. Callers check that before they start anything.
    Service(const QString& name, const ServiceLogin& login) {
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        addShort(spb, isc_spb_user_name, login.user.toUtf8());
        addShort(spb, isc_spb_password, login.password.toUtf8());
        const QByteArray n = name.toUtf8();
        if (isc_service_attach(m_status, static_cast<unsigned short>(n.size()), n.constData(), &m_handle,
                               static_cast<unsigned short>(spb.size()), spb.constData()))
            m_error = statusText(m_status);
    }
    ~Service() { detach(); }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    bool attached() const { return m_handle != 0; }
    const QString& error() const { return m_error; }
    const ISC_STATUS* status() const { return m_status; }
    // May be called twice, as the handle is cleared. It uses a status vector of its own, so
    // status() still tells how the last request went.
    void detach() {
        if (m_handle) {
            ISC_STATUS_ARRAY s = {};
            isc_service_detach(s, &m_handle);
            m_handle = 0;
        }
    }

    // Success means just that the service has begun; its output, its later errors and its end are
    // learned through query().
    bool start(const QByteArray& request) {
        if (isc_service_start(m_status, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                              request.constData())) {
            m_error = statusText(m_status);
            return false;
        }
        return true;
    }

    // One query: what to send (may be empty), which items to receive, into out.
    bool query(const QByteArray& send, const QByteArray& items, QByteArray& out) {
        // The buffer keeps this full size whatever the server writes, so readers stop at
        // isc_info_end and do not take out.size() for the length of the answer.
        out.resize(32 * 1024); // the length travels as an unsigned short
        if (isc_service_query(m_status, &m_handle, nullptr, static_cast<unsigned short>(send.size()),
                              send.constData(), static_cast<unsigned short>(items.size()), items.constData(),
                              static_cast<unsigned short>(out.size()), out.data())) {
            m_error = statusText(m_status);
            return false;
        }
        return true;
    }

private:
    ISC_STATUS_ARRAY m_status = {};
    isc_svc_handle m_handle = 0;
    QString m_error;
};

// The timeout clumplet: a query waits at most one second for output, so progress and cancel stay
// responsive on a large file.
QByteArray timeoutItem() {
    QByteArray b;
    // QByteArrayLiteral takes the size from the literal, so the three zero bytes are kept: after
    // the tag come the length 04 00 and the number 01 00 00 00.
    addWord(b, isc_info_svc_timeout, QByteArrayLiteral("\x01\x00\x00\x00")); // send items carry a length
    return b;
}

// Streams the backup of file into sink. False with *error on failure, *canceled on cancel.
bool backupTo(Service& service, const QString& file, const QString& skipData, QFile& sink,
              const CopyProgress& progress, QString* error, bool* canceled) {
    QByteArray request;
    request.append(char(isc_action_svc_backup));
    addWord(request, isc_spb_dbname, file.toUtf8());
    // With this name in place of a file the service sends the backup's bytes back as the output
    // read below.
    addWord(request, isc_spb_bkp_file, QByteArrayLiteral("stdout"));
    if (!skipData.isEmpty())
        addWord(request, isc_spb_bkp_skip_data, skipData.toUtf8());
    if (!service.start(request)) {
        *error = service.error();
        return false;
    }
    const QByteArray items = QByteArray(1, char(isc_info_svc_to_eof)) + char(isc_info_svc_running);
    qint64 done = 0;
    for (;;) {
        QByteArray out;
        if (!service.query(timeoutItem(), items, out)) {
            *error = service.error();
            return false;
        }
        const char* p = out.constData();
        const char* end = p + out.size();
        // Set by anything that calls for another query: bytes received, a service still running,
        // or an answer that was cut short or came too early. A service that has stopped may still
        // have output waiting, so the running flag alone does not end the loop.
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const char tag = *p++;
            if (tag == isc_info_svc_to_eof) {
                const quint16 length = readWord(p);
                p += 2;
                // A short write, as on a full disk, ends the backup here, since a gap in the
                // stream would spoil the restore.
                if (sink.write(p, length) != length) {
                    *error = sink.errorString();
                    return false;
                }
                done += length;
                p += length;
                more = more || length > 0;
            } else if (tag == isc_info_svc_running) {
                more = more || readInt(p) != 0;
                p += 4;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                       tag == isc_info_svc_timeout) {
                more = true;
            } else {
                break;
            }
        }
        // Asked after each answer, also one without data, so a cancel gets through while the
        // server is still busy. The total is given as 0 because the backup's size is not known
        // yet. *error is left alone on a cancel; *canceled tells the two apart.
        if (progress && !progress(CopyPhase::Backup, done, 0)) {
            *canceled = true;
            return false;
        }
        if (!more)
            return true;
    }
}

QByteArray attachParams(const ServiceLogin& login) {
    QByteArray dpb(1, char(isc_dpb_version1));
    addShort(dpb, isc_dpb_user_name, login.user.toUtf8());
    addShort(dpb, isc_dpb_password, login.password.toUtf8());
    return dpb;
}

// The caller's wish to go on: a "no" is remembered, and from then on every check calls stop.
class Wish {
public:
    // Keeps a reference, so the watch must outlive this object.
    explicit Wish(const ServiceWatch& watch) : m_watch(watch) {}
    bool ended() {
        // After the first "no" stillWanted is not asked again, while stop is called at each
        // further check and so must bear repeated calls. Without a stillWanted the run is never
        // ended from here.
        if (!m_ended && m_watch.stillWanted && !m_watch.stillWanted())
            m_ended = true;
        if (m_ended && m_watch.stop)
            m_watch.stop();
        return m_ended;
    }
    bool wasEnded() const { return m_ended; }

private:
    const ServiceWatch& m_watch;
    bool m_ended = false;
};

// Splits the engine's output into lines for the watcher; a line cut by the buffer waits for its end.
class LineSplitter {
public:
    explicit LineSplitter(const ServiceWatch& watch) : m_watch(watch) {}
    void add(const char* p, qsizetype n) {
        // Given "ab\ncd" and then "ef\n", this emits "ab", keeps "cd", and emits "cdef" on the
        // second call. Decoding waits for the whole line, so a UTF-8 character split between two
        // answers comes out whole.
        m_text.append(p, n);
        qsizetype at = 0;
        for (qsizetype nl; (nl = m_text.indexOf('\n', at)) >= 0; at = nl + 1)
            emitLine(m_text.mid(at, nl - at));
        m_text.remove(0, at);
    }
    // For a last line that has no newline; without this call it would be lost.
    void flush() {
        if (!m_text.isEmpty())
            emitLine(m_text);
        m_text.clear();
    }
    // For answers that already bring one line each; it goes past the buffer.
    void line(const char* p, qsizetype n) { emitLine(QByteArray(p, n)); }

private:
    void emitLine(const QByteArray& bytes) {
        // Trimming takes off a carriage return as well, and lines left empty are not passed on.
        const QString text = QString::fromUtf8(bytes).trimmed();
        if (!text.isEmpty() && m_watch.line)
            m_watch.line(text);
    }
    const ServiceWatch& m_watch;
    QByteArray m_text;
};

// Runs a started service to its end, handing its text output to the watcher.
ServiceOutcome drainText(Service& service, const ServiceWatch& watch) {
    // Each round sends one query, takes its answer apart and asks the caller once whether to go
    // on. A refusal does not leave the loop: the service is followed to its end, which the watch's
    // stop may bring nearer.
    ServiceOutcome outcome;
    Wish wish(watch);
    LineSplitter lines(watch);
    const QByteArray items = QByteArray(1, char(isc_info_svc_to_eof)) + char(isc_info_svc_running);
    for (;;) {
        QByteArray out;
        if (!service.query(timeoutItem(), items, out)) {
            lines.flush();
            outcome.ok = false;
            // A query that fails after the caller's refusal is reported as canceled, with the
            // server's text beside it.
            outcome.canceled = wish.wasEnded();
            outcome.error = service.error();
            return outcome;
        }
        const char* p = out.constData();
        const char* end = p + out.size();
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const char tag = *p++;
            if (tag == isc_info_svc_to_eof) {
                const quint16 length = readWord(p);
                p += 2;
                lines.add(p, length);
                p += length;
                more = more || length > 0;
            } else if (tag == isc_info_svc_running) {
                more = more || readInt(p) != 0;
                p += 4;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                       tag == isc_info_svc_timeout) {
                more = true;
            } else {
                break;
            }
        }
        wish.ended();
        if (!more) {
            lines.flush();
            // A refusal counts even when the service got to its end without an error.
            if (wish.wasEnded()) {
                outcome.ok = false;
                outcome.canceled = true;
            }
            return outcome;
        }
    }
}

// Runs a started restore that reads its backup from standard input to its end.
ServiceOutcome drainWithInput(Service& service, const StreamSource& next, const ServiceWatch& watch) {
    // The service says in one answer how many bytes of input it wants, and the next query carries
    // them along. Input and output therefore take turns on the same attachment.
    ServiceOutcome outcome;
    Wish wish(watch);
    LineSplitter lines(watch);
    const QByteArray items =
        QByteArray(1, char(isc_info_svc_stdin)) + char(isc_info_svc_line) + char(isc_info_svc_running);
    qint64 wanted = 0;
    bool ended = false; // the source said its stream is over (or the caller wants no more)
    for (;;) {
        QByteArray send = timeoutItem();
        if (wanted > 0) {
            // The send buffer's length is an unsigned short: 32 KiB leaves room for the clumplets.
            QByteArray chunk;
            // A wish for 100000 bytes is met with at most 32768; what is still wanted is learned
            // from the next answer.
            if (!ended && !wish.ended())
                chunk = next(std::min<qint64>(wanted, 32 * 1024));
            // An empty chunk tells the service that its input is over. From then on the source is
            // not asked again, and each further wish is met with an empty chunk, which is also how
            // a cancel makes the restore stop.
            ended = ended || chunk.isEmpty();
            addWord(send, isc_info_svc_line, chunk);
        }
        QByteArray out;
        if (!service.query(send, items, out)) {
            outcome.ok = false;
            outcome.canceled = wish.wasEnded();
            outcome.error = service.error();
            outcome.targetExisted = hasCode(service.status(), isc_gbak_db_exists);
            return outcome;
        }
        const char* p = out.constData();
        const char* end = p + out.size();
        // A wish holds for one answer; kept longer, it would send input that nobody asked for.
        wanted = 0;
        bool output = false;
        bool running = false;
        while (p < end && *p != isc_info_end) {
            const char tag = *p++;
            if (tag == isc_info_svc_stdin) {
                wanted = readInt(p);
                p += 4;
            } else if (tag == isc_info_svc_line) {
                const quint16 length = readWord(p);
                p += 2;
                if (length > 0) {
                    lines.line(p, length);
                    output = true;
                }
                p += length;
            } else if (tag == isc_info_svc_running) {
                running = readInt(p) != 0;
                p += 4;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                       tag == isc_info_svc_timeout) {
                output = true;
            } else {
                break;
            }
        }
        wish.ended();
        // All three must be absent. A restore that wants no input and prints nothing may still be
        // at work, building indexes for instance, and then only the running flag keeps the loop
        // going.
        if (wanted == 0 && !output && !running) {
            if (wish.wasEnded()) {
                outcome.ok = false;
                outcome.canceled = true;
            }
            return outcome;
        }
    }
}

// A refused start may already tell that the target exists, so that code is looked for here; after
// a failed attach no request was sent, and notAttached leaves it out.
ServiceOutcome startFailed(const Service& service) {
    ServiceOutcome outcome;
    outcome.ok = false;
    outcome.error = service.error();
    outcome.targetExisted = hasCode(service.status(), isc_gbak_db_exists);
    return outcome;
}

ServiceOutcome notAttached(const Service& service) {
    ServiceOutcome outcome;
    outcome.ok = false;
    outcome.error = service.error();
    return outcome;
}

// from is a file's path or "stdin". As only creating is asked for, a target that already exists
// makes the restore fail with isc_gbak_db_exists, which the callers report as targetExisted.
QByteArray restoreRequest(const QString& from, const QString& target) {
    QByteArray request;
    request.append(char(isc_action_svc_restore));
    addWord(request, isc_spb_bkp_file, from.toUtf8());
    addWord(request, isc_spb_dbname, target.toUtf8());
    addInt(request, isc_spb_options, isc_spb_res_create); // never isc_spb_res_replace
    return request;
}

// Takes a database out of its shutdown state, as a restore that failed may leave it.
bool bringOnline(const QString& path, const ServiceLogin& login) {
    const ServicePath where = servicePathFor(path);
    Service service(where.service, login);
    if (!service.attached())
        return false;
    QByteArray request;
    request.append(char(isc_action_svc_properties));
    addWord(request, isc_spb_dbname, where.file.toUtf8());
    request.append(char(isc_spb_prp_online_mode));
    request.append(char(isc_spb_prp_sm_normal));
    // The start alone does not mean that the database is online: the service is followed to its
    // end before the caller attaches again. The empty watch neither listens nor cancels.
    return service.start(request) && drainText(service, {}).ok;
}

bool attachAndDrop(const QString& path, const ServiceLogin& login, ISC_STATUS* status) {
    isc_db_handle handle = 0;
    const QByteArray name = path.toUtf8();
    const QByteArray dpb = attachParams(login);
    if (isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                            static_cast<short>(dpb.size()), dpb.constData()) ||
        isc_drop_database(status, &handle)) {
        // The attach worked but the drop did not, so the attachment is still open. It is closed
        // with a separate status vector, to leave the cause of the failure in the caller's.
        if (handle) {
            ISC_STATUS_ARRAY ignored = {};
            isc_detach_database(ignored, &handle);
        }
        return false;
    }
    return true;
}

} // namespace

ServicePath servicePathFor(const QString& databasePath) {
    if (!isRemotePath(databasePath))
        return {QStringLiteral("service_mgr"), databasePath, {}};
    // The first colon ends the host, so a drive letter stays with the file: "srv:C:\data\a.fdb"
    // gives "srv:service_mgr", "C:\data\a.fdb" and "srv". A local path gives "service_mgr", the
    // path as it is and no host.
    const qsizetype colon = databasePath.indexOf(QLatin1Char(':'));
    const QString host = databasePath.left(colon);
    return {host + QStringLiteral(":service_mgr"), databasePath.mid(colon + 1), host};
}

bool databaseFileState(const QString& path, const ServiceLogin& login, FileState* state, QString* error) {
    if (!isRemotePath(path)) {
        *state = QFileInfo::exists(path) ? FileState::Exists : FileState::Missing;
        return true;
    }
    // A remote file can't be looked at from here, so an attach is tried and the way it fails is
    // the answer.
    ISC_STATUS_ARRAY status = {};
    isc_db_handle handle = 0;
    const QByteArray name = path.toUtf8();
    const QByteArray dpb = attachParams(login);
    if (!isc_attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                             static_cast<short>(dpb.size()), dpb.constData())) {
        isc_detach_database(status, &handle);
        *state = FileState::Exists;
        return true;
    }
    // Both are needed: an I/O error alone may also be a file that is there but cannot be opened.
    if (hasCode(status, isc_io_error) && hasFileNotFound(status)) {
        *state = FileState::Missing;
        return true;
    }
    // Something stands at the path although it did not open as a database, so it counts as
    // existing and copyDatabase will not write there.
    if (hasCode(status, isc_bad_db_format) || hasCode(status, isc_io_error)) {
        *state = FileState::Exists;
        return true;
    }
    // Other failures, a refused login among them, say nothing about the file: *state is left as it
    // was and the call returns false.
    if (error)
        *error = statusText(status);
    return false;
}

bool dropDatabase(const QString& path, const ServiceLogin& login, QString* error) {
    ISC_STATUS_ARRAY status = {};
    if (attachAndDrop(path, login, status))
        return true;
    // Only a database in shutdown gets a second try. That try writes the status anew, so *error
    // tells of it; when bringing the database online fails, the first failure is still there.
    if (hasCode(status, isc_shutdown) && bringOnline(path, login) && attachAndDrop(path, login, status))
        return true;
    if (error)
        *error = statusText(status);
    return false;
}

ServiceOutcome backupToFile(const QString& databasePath, const QString& file, const ServiceLogin& login,
                            const ServiceWatch& watch) {
    const ServicePath source = servicePathFor(databasePath);
    Service service(source.service, login);
    if (!service.attached())
        return notAttached(service);
    QByteArray request;
    request.append(char(isc_action_svc_backup));
    addWord(request, isc_spb_dbname, source.file.toUtf8());
    addWord(request, isc_spb_bkp_file, file.toUtf8());
    // Asks for the progress lines that drainText hands to the watcher.
    request.append(char(isc_spb_verbose));
    if (!service.start(request))
        return startFailed(service);
    return drainText(service, watch);
}

ServiceOutcome restoreFromFile(const QString& file, const QString& targetPath, const ServiceLogin& login,
                               const ServiceWatch& watch) {
    const ServicePath target = servicePathFor(targetPath);
    Service service(target.service, login);
    if (!service.attached())
        return notAttached(service);
    QByteArray request = restoreRequest(file, target.file);
    // Needed for more than display: the check for the last step below reads these lines.
    request.append(char(isc_spb_verbose));
    if (!service.start(request))
        return startFailed(service);
    // A file that ends before its backup does is taken for the end of a volume: gbak asks its
    // console for the next one, says "Backup incomplete" there and reports no error. Only a
    // restore that got to its last step says so in its output.
    bool finished = false;
    // A copy of the caller's watch with only line replaced, so stillWanted and stop work as before
    // and each line still reaches the caller.
    ServiceWatch mine = watch;
    mine.line = [&](const QString& line) {
        finished = finished || line.contains(QLatin1String("finishing, closing, and going home"));
        if (watch.line)
            watch.line(line);
    };
    ServiceOutcome outcome = drainText(service, mine);
    outcome.targetExisted = outcome.targetExisted || hasCode(service.status(), isc_gbak_db_exists);
    // Changes only an outcome that looked good; a failed or canceled run keeps its own error.
    if (outcome.ok && !finished) {
        outcome.ok = false;
        outcome.error =
            QStringLiteral("Backup incomplete: the backup file ends before the end of the backup");
    }
    return outcome;
}

ServiceOutcome restoreFromStream(const QString& targetPath, const ServiceLogin& login,
                                 const StreamSource& next, const ServiceWatch& watch) {
    const ServicePath target = servicePathFor(targetPath);
    Service service(target.service, login);
    if (!service.attached())
        return notAttached(service);
    // "stdin" makes the service ask for its input, which drainWithInput supplies. Whether the
    // stream was read to its end is for the caller to check, as copyDatabase does.
    if (!service.start(restoreRequest(QStringLiteral("stdin"), target.file)))
        return startFailed(service);
    return drainWithInput(service, next, watch);
}

ServiceOutcome validateDatabase(const QString& path, const ServiceLogin& login, int* errors,
                                QStringList* report, const ServiceWatch& watch) {
    const ServicePath where = servicePathFor(path);
    Service service(where.service, login);
    if (!service.attached())
        return notAttached(service);
    QByteArray request;
    request.append(char(isc_action_svc_validate));
    addWord(request, isc_spb_dbname, where.file.toUtf8());
    if (!service.start(request))
        return startFailed(service);
    // "Relation 130 (KART) : 120 ERRORS found" sums up a table; "Error: ..." names one fault.
    static const QRegularExpression summary(QStringLiteral("(\\d+) ERRORS found"));
    // Two counts are kept because the same fault can show up in both: with summaries of 120 and 3
    // and 40 "Error" lines the result is 123, not 163. The named ones count only when no summary
    // gave a number above 0.
    int summed = 0;
    int named = 0;
    QStringList faults;
    ServiceWatch mine = watch;
    mine.line = [&](const QString& line) {
        if (const QRegularExpressionMatch m = summary.match(line); m.hasMatch()) {
            summed += m.captured(1).toInt();
            faults << line;
        } else if (line.contains(QLatin1String("Error"))) {
            // Each one is counted, but the list takes these lines only while it has fewer than 20
            // entries; summaries are added regardless.
            ++named;
            if (faults.size() < 20)
                faults << line;
        }
        if (watch.line)
            watch.line(line);
    };
    // A failed or canceled run also sets *errors, to the count so far, so the outcome has to be
    // looked at first. When the service did not start, *errors is not touched.
    const ServiceOutcome outcome = drainText(service, mine);
    *errors = summed > 0 ? summed : named;
    if (report)
        *report = faults;
    return outcome;
}

ServiceOutcome copyDatabase(const QString& sourcePath, const QString& targetPath, const ServiceLogin& login,
                            const CopyProgress& progress, const QString& skipData) {
    ServiceOutcome outcome;
    // Leaves canceled and targetExisted as they are, so they can be set before the call.
    const auto fail = [&](const QString& text) {
        outcome.ok = false;
        outcome.error = text;
        return outcome;
    };
    FileState state = FileState::Missing;
    QString error;
    // This check also carries the cleanup at the end: only because nothing was at the target may a
    // half-made copy be removed there.
    if (!databaseFileState(targetPath, login, &state, &error))
        return fail(error);
    if (state == FileState::Exists) {
        outcome.targetExisted = true;
        return fail(QStringLiteral("%1 already exists").arg(targetPath));
    }

    const ServicePath source = servicePathFor(sourcePath);
    // Holds the whole backup on this machine, so it needs room for it; the file is deleted when
    // the function returns.
    QTemporaryFile stream;
    if (!stream.open())
        return fail(stream.errorString());
    {
        // The block detaches the backup's service before the restore attaches its own.
        Service service(source.service, login);
        if (!service.attached())
            return fail(service.error());
        bool canceled = false;
        if (!backupTo(service, source.file, skipData, stream, progress, &error, &canceled)) {
            outcome.canceled = canceled;
            return fail(error);
        }
    }
    // The restore reads the same file from its start, so what is buffered is written out first and
    // the position goes back to 0.
    if (!stream.flush() || !stream.seek(0))
        return fail(stream.errorString());

    const qint64 total = stream.size();
    ServiceWatch watch;
    // No stop is given: after a refusal drainWithInput sends empty input and the restore ends by
    // itself. The stream's position serves as the progress, out of the backup's size.
    watch.stillWanted = [&] { return !progress || progress(CopyPhase::Restore, stream.pos(), total); };
    ServiceOutcome restored = restoreFromStream(
        targetPath, login, [&](qint64 wanted) { return stream.read(wanted); }, watch);
    if (restored && !stream.atEnd()) {
        // The engine stopped before reading the whole stream: it failed.
        restored.ok = false;
        restored.error = QStringLiteral("restore ended early");
    }
    if (restored)
        return outcome;
    error = restored.error;
    outcome.canceled = restored.canceled;
    outcome.targetExisted = restored.targetExisted;
    // When the restore found a database at the target, another program made it after the check
    // above, and it is left alone.
    if (!restored.targetExisted) {
        // The half-made copy is ours: the target did not exist when the copy began.
        FileState now = FileState::Missing;
        // Dropping through the server comes first. Deleting the file is the last resort, for a
        // local copy too incomplete to attach to; a remote one can't be reached that way.
        if (databaseFileState(targetPath, login, &now, nullptr) && now == FileState::Exists &&
            !dropDatabase(targetPath, login, nullptr) && !isRemotePath(targetPath))
            QFile::remove(targetPath);
    }
    return fail(error);
}

} // namespace db
