/*
 * Opens, reopens, closes and creates Firebird databases, and turns engine errors into Turkish text
 * for the user. Both opening and creating first settle the lock folder, which is chosen once per
 * process and handed to the engine through the environment. A connection is registered with Qt by
 * name; reattach reopens it with its stored settings, records failure as a property on its driver
 * and, on success, revives its change events. closeConnection ends the reads behind the session
 * before removing the name.
 */
#include "db/Connection.h"

#include "db/ChangeEvents.h"
#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/ReadBehind.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
// A real folder (not a link) of this user.
bool isOwnFolder(const QByteArray& path, bool privateOnly) {
    // lstat does not follow links, so a symbolic link fails the directory test even when it points
    // to a folder of this user.
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return !privateOnly || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The folder at path, made private to this user; false when it is someone else's or cannot be made.
bool privateFolder(const QByteArray& path) {
    // An existing name is no failure yet: the check below accepts it only as a real folder of this
    // user, closed to group and others.
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path, true);
}
} // namespace

// Tries the runtime folder first, then a fixed name with the user id under the temp folder, then a
// unique name. The first two give the same path on each run, so separate processes of one user
// share it; the last differs per call. Returns an empty string when all three fail.
QString ownLockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The runtime folder itself may be open to others; only the subfolder made in it has to be
    // private.
    if (!runtime.isEmpty() && isOwnFolder(runtime, false)) {
        const QByteArray folder = runtime + "/lavinta-firebird";
        if (privateFolder(folder))
            return QFile::decodeName(folder);
    }
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const QByteArray folder = temp + "/lavinta-firebird-" + QByteArray::number(::getuid());
    if (privateFolder(folder))
        return QFile::decodeName(folder);
    // Someone else holds that name: a folder of our own with a name nobody can foresee.
    QByteArray unique = folder + "-XXXXXX";
    // mkdtemp writes the chosen name over the X characters in this buffer and creates the folder
    // for this user alone.
    if (::mkdtemp(unique.data()))
        return QFile::decodeName(unique);
    return {};
}

QString useOwnLockFolder() {
    static std::once_flag once;
    // Later calls skip the choice, so the folder cannot change while the engine is using it. A
    // FIREBIRD_LOCK value set beforehand wins.
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        const QString folder = ownLockFolder();
        if (!folder.isEmpty())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    });
    return qEnvironmentVariable("FIREBIRD_LOCK");
}

bool isRemotePath(const QString& path) {
    // In "srv:/data/a.fdb" the colon is at 3, so it is remote; "C:/a.fdb" has it at 1 and a path
    // without a colon gives -1, so both are local. A leading slash means local even if a colon
    // follows.
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    // "C:/..." is a drive letter, not a host.
    return colon > 1 && !path.startsWith(QLatin1Char('/'));
}

