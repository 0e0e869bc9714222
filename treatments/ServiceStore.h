#pragma once
#include "db/UnitOfWork.h"
#include "treatments/TreatmentRules.h"

#include <QSqlDatabase>

// The service catalogue (TURTANIM) as the pickers read it.
namespace treatments {

// The columns a picker row holds, in this order: TURAD, ACIKLAMA (shown), then SEANSI,
// SEANSSURESI, PUAN, FIYATI, KDV, INDIRIM.
const QStringList& serviceRowColumns();
ServiceRow serviceFromRow(const db::Row& row);

// The services of one treatment kind (GRUPAD), ordered as the kind's picker lists them (an ORDER BY
// of code's own, "ACIKLAMA" or "SIRA"). False (rows empty, *error set) on a database error.
bool servicesOf(QSqlDatabase db, const QString& serviceKind, const QString& order, QList<db::Row>* rows,
                QString* error);

// The catalogue's treatment-kind list ("İşlem Tipi"): the ten kinds and "Genel Gider Masrafları".
const QStringList& catalogueGroups();

} // namespace treatments

namespace treatments {
// The practitioners' names (DOKTORTANIM.AD) for the "Uygulayan Kişi" lists, by name.
bool practitionerNames(QSqlDatabase db, QStringList* names, QString* error);
} // namespace treatments
