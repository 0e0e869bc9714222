/*
 * Names, registers, fills and guards the deletion of an institution's database file. A new
 * institution first gets its row, with the code and the path derived from that code, in one unit.
 * prepareDatabase then copies the main database to that path, leaving out the rows of each schema
 * table that keptTables does not name, and clears what the kept tables must not carry over. That
 * one list drives both the copy's pattern and the cleanup of number claims, so a change to it
 * reaches both. A local copy takes its final name only as the last step.
 */
#include "app/InstitutionStore.h"

#include "app/LoginStore.h"
#include "db/NextNumber.h"
#include "db/Services.h"
#include "schema/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace institutionStore {

namespace {
const int kRoomLength = 50; // KOOPERATIF.ODA
}

// Keeps the main file's folder and host and replaces only the file name: host "srv" with file
// "/data/MAIN.GDB" and code 3 gives "srv:/data/LavKoop3.GDB".
QString databasePathFor(const QString& mainDatabasePath, double code) {
    const db::ServicePath main = db::servicePathFor(mainDatabasePath);
    // Both separators count, since the path follows the rules of the serving machine and not of
    // this one. lastIndexOf gives -1 for a missing separator, so the maximum is negative only when
    // there is neither, and the folder is then empty.
    const qsizetype slash =
        std::max(main.file.lastIndexOf(QLatin1Char('/')), main.file.lastIndexOf(QLatin1Char('\\')));
    const QString folder = slash >= 0 ? main.file.left(slash + 1) : QString();
    const QString file =
        folder + QStringLiteral("LavKoop") + loginStore::codeText(code) + QStringLiteral(".GDB");
    return main.host.isEmpty() ? file : main.host + QLatin1Char(':') + file;
}

QString roomText(const QString& databasePath) {
    const QString file = db::servicePathFor(databasePath).file;
    if (file.size() <= kRoomLength)
        return file;
    // At 50 characters the full path is still stored; from 51 on only the part after the last
    // separator is. With no separator, slash is -1 and mid(0) keeps the whole text.
    const qsizetype slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    return file.mid(slash + 1);
}

ui::DatasetSpec institutionSpec(const QStringList& columns) {
    QStringList own = columns;
    own.removeAll(QStringLiteral("FAX"));
    return {.table = QStringLiteral("KOOPERATIF"),
            .keyColumn = QStringLiteral("BLGLKODU"),
            .columns = own,
            .orderBy = QStringLiteral("BLGLKODU")};
}

// The heading is emptied before anything can return, so a caller never sees the previous
// institution's title or picture after a bad code, a failed read or a missing row.
db::Outcome readHeading(QSqlDatabase db, const QString& code, Heading* out) {
    *out = {};
    bool isNumber = false;
    const double number = code.toDouble(&isNumber);
    if (!isNumber)
        return {};
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT UNVANI, RESIM FROM KOOPERATIF WHERE BLGLKODU = ?"), {number}, rows);
    if (o && !rows.isEmpty())
        *out = {rows.first().value(0).toString(), rows.first().value(1).toByteArray()};
    return o;
}

// Reads the highest code and adds one without claiming anything: 7 gives 8. MAX over an empty
// table is NULL and gives 1, but so does a failed read, so the outcome must be checked before the
// number is used.
db::Outcome provisionalCode(QSqlDatabase db, qint64* code) {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT MAX(BLGLKODU)  SON FROM KOOPERATIF"), {}, rows);
    const QVariant highest = rows.isEmpty() ? QVariant() : rows.first().value(0);
    *code = (o && !highest.isNull() ? qint64(highest.toDouble()) : 0) + 1;
    return o;
}

// The number claim and the insert share one unit. Both outputs are set inside it, before its
// outcome is known, so they mean something only when the returned outcome is a success.
db::Outcome createInstitution(QSqlDatabase db, const QString& mainDatabasePath, double* code,
                              QString* databasePath) {
    return db::runUnit(db, [&](db::Work& w) {
        const double next =
            double(db::NextNumber(w, {QStringLiteral("KOOPERATIF"), QStringLiteral("BLGLKODU")}));
        // ODA depends on the code, so the path can be built only after NextNumber has run.
        const QString path = databasePathFor(mainDatabasePath, next);
        w.exec(
            QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, ODA, FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {next, roomText(path), QStringLiteral("Aylık"), 5.0, 2011, 0});
        *code = next;
        *databasePath = path;
    });
}

