#pragma once
#include "db/UnitOfWork.h"
#include "ui/Dataset.h"

#include <QSqlDatabase>
#include <QStringList>

// The SQL of the user and staff screens: what their datasets read, and the password column that
// the user screen writes apart from its fields.
namespace staff {

// PERSONEL and DOKTORTANIM, ordered by SIRA; the screen names the columns. PERSONEL.PAROLA is
// never read into a dataset: the stored password stays out of the screen.
ui::DatasetSpec userSpec();
ui::DatasetSpec practitionerSpec();
inline const QString kPasswordColumn = QStringLiteral("PAROLA");

// What the next row number of table.SIRA most likely is (the save claims the real one).
db::Outcome provisionalNumber(QSqlDatabase db, const QString& table, qint64* number);

// Writes the stored form of a password into PERSONEL.PAROLA of the row, inside the saving unit.
void storePassword(db::Work& work, const QVariant& sira, const QString& storedForm);
// A legacy plain password still in the row is replaced by its stored form, inside the saving unit:
// after a save no row holds a password in clear. The same typed password still logs in.
void hashLegacyPassword(db::Work& work, const QVariant& sira);

} // namespace staff
