#include "db/Connection.h"

#include "db/DbError.h"
#include "db/FbClient.h"

#include <QSqlError>

namespace db {

bool isRemotePath(const QString& path) {
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    // "C:/..." is a drive letter, not a host.
    return colon > 1 && !path.startsWith(QLatin1Char('/'));
}

bool openConnection(const QString& connectionName, const ConnectionSpec& spec, QString* error) {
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
        *error = userTextFor(server);
    }
    return false;
}

void closeConnection(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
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
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

namespace {
QByteArray quoted(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\'', "''");
    return '\'' + b + '\'';
}
} // namespace

bool createDatabaseFile(const ConnectionSpec& spec, QString* error) {
    ISC_STATUS_ARRAY status = {};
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
    isc_detach_database(status, &handle);
    return true;
}

} // namespace db
