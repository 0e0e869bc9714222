/*
 * Keeps passwords in LAV_GIZLI, one sealed row per scope and workstation, using the public keys in
 * LAV_MASA_ANAHTAR. Registration precedes sealing, because writeForAll seals for the rows it finds
 * in the key table. obtain joins the parts: it reads, asks the user when only other workstations
 * have a copy, and saves the answer through writeOwn. Functions taking a Work run inside the
 * caller's unit, while read and obtain open their own.
 */
#include "session/DeskSecrets.h"

#include "db/DbError.h"

#include <QDateTime>

namespace deskSecrets {

namespace {
db::DbFailure unsealable() {
    return db::DbFailure(QStringLiteral("Parola korunarak saklanamadı; kayıt yapılmadı."));
}
} // namespace

// The text is the lookup key in KAPSAM, so changing its form would orphan stored rows. The cast
// gives 12.0 as "SMTP 12" and keeps large codes from being written with an exponent.
QString smtpScope(double institutionCode) {
    return QStringLiteral("SMTP %1").arg(qint64(institutionCode));
}

QString smsScope(qint64 accountNumber) {
    return QStringLiteral("SMS %1").arg(accountNumber);
}

void registerDesk(db::Work& work, SecretStore& secrets) {
    const QString id = secrets.deskId();
    const QString key = secrets.publicKey();
    // Refused before the table is touched, since later saves would try to seal for a row without a
    // usable key.
    if (id.isEmpty() || key.isEmpty())
        throw unsealable();
    // UPDATE OR INSERT keeps one row per key, also when two units make the same workstation known.
    work.exec(
        QStringLiteral("UPDATE OR INSERT INTO LAV_MASA_ANAHTAR (KIMLIK, ANAHTAR, MASA, TARIH) VALUES (?, ?, "
                       "?, ?) MATCHING (KIMLIK)"),
        {id, key, secrets.deskName().left(60), QDateTime::currentDateTime()});
}

db::Outcome read(QSqlDatabase db, SecretStore& secrets, const QString& scope, QString* value, Copy* copy) {
    // A failed read also leaves Copy::None, so callers must check the outcome before *copy.
    value->clear();
    *copy = Copy::None;
    const QString id = secrets.deskId();
    QVariant own;
    int copies = 0;
    db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        // A workstation that reads secrets is made known, so that the next save seals one for it.
        if (w.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_MASA_ANAHTAR WHERE KIMLIK = ?"), {id})
                .toInt() == 0)
            registerDesk(w, secrets);
        own = w.scalar(QStringLiteral("SELECT DEGER FROM LAV_GIZLI WHERE KAPSAM = ? AND KIMLIK = ?"),
                       {scope, id});
        copies = w.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = ?"), {scope}).toInt();
    });
    if (!o || copies == 0)
        return o;
    *copy = Copy::Elsewhere;
    // Example: saved while two workstations were known, then read on a third: copies is 2, own is
    // null, and the answer stays Elsewhere.
    if (own.isNull())
        return o;
    bool opened = false;
    const QString clear = secrets.openSealed(own.toString(), &opened);
    if (opened) {
        *value = clear;
        *copy = Copy::Here;
    }
    return o;
}

void writeForAll(db::Work& work, SecretStore& secrets, const QString& scope, const QString& value) {
    // Clearing first lets the plain INSERT below work and leaves no outdated password with a
    // workstation that is passed over.
    remove(work, scope);
    if (value.isEmpty())
        return;
    registerDesk(work, secrets);
    const QList<db::Row> desks = work.rows(QStringLiteral("SELECT KIMLIK, ANAHTAR FROM LAV_MASA_ANAHTAR"));
    for (const db::Row& d : desks) {
        const QString sealed = secrets.sealFor(d.value(1).toString(), value);
        if (sealed.isEmpty())
            continue; // a damaged key of another workstation: that one is asked once
        work.exec(QStringLiteral("INSERT INTO LAV_GIZLI (KAPSAM, KIMLIK, DEGER, TARIH) VALUES (?, ?, ?, ?)"),
                  {scope, d.value(0).toString(), sealed, QDateTime::currentDateTime()});
    }
    // Other workstations may be passed over, but not this one: the save fails if its own copy is
    // missing.
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = ? AND KIMLIK = ?"),
                    {scope, secrets.deskId()})
            .toInt() == 0)
        throw unsealable();
}

void writeOwn(db::Work& work, SecretStore& secrets, const QString& scope, const QString& value) {
    registerDesk(work, secrets);
    const QString sealed = secrets.sealFor(secrets.publicKey(), value);
    if (sealed.isEmpty())
        throw unsealable();
    work.exec(
        QStringLiteral("UPDATE OR INSERT INTO LAV_GIZLI (KAPSAM, KIMLIK, DEGER, TARIH) VALUES (?, ?, ?, ?) "
                       "MATCHING (KAPSAM, KIMLIK)"),
        {scope, secrets.deskId(), sealed, QDateTime::currentDateTime()});
}

void remove(db::Work& work, const QString& scope) {
    work.exec(QStringLiteral("DELETE FROM LAV_GIZLI WHERE KAPSAM = ?"), {scope});
}

db::Outcome obtain(QSqlDatabase db, SecretStore& secrets, const QString& scope, const QString& question,
                   const Ask& ask, std::optional<QString>* value, Copy* copy) {
    value->reset();
    QString clear;
    Copy found = Copy::None;
    db::Outcome o = read(db, secrets, scope, &clear, &found);
    if (copy)
        *copy = found;
    if (!o || found == Copy::None)
        return o;
    if (found == Copy::Here) {
        *value = clear;
        return o;
    }
    // Asked between two units, so no transaction stays open while the user types. Without an
    // answer the outcome is still a success, with *value empty.
    const std::optional<QString> typed = ask ? ask(question) : std::nullopt;
    if (!typed || typed->isEmpty())
        return o;
    // Counted in bytes, not characters: 101 letters ş make 202 bytes and are refused.
    if (typed->toUtf8().size() > kMaxBytes)
        return {false,
                QStringLiteral("Parola en fazla %1 bayt olabilir; saklanmadı.").arg(kMaxBytes),
                {},
                db::Fault::Error};
    o = db::runUnit(db, [&](db::Work& w) { writeOwn(w, secrets, scope, *typed); });
    if (o) {
        *value = *typed;
        if (copy)
            *copy = Copy::Here;
    }
    return o;
}

} // namespace deskSecrets
