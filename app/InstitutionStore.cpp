/*
 * Works out where an institution's database file belongs and keeps the KOOPERATIF row in step with
 * it. createInstitution() claims the code, derives the path from it and records that path, all in
 * one unit; clearCopiedData() later empties the customer data of the copy made at that path.
 */
#include "app/InstitutionStore.h"

#include "app/LoginStore.h"
#include "db/NextNumber.h"
#include "db/Services.h"

namespace institutionStore {

namespace {
const int kRoomLength = 50; // KOOPERATIF.ODA
}

// Example: code 12 beside C:\data\MAIN.GDB on host srv gives srv:C:\data\LavKoop12.GDB. Both slash
// kinds are tried because the serving machine may use either.
QString databasePathFor(const QString& mainDatabasePath, double code) {
    const db::ServicePath main = db::servicePathFor(mainDatabasePath);
    const qsizetype slash =
        std::max(main.file.lastIndexOf(QLatin1Char('/')), main.file.lastIndexOf(QLatin1Char('\\')));
    const QString folder = slash >= 0 ? main.file.left(slash + 1) : QString();
    const QString file =
        folder + QStringLiteral("LavKoop") + loginStore::codeText(code) + QStringLiteral(".GDB");
    return main.host.isEmpty() ? file : main.host + QLatin1Char(':') + file;
}

// A path of 50 characters is kept whole; one of 51 is cut to its file name.
QString roomText(const QString& databasePath) {
    const QString file = db::servicePathFor(databasePath).file;
    if (file.size() <= kRoomLength)
        return file;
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

// An empty table gives 1, a highest code of 12 gives 13. A failed read also sets 1, so check the
// outcome first.
db::Outcome provisionalCode(QSqlDatabase db, qint64* code) {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT MAX(BLGLKODU)  SON FROM KOOPERATIF"), {}, rows);
    const QVariant highest = rows.isEmpty() ? QVariant() : rows.first().value(0);
    *code = (o && !highest.isNull() ? qint64(highest.toDouble()) : 0) + 1;
    return o;
}

// Use code and databasePath only when the outcome reports success; they are filled in while the
// unit is still running.
db::Outcome createInstitution(QSqlDatabase db, const QString& mainDatabasePath, double* code,
                              QString* databasePath) {
    return db::runUnit(db, [&](db::Work& w) {
        const double next =
            double(db::NextNumber(w, {QStringLiteral("KOOPERATIF"), QStringLiteral("BLGLKODU")}));
        const QString path = databasePathFor(mainDatabasePath, next);
        w.exec(
            QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, ODA, FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {next, roomText(path), QStringLiteral("Aylık"), 5.0, 2011, 0});
        *code = next;
        *databasePath = path;
    });
}

db::Outcome clearCopiedData(const db::ConnectionSpec& copy, double code) {
    static int serial = 0;
    const QString name = QStringLiteral("institution-copy%1").arg(++serial);
    QString error;
    if (!db::openConnection(name, copy, &error))
        return {false, error, error};
    // The database handle is a temporary, gone before closeConnection(); Qt warns when a
    // connection is removed while handles to it remain.
    db::Outcome o = db::runUnit(QSqlDatabase::database(name, false), [&](db::Work& w) {
        // None of these statements has a WHERE clause: they affect every row of the database that
        // copy names.
        w.exec(QStringLiteral("UPDATE KART SET KOOPID = ?"), {loginStore::codeText(code)});
        w.exec(QStringLiteral("DELETE FROM BORC"));
        w.exec(QStringLiteral("DELETE FROM ODEME"));
        w.exec(QStringLiteral("DELETE FROM KART"));
        w.exec(QStringLiteral("DELETE FROM BANKAHAREKET"));
    });
    db::closeConnection(name);
    return o;
}

} // namespace institutionStore
