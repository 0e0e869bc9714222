#include "session/SmtpPassword.h"

#include "db/DbError.h"

namespace smtpPassword {

namespace {
const QString kElsewhere = QStringLiteral("E-Mail parolası başka bir bilgisayarda kaydedildi; bu "
                                          "bilgisayarda henüz yok. Parolayı bu bilgisayar için bir "
                                          "kez giriniz.");

// The values written before copies per workstation: the one sealed in LAV_KOOP_GIZLI (opened with
// this workstation's key when it can) and the clear one in KOOPERATIF.FAX.
struct Legacy {
    QString sealed;
    QString clear;
};
Legacy legacyOf(db::Work& w, double code) {
    return {
        w.scalar(QStringLiteral("SELECT PAROLA FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code}).toString(),
        w.scalar(QStringLiteral("SELECT FIRST 1 FAX FROM KOOPERATIF WHERE BLGLKODU = ?"), {code}).toString()};
}
// The legacy password as this workstation reads it; *readable false when a sealed one does not open.
QString legacyPassword(SecretStore& secrets, const Legacy& l, bool* readable) {
    *readable = true;
    if (l.sealed.isEmpty())
        return l.clear;
    return secrets.reveal(l.sealed, readable);
}
} // namespace

QString question() {
    return QStringLiteral(
        "Bu kurumun E-Mail parolası başka bir bilgisayarda kaydedildi; bu bilgisayarda yok.\r"
        "Parolayı bu bilgisayar için bir kez giriniz:");
}

db::Outcome read(QSqlDatabase db, SecretStore& secrets, double code, QString* password) {
    password->clear();
    deskSecrets::Copy copy = deskSecrets::Copy::None;
    db::Outcome o = deskSecrets::read(db, secrets, deskSecrets::smtpScope(code), password, &copy);
    if (!o || copy == deskSecrets::Copy::Here)
        return o;
    // A value of before still reads where it can: the clear one everywhere, the one sealed for a
    // single workstation there.
    Legacy legacy;
    o = db::runUnit(db, [&](db::Work& w) { legacy = legacyOf(w, code); });
    if (!o)
        return o;
    bool readable = true;
    *password = legacyPassword(secrets, legacy, &readable);
    if (password->isEmpty() && (copy == deskSecrets::Copy::Elsewhere || !readable))
        return {false, kElsewhere, {}, db::Fault::Error};
    return o;
}

db::Outcome obtain(QSqlDatabase db, SecretStore& secrets, double code, const deskSecrets::Ask& ask,
                   std::optional<QString>* password) {
    password->reset();
    QString value;
    db::Outcome o = read(db, secrets, code, &value);
    if (o) {
        if (!value.isEmpty())
            *password = value;
        return o;
    }
    if (o.error != kElsewhere)
        return o;
    // Stored for other workstations only: asked once, kept as this workstation's own copy.
    const std::optional<QString> typed = ask ? ask(question()) : std::nullopt;
    if (!typed || typed->isEmpty())
        return {};
    if (typed->toUtf8().size() > kMaxBytes)
        return {false,
                QStringLiteral("\"Parola\" alanı en fazla %1 bayt tutabilir.").arg(kMaxBytes),
                {},
                db::Fault::Error};
    o = db::runUnit(
        db, [&](db::Work& w) { deskSecrets::writeOwn(w, secrets, deskSecrets::smtpScope(code), *typed); });
    if (o)
        *password = *typed;
    return o;
}

db::Outcome state(QSqlDatabase db, SecretStore& secrets, double code, deskSecrets::Copy* copy) {
    QString value;
    const db::Outcome o = read(db, secrets, code, &value);
    if (o) {
        *copy = value.isEmpty() ? deskSecrets::Copy::None : deskSecrets::Copy::Here;
        return o;
    }
    *copy = deskSecrets::Copy::Elsewhere;
    return o.error == kElsewhere ? db::Outcome{} : o;
}

void write(db::Work& work, SecretStore& secrets, double code, const QString& password) {
    if (password.toUtf8().size() > kMaxBytes)
        throw db::DbFailure(QStringLiteral("\"Parola\" alanı en fazla %1 bayt tutabilir.").arg(kMaxBytes));
    work.exec(QStringLiteral("DELETE FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code});
    work.exec(QStringLiteral("UPDATE KOOPERATIF SET FAX = NULL WHERE BLGLKODU = ?"), {code});
    deskSecrets::writeForAll(work, secrets, deskSecrets::smtpScope(code), password);
}

void protectLegacy(db::Work& work, SecretStore& secrets, double code) {
    const Legacy legacy = legacyOf(work, code);
    if (legacy.sealed.isEmpty() && legacy.clear.isEmpty())
        return;
    bool readable = true;
    const QString password = legacyPassword(secrets, legacy, &readable);
    // A value sealed for another workstation alone stays until that one saves the institution.
    if (!readable || password.isEmpty())
        return;
    const QString scope = deskSecrets::smtpScope(code);
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = ?"), {scope}).toInt() ==
        0) {
        write(work, secrets, code, password);
        return;
    }
    // Copies were made since, maybe of a newer password: the old value becomes this workstation's
    // copy only where it has none, and never replaces the others'.
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = ? AND KIMLIK = ?"),
                    {scope, secrets.deskId()})
            .toInt() == 0)
        deskSecrets::writeOwn(work, secrets, scope, password);
    work.exec(QStringLiteral("DELETE FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code});
    work.exec(QStringLiteral("UPDATE KOOPERATIF SET FAX = NULL WHERE BLGLKODU = ?"), {code});
}

void remove(db::Work& work, double code) {
    work.exec(QStringLiteral("DELETE FROM LAV_KOOP_GIZLI WHERE BLGLKODU = ?"), {code});
    deskSecrets::remove(work, deskSecrets::smtpScope(code));
}

} // namespace smtpPassword
