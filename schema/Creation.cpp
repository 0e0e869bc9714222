/*
 * Creates a database file with its schema, and adds the program's own objects to a database that
 * is already open. createDatabase builds a local file under a hidden temporary name through build
 * and createSchema, then renames it into place; a remote path is built directly. createSchema
 * commits statement by statement, while ensureOwnObjects makes all its additions in one unit.
 */
#include "schema/Creation.h"

#include "schema/Catalogue.h"

#include "db/UnitOfWork.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace schema {

namespace {
// Files an earlier creation left behind when it was killed: their process is gone. A file whose
// process still runs is another creation in progress and stays.
void removeAbandoned(const QDir& folder, const QString& prefix) {
    const QStringList left = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : left) {
        bool isNumber = false;
        // In ".a.fdb.olusturuluyor-4711-1a2b3c4d" the part between the prefix and the next dash is
        // the process id, 4711.
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        // Signal 0 only tests whether the process exists. ESRCH means it does not; EPERM means it
        // runs under another user, so the file stays. Zero and negative ids are shut out because
        // kill would address a process group.
        if (isNumber && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

// Builds the file at spec.path: the empty database, then its schema.
bool build(const db::ConnectionSpec& spec, QString* error) {
    if (!db::createDatabaseFile(spec, error))
        return false;
    const QString name = QStringLiteral("lav-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = db::openConnection(name, spec, error);
    if (ok)
        ok = createSchema(QSqlDatabase::database(name, false), error);
    // The handle passed to createSchema was a temporary, so this function holds none when the
    // connection is closed.
    db::closeConnection(name);
    return ok;
}
} // namespace

bool createSchema(QSqlDatabase db, QString* error) {
    const QStringList statements = creationStatements();
    // DDL must be committed before an index can name the table, so each statement is its own unit.
    for (const QString& sql : statements) {
        const db::Outcome o = db::runUnit(db, [&](db::Work& w) { w.exec(sql); });
        if (!o) {
            if (error)
                *error = o.error + QStringLiteral("\n") + sql;
            return false;
        }
    }
    return true;
}

bool createDatabase(const db::ConnectionSpec& spec, QString* error) {
    if (db::isRemotePath(spec.path))
        return build(spec, error);
    const QFileInfo target(spec.path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to refuse
    // that case too.
    if (target.exists() || target.isSymLink()) {
        if (error)
            *error = QStringLiteral("Veritabanı dosyası zaten var: %1").arg(spec.path);
        return false;
    }
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".olusturuluyor-");
    removeAbandoned(target.absoluteDir(), prefix);
    // The process id comes first so that removeAbandoned can read it back, and the folder is the
    // target's own so that the rename stays within one folder.
    const QString building =
        target.absoluteDir().filePath(prefix + QString::number(::getpid()) + QLatin1Char('-') +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
    db::ConnectionSpec temporary = spec;
    temporary.path = building;
    if (!build(temporary, error)) {
        QFile::remove(building);
        return false;
    }
    // The rename never replaces a file that appeared at the path meanwhile.
    if (!QFile::rename(building, target.absoluteFilePath())) {
        QFile::remove(building);
        if (error)
            *error = QStringLiteral("Yeni veritabanı dosyası yerine konamadı: %1").arg(spec.path);
        return false;
    }
    return true;
}

bool ensureOwnObjects(QSqlDatabase db, QString* error, int* created) {
    int added = 0;
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        // Counting restarts with the unit's body, so a repeated run would not count twice.
        added = 0;
        for (const Table& t : ownTables()) {
            const bool fresh = !hasTable(w, t.name);
            if (fresh) {
                w.exec(createTableDdl(t));
                ++added;
            }
            for (const Index& i : t.indexes)
                if (fresh || !hasIndex(w, i.name)) {
                    w.exec(createIndexDdl(t.name, i));
                    ++added;
                }
        }
        // Own columns come before the own indexes, which may name them.
        for (const OwnColumn& oc : ownColumns()) {
            const Table* t = findTable(oc.table);
            const Column* c = t ? t->column(oc.column) : nullptr;
            // An entry without a declared column is passed over, since columnDdl takes the type
            // from the declaration.
            if (c && hasTable(w, oc.table) && !hasColumn(w, oc.table, oc.column)) {
                w.exec(QStringLiteral("ALTER TABLE \"%1\" ADD %2").arg(t->name, columnDdl(*c)));
                ++added;
            }
        }
        for (const OwnIndex& oi : ownIndexes())
            if (hasTable(w, oi.table) && !hasIndex(w, oi.index.name)) {
                w.exec(createIndexDdl(oi.table, oi.index));
                ++added;
            }
        for (const OwnTrigger& ot : ownTriggers())
            if (hasTable(w, ot.table) && !hasTrigger(w, ot.name)) {
                w.exec(createTriggerDdl(ot));
                ++added;
            }
    });
    // A failed unit keeps none of its additions, so the count is 0 then.
    if (created)
        *created = o ? added : 0;
    if (!o && error)
        *error = o.error;
    return o.ok;
}

} // namespace schema
