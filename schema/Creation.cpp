#include "schema/Creation.h"

#include "db/UnitOfWork.h"
#include "schema/Schema.h"

#include <QFileInfo>
#include <QUuid>

namespace schema {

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
    if (!db::isRemotePath(spec.path) && QFileInfo::exists(spec.path)) {
        if (error)
            *error = QStringLiteral("Veritabanı dosyası zaten var: %1").arg(spec.path);
        return false;
    }
    if (!db::createDatabaseFile(spec, error))
        return false;
    const QString name = QStringLiteral("lav-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = db::openConnection(name, spec, error);
    if (ok)
        ok = createSchema(QSqlDatabase::database(name, false), error);
    db::closeConnection(name);
    return ok;
}

} // namespace schema
