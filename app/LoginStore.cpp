/*
 * Runs the login's queries and updates on the KOOPERATIF and PERSONEL tables. The installation's
 * settings live on the institution row with the lowest code, which the reading and both saving
 * functions find through the same subquery. User lookup returns the stored passwords for the
 * caller to verify, and a plain one can then be replaced by its hash. Failures come back as
 * outcomes; nothing is shown to the user here.
 */
#include "app/LoginStore.h"

#include "db/NextNumber.h"

namespace loginStore {

namespace {
// On an empty table this is NULL, which equals no code: reads find no row and updates change none.
const QString kFirstRowCode = QStringLiteral("(SELECT MIN(BLGLKODU) FROM KOOPERATIF)");
}

QString codeText(double code) {
    // Goes through an integer because number() on a double would write 1000000 as "1e+06".
    return QString::number(qint64(code));
}

db::Outcome listInstitutions(QSqlDatabase db, QList<Institution>& out) {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT BLGLKODU, UNVANI, ODA FROM KOOPERATIF ORDER BY BLGLKODU"), {}, rows);
    out.clear();
    for (const db::Row& r : rows)
        out.append({r.value(0).toDouble(), r.value(1).toString(), r.value(2).toString()});
    return o;
}

db::Outcome countUsers(QSqlDatabase db, int& out) {
    return db::runUnit(
        db, [&](db::Work& w) { out = w.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(); });
}

db::Outcome usersByLogin(QSqlDatabase db, const QString& login, QList<User>& out) {
    out.clear();
    // A blank name never names a user: the server compares texts padded with blanks, so '' would
    // match every row whose KULLANICI is empty or blank.
    if (login.trimmed().isEmpty())
        return {};
    // A typed name longer than the column can never match; the cut keeps the server from
    // refusing the parameter.
    const QString name = login.left(60);
    return db::runUnit(db, [&](db::Work& w) {
        // Cleared inside the unit as well, so running the work again would not list a user twice.
        out.clear();
        for (const db::Row& r :
             w.rows(QStringLiteral(
                        "SELECT AD, SOYAD, PAROLA, SIRA FROM PERSONEL WHERE KULLANICI = ? ORDER BY SIRA"),
                    {name}))
            out.append(
                {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toInt()});
    });
}

db::Outcome replacePlainPassword(QSqlDatabase db, const QString& login, const QString& plain,
                                 const QString& hash) {
    return db::runUnit(db, [&](db::Work& w) {
        // The name is cut to 60 as in usersByLogin, so both address the same rows. Testing the old
        // value keeps a password changed in the meantime; rows sharing both name and password all
        // get the hash.
        w.exec(QStringLiteral("UPDATE PERSONEL SET PAROLA = ? WHERE KULLANICI = ? AND PAROLA = ?"),
               {hash, login.left(60), plain});
    });
}

db::Outcome readFirstRow(QSqlDatabase db, FirstRow& out) {
    // exists stays false when there is no row or the read fails; only the outcome tells the two
    // apart.
    out = {};
    return db::runUnit(db, [&](db::Work& w) {
        QSqlQuery q = w.exec(QStringLiteral("SELECT TEL1, TEL3, REGISTER FROM KOOPERATIF WHERE BLGLKODU = ") +
                             kFirstRowCode);
        if (q.next())
            out = {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    });
}

db::Outcome saveLoginChoices(QSqlDatabase db, const QString& connection, const QString& language) {
    return db::runUnit(db, [&](db::Work& w) {
        w.exec(QStringLiteral("UPDATE KOOPERATIF SET TEL1 = ?, TEL3 = ? WHERE BLGLKODU = ") + kFirstRowCode,
               {connection, language});
    });
}

db::Outcome saveServerHost(QSqlDatabase db, const QString& host) {
    const QString value = host.trimmed();
    return db::runUnit(db, [&](db::Work& w) {
        // A blank host is stored as NULL, not as an empty text.
        w.exec(QStringLiteral("UPDATE KOOPERATIF SET REGISTER = ? WHERE BLGLKODU = ") + kFirstRowCode,
               {value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value)});
    });
}

// Leaves ODA unset, unlike institutionStore::createInstitution, which records a database path.
// code may be null when the caller does not need the number.
db::Outcome createInstitution(QSqlDatabase db, const QString& title, double* code) {
    return db::runUnit(db, [&](db::Work& w) {
        const qint64 next = db::NextNumber(w, {QStringLiteral("KOOPERATIF"), QStringLiteral("BLGLKODU")});
        w.exec(QStringLiteral(
                   "INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, FAIZTIPI, FAIZORANI, DONEM, OPSIYONGUN) "
                   "VALUES (?, ?, ?, ?, ?, ?)"),
               {double(next), title, QStringLiteral("Aylık"), 5.0, 2011, 0});
        if (code)
            *code = double(next);
    });
}

} // namespace loginStore
