/*
 * Describes the two tables for the record screens and handles the row number preview and the
 * password column with direct SQL. The password functions run on the caller's unit of work, so
 * their changes stand or fall with that save.
 */
#include "staff/StaffStore.h"

#include "session/PasswordHash.h"

namespace staff {

namespace {
const QString kKey = QStringLiteral("SIRA");
}

ui::DatasetSpec userSpec() {
    return {.table = QStringLiteral("PERSONEL"), .keyColumn = kKey, .orderBy = kKey};
}

ui::DatasetSpec practitionerSpec() {
    return {.table = QStringLiteral("DOKTORTANIM"), .keyColumn = kKey, .orderBy = kKey};
}

db::Outcome provisionalNumber(QSqlDatabase db, const QString& table, qint64* number) {
    QList<db::Row> rows;
    // table comes from code only (PERSONEL or DOKTORTANIM).
    const db::Outcome o = db::readRows(db, QStringLiteral("SELECT MAX(SIRA) FROM %1").arg(table), {}, rows);
    // MAX over an empty table gives one row holding NULL, so the number is 1; a highest SIRA of 41
    // gives 42. A failed read also gives 1, together with the error.
    const QVariant highest = rows.isEmpty() ? QVariant() : rows.first().value(0);
    *number = (o && !highest.isNull() ? qint64(highest.toDouble()) : 0) + 1;
    return o;
}

// Writes the text as it comes, so the caller must pass the hashed form.
void storePassword(db::Work& work, const QVariant& sira, const QString& storedForm) {
    work.exec(QStringLiteral("UPDATE PERSONEL SET PAROLA = ? WHERE SIRA = ?"), {storedForm, sira});
}

void hashLegacyPassword(db::Work& work, const QVariant& sira) {
    const QString stored =
        work.scalar(QStringLiteral("SELECT FIRST 1 PAROLA FROM PERSONEL WHERE SIRA = ?"), {sira}).toString();
    if (stored.isEmpty() || isPasswordHashForm(stored))
        return;
    // A failed hash leaves the row untouched. The extra PAROLA condition limits the update to the
    // value just read, so a password changed in between is not overwritten.
    if (const QString hash = PasswordHashForm(stored); !hash.isEmpty())
        work.exec(QStringLiteral("UPDATE PERSONEL SET PAROLA = ? WHERE SIRA = ? AND PAROLA = ?"),
                  {hash, sira, stored});
}

} // namespace staff
