/*
 * Keeps the mail password of a KOOPERATIF row sealed in LAV_KOOP_GIZLI, where older rows hold it
 * in the FAX column. read prefers the sealed value and falls back to FAX, while write and
 * protectLegacy move a row to the sealed form. Those two and remove work inside the caller's unit;
 * read runs its own.
 */
#include "session/SmtpPassword.h"

#include "db/DbError.h"

namespace smtpPassword {

namespace {
const QString kUnreadable = QStringLiteral(
    "E-Mail parolası bu kurulumun anahtarıyla açılamadı. Lütfen parolayı Güzellik Merkezi Tanımı ekranında "
    "yeniden giriniz.");
}

db::Outcome read(QSqlDatabase db, SecretStore& secrets, double code, QString* password) {
    QString stored;
    QString legacy;
    db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        stored = w.scalar(QStringLiteral("SELECT PAROLA FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code})
                     .toString();
        legacy = w.scalar(QStringLiteral("SELECT FIRST 1 FAX FROM KOOPERATIF WHERE BLGLKODU = ?"), {code})
                     .toString();
    });
    // Cleared before any return, so a failed read never leaves an old password with the caller.
    password->clear();
    if (!o)
        return o;
    if (stored.isEmpty()) {
        *password = legacy;
        return o;
    }
    bool ok = false;
    *password = secrets.reveal(stored, &ok);
    if (!ok)
        return {false, kUnreadable, {}};
    return o;
}

void write(db::Work& work, SecretStore& secrets, double code, const QString& password) {
    remove(work, code);
    // Without this, read would fall back to the old FAX text once the sealed row is gone.
    work.exec(QStringLiteral("UPDATE KOOPERATIF SET FAX = NULL WHERE BLGLKODU = ?"), {code});
    if (password.isEmpty())
        return;
    const QString sealed = secrets.protect(password);
    // The old values are already removed here, so the caller's unit must be rolled back on this
    // exception to keep them.
    if (sealed.isEmpty())
        throw db::DbFailure(QStringLiteral("E-Mail parolası korunarak saklanamadı; kayıt yapılmadı."));
    work.exec(QStringLiteral("INSERT INTO LAV_KOOP_GIZLI (BLGLKODU, PAROLA) VALUES (?, ?)"), {code, sealed});
}

void protectLegacy(db::Work& work, SecretStore& secrets, double code) {
    const QString legacy =
        work.scalar(QStringLiteral("SELECT FIRST 1 FAX FROM KOOPERATIF WHERE BLGLKODU = ?"), {code})
            .toString();
    // An empty FAX must not reach write, which would delete the sealed password.
    if (!legacy.isEmpty())
        write(work, secrets, code, legacy);
}

void remove(db::Work& work, double code) {
    work.exec(QStringLiteral("DELETE FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code});
}

} // namespace smtpPassword