// The claims table itself is kept so that the kept tables go on numbering after their copied rows;
// clearCopiedData removes the claims of the others.
QStringList keptTables() {
    return {QStringLiteral("KOOPERATIF"),
            QStringLiteral("KURAGRUPTANIM"),
            QStringLiteral("GRUPTANIM"),
            QStringLiteral("TURTANIM"),
            QStringLiteral("HIZMETGRUPTANIM"),
            QStringLiteral("STOKKART"),
            QStringLiteral("STOKFISLERI"),
            QStringLiteral("STOKHAREKET"),
            QStringLiteral("TANIMLAR"),
            QStringLiteral("DEPOTANIM"),
            QStringLiteral("TEMPSTOK"),
            QStringLiteral("TUKETIMMALZEME"),
            QStringLiteral("CARI"),
            QStringLiteral("CARIKART"),
            QStringLiteral("CARIDURUM"),
            QStringLiteral("CARIGRUP"),
            QStringLiteral("GIDERGRUPTANIM"),
            QStringLiteral("GELIRGRUPTANIM"),
            QStringLiteral("HESAPTANIM"),
            QStringLiteral("DOKTORTANIM"),
            QStringLiteral("BANKA"),
            QStringLiteral("BESLENME"),
            QStringLiteral("SABLON"),
            QString::fromLatin1(db::kClaimsTable)};
}

QStringList emptiedTables() {
    // Whatever is not kept by name goes: a table added later is never carried over by mistake.
    const QStringList kept = keptTables();
    // The names are compared without regard to case but returned in upper case, the form used in
    // the backup pattern and as the prefix of KAPSAM.
    QStringList out;
    for (const auto* tables : {&schema::storedTables(), &schema::ownTables()})
        for (const schema::Table& t : *tables)
            if (!kept.contains(t.name, Qt::CaseInsensitive))
                out.append(t.name.toUpper());
    return out;
}

QString emptiedTablesPattern() {
    // Two tables A and B would give "(A|B)", one alternative for each name.
    return QStringLiteral("(") + emptiedTables().join(QLatin1Char('|')) + QStringLiteral(")");
}

db::Outcome clearCopiedData(const db::ConnectionSpec& copy) {
    // Qt holds connections by name for the whole process. The atomic counter gives each call its
    // own name, so preparations on different threads do not take over each other's connection.
    static std::atomic<int> serial = 0;
    const QString name = QStringLiteral("institution-copy%1").arg(++serial);
    QString error;
    if (!db::openConnection(name, copy, &error))
        return {false, error, error};
    // The handle is a temporary that ends with this statement, so none is left when the connection
    // is closed below. The false keeps Qt from opening the connection again.
    db::Outcome o = db::runUnit(QSqlDatabase::database(name, false), [&](db::Work& w) {
        w.exec(QStringLiteral("UPDATE KOOPERATIF SET FAX = NULL WHERE FAX IS NOT NULL"));
        w.exec(QStringLiteral("UPDATE DOKTORTANIM SET PAROLA = NULL WHERE PAROLA IS NOT NULL"));
        // The dot ends the table name in the prefix: for a table X, "X." matches the claims of X
        // but not those of a table XY.
        for (const QString& table : emptiedTables())
            w.exec(QStringLiteral("DELETE FROM %1 WHERE KAPSAM STARTING WITH ?")
                       .arg(QString::fromLatin1(db::kClaimsTable)),
                   {table + QLatin1Char('.')});
    });
    // Reached whether the unit succeeded or failed, so the connection does not outlive the call.
    db::closeConnection(name);
    return o;
}