bool openConnection(const QString& connectionName, const ConnectionSpec& spec, QString* error) {
    useOwnLockFolder();
    // A name already registered is reused, fetched without opening it, and closed below because
    // new settings take effect only at the next open.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(spec.path);
    db.setUserName(spec.user);
    db.setPassword(spec.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME="));
    if (db.open())
        return true;
    if (error) {
        const QString server =
            db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
        *error = openErrorText(spec.path, server);
    }
    return false;
}

QString openErrorText(const QString& path, const QString& serverText) {
    struct Case {
        const char* seen; // part of the engine's text
        const char* said;
    };
    // The engine's texts for a file that is not a sound database of ours, in the order checked.
    static const Case cases[] = {
        {"operating system directive", "Veritabanı motoru kilit dosyalarını oluşturamadı: kilit klasörüne "
                                       "(FIREBIRD_LOCK) yazma izniniz yok."},
        {"Is a directory", "Veritabanı olarak verilen yol bir klasör, veritabanı dosyası değil."},
        {"No such file or directory", "Veritabanı dosyası bulunamadı."},
        {"Permission denied",
         "Veritabanı dosyasını açma izniniz yok. Dosyanın sahibini ve izinlerini kontrol ediniz."},
        {"no permission for read-write access",
         "Veritabanı dosyası salt okunur: program dosyaya yazamaz. Dosyanın izinlerini kontrol ediniz."},
        {"is not a valid database", "Bu dosya bir veritabanı dosyası değil."},
        {"File size is less than expected", "Veritabanı dosyası eksik veya bozuk (dosya olması gerekenden "
                                            "kısa). Dosyanın sağlam bir yedeğini geri "
                                            "yükleyiniz."},
        {"Unable to complete network request",
         "Veritabanı sunucusuna ulaşılamıyor. Sunucunun çalıştığını ve ağ bağlantısını kontrol ediniz."},
        {"unsupported on-disk structure",
         "Veritabanı dosyası bu Firebird sürümünün açamadığı bir biçimde; dosyanın yedeği bu sürüme geri "
         "yüklenmelidir."},
    };
    QString reason;
    // The first match wins, so the order of the table matters when a server text contains several
    // of these phrases. A text matching none goes to userTextFor.
    for (const Case& c : cases)
        if (serverText.contains(QLatin1String(c.seen), Qt::CaseInsensitive)) {
            reason = QString::fromUtf8(c.said);
            break;
        }
    if (reason.isEmpty())
        reason = userTextFor(serverText);
    return reason + QStringLiteral("\n\nDosya: ") + path;
}

namespace {
// Set on the driver of a connection that reattach could not open again.
constexpr char kLostProperty[] = "lavConnectionLost";
} // namespace

bool isLost(const QSqlDatabase& db) {
    // A driver that never had the property yields an invalid variant, which reads as false.
    return db.driver() && db.driver()->property(kLostProperty).toBool();
}

// The handle is passed by value but shares its driver with the caller's copy, so the reopening
// reaches every holder of this connection. Without a driver it returns false and leaves error
// untouched.
bool reattach(QSqlDatabase db, QString* error) {
    QSqlDriver* driver = db.driver();
    if (!driver)
        return false;
    // The client library's detach of a dead attachment fails quietly; Qt forgets its transaction,
    // its statements and its event subscriptions with it.
    if (db.isOpen())
        db.close();
    if (!db.open()) {
        driver->setProperty(kLostProperty, true);
        if (error)
            *error = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                             : db.lastError().databaseText();
        return false;
    }
    // Cleared before the events are revived, so slots reacting to changed already see the
    // connection as not lost.
    driver->setProperty(kLostProperty, false);
    // Looks up an existing object only; a connection nobody listened on needs none created.
    if (auto* events = driver->findChild<ChangeEvents*>(QString(), Qt::FindDirectChildrenOnly))
        events->reattached();
    return true;
}

void closeConnection(const QString& connectionName) {
    // Reads started behind the session end with it.
    finishReadsBehind(connectionName);
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The inner block destroys this handle before removeDatabase, which warns and leaves
        // queries unusable if a handle to the connection is still alive.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString statusText(const ISC_STATUS* status) {
    QString text;
    char buffer[1024];
    const ISC_STATUS* p = status;
    // Each call writes one message and moves p past it, returning 0 at the end; two messages A and
    // B become "A - B".
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

namespace {
// Makes an SQL string literal by doubling single quotes: O'Neil becomes 'O''Neil'. The statement
// below is built as text, so each value must pass through here.
QByteArray quoted(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\'', "''");
    return '\'' + b + '\'';
}
} // namespace

bool createDatabaseFile(const ConnectionSpec& spec, QString* error) {
    useOwnLockFolder();
    ISC_STATUS_ARRAY status = {};
    // Both handles start at zero because the statement itself creates the attachment and stores it
    // in handle.
    isc_db_handle handle = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE " + quoted(spec.path) + " USER " + quoted(spec.user) +
                           " PASSWORD " + quoted(spec.password) +
                           " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1254";
    if (isc_dsql_execute_immediate(status, &handle, &tr, 0, sql.constData(), 3, nullptr)) {
        if (error)
            *error = userTextFor(statusText(status));
        return false;
    }
    // Creation leaves an attachment open; it is dropped here, so the caller connects separately
    // through openConnection.
    isc_detach_database(status, &handle);
    return true;
}

} // namespace db