namespace {

// The hidden name a local copy is built under, beside the target.
QString workingName(const QString& target) {
    const QFileInfo info(target);
    // Draws 32 random bits as eight hex digits until the name is free, for example
    // ".LavKoop3.GDB.hazirlaniyor-0000ab12". Staying in the target's folder keeps both names on
    // one file system, which a plain rename needs.
    for (;;) {
        const QString candidate = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                  QStringLiteral(".hazirlaniyor-%1")
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Puts the finished file in place without ever replacing a file there and without Qt's fallback
// of copying and removing: a move that fails leaves the file where it was.
bool moveIntoPlace(const QString& from, const QString& to, QString* error) {
    // RENAME_NOREPLACE makes the check for an existing target and the move one step of the kernel,
    // so a file that appears at the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    *error = QStringLiteral("%1 dosyası %2 adına taşınamadı: %3").arg(from, to, qt_error_string(errno));
    return false;
}

// A state that cannot be read counts as present, so that a possible leftover is reported rather
// than silently passed over.
bool stillThere(const QString& path, const db::ServiceLogin& login) {
    db::FileState state = db::FileState::Missing;
    return !db::databaseFileState(path, login, &state, nullptr) || state == db::FileState::Exists;
}

} // namespace

Preparation prepareDatabase(const QString& mainDatabasePath, const QString& targetPath,
                            const db::ServiceLogin& login, const db::CopyProgress& progress) {
    Preparation out;
    db::FileState state = db::FileState::Missing;
    // The result starts as Failed, so a return here needs only the error text.
    if (!db::databaseFileState(targetPath, login, &state, &out.error))
        return out;
    if (state == db::FileState::Exists) {
        out.result = Preparation::Result::TargetExists;
        return out;
    }
    // Only a local file can be renamed by this process. On a server the copy is built at the
    // target path itself, and the local-only steps below are skipped.
    const bool local = !db::isRemotePath(targetPath);
    const QString work = local ? workingName(targetPath) : targetPath;
    qint64 streamSize = 0;
    const db::ServiceOutcome copied = db::copyDatabase(
        mainDatabasePath, work, login,
        [&](db::CopyPhase phase, qint64 done, qint64 total) {
            // Remembers the stream's size for the closing progress call, which reports it as fully
            // done. Without a callback the copy is never canceled.
            streamSize = total;
            return !progress || progress(phase, done, total);
        },
        emptiedTablesPattern());
    // A file that was there before this copy is never ours to remove.
    if (copied.targetExisted) {
        out.result = Preparation::Result::TargetExists;
        return out;
    }
    // Cleans up in stages: nothing if the file is gone, then a drop through the engine, then plain
    // removal for a local file. leftOver is filled only if the file may still be there afterwards.
    // It must not run before the targetExisted check above, or it could remove someone else's
    // file.
    const auto dropWork = [&] {
        if (!stillThere(work, login))
            return;
        if (!db::dropDatabase(work, login, nullptr) && local)
            QFile::remove(work);
        if (stillThere(work, login))
            out.leftOver = db::servicePathFor(work).file;
    };
    if (!copied) {
        out.result = copied.canceled ? Preparation::Result::Canceled : Preparation::Result::Failed;
        out.error = copied.error;
        dropWork();
        return out;
    }
    // Done before the rename, so the file never stands under its final name with wider
    // permissions.
    if (local)
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    // The restore is complete; a cancel still stops here (the statements below are short and the
    // rename is the last step).
    if (progress && !progress(db::CopyPhase::Restore, streamSize, streamSize)) {
        out.result = Preparation::Result::Canceled;
        dropWork();
        return out;
    }
    // Runs on the working file, so a local copy that still holds the secrets is not yet at the
    // target path. If clearing fails, the whole copy is dropped.
    if (const db::Outcome cleared = clearCopiedData({work, login.user, login.password}); !cleared) {
        out.error = cleared.serverError.isEmpty() ? cleared.error : cleared.serverError;
        dropWork();
        return out;
    }
    if (local && !moveIntoPlace(work, targetPath, &out.error)) {
        out.result = errno == EEXIST ? Preparation::Result::TargetExists : Preparation::Result::Failed;
        dropWork();
        return out;
    }
    out.result = Preparation::Result::Done;
    return out;
}

// An empty refusal allows the deletion only together with a successful outcome, since a failed
// read leaves it empty too.
db::Outcome deleteRefusal(QSqlDatabase db, double code, const QString& sessionCode, QString* refusal) {
    refusal->clear();
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, QStringLiteral("SELECT MIN(BLGLKODU) FROM KOOPERATIF"), {}, rows);
    if (!o)
        return o;
    // On an empty table MIN is NULL, so no code counts as the first row.
    const QVariant first = rows.value(0).value(0);
    // The first-row rule is tested before the session rule, so an institution that meets both gets
    // the first text. The session's code is a text, hence the comparison through codeText: 3.0
    // matches "3".
    if (!first.isNull() && first.toDouble() == code)
        *refusal = QStringLiteral(
            "Bu güzellik merkezi silinemez: ilk güzellik merkezinin kaydı programın kurulum ayarlarını "
            "(ana makina bağlantısı, bağlantı ve dil seçimi) tutar.");
    else if (!sessionCode.isEmpty() && loginStore::codeText(code) == sessionCode)
        *refusal =
            QStringLiteral("Bu güzellik merkezi şu anda üzerinde çalışılan merkez olduğu için silinemez.\r"
                           "Silmek için önce \"Güzellik Merkezi Seçimi\" ile başka bir merkez seçiniz.");
    return o;
}

} // namespace institutionStore
