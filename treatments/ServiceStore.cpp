/*
 * Reads the service catalogue and the practitioners' names for the lists on the screens.
 * servicesOf selects the columns of serviceRowColumns() and serviceFromRow takes such a row apart
 * by position, so the two must change together. Both queries empty their output list first and
 * report failure by returning false, with the text in *error unless error is null.
 */
#include "treatments/ServiceStore.h"

namespace treatments {

const QStringList& serviceRowColumns() {
    static const QStringList c = {"TURAD", "ACIKLAMA", "SEANSI", "SEANSSURESI",
                                  "PUAN",  "FIYATI",   "KDV",    "INDIRIM"};
    return c;
}

// value() gives an invalid QVariant for an index past the end, so a short row yields empty fields
// instead of a crash.
ServiceRow serviceFromRow(const db::Row& row) {
    return {row.value(0), row.value(1), row.value(2), row.value(3),
            row.value(4), row.value(5), row.value(6), row.value(7)};
}

bool servicesOf(QSqlDatabase db, const QString& serviceKind, const QString& order, QList<db::Row>* rows,
                QString* error) {
    rows->clear();
    // ORDER BY cannot take a column name as a bound parameter, so order becomes part of the SQL
    // text and must come from the code, not from typed input.
    const QString sql = QStringLiteral("SELECT %1 FROM TURTANIM WHERE GRUPAD = ? ORDER BY %2")
                            .arg(serviceRowColumns().join(QStringLiteral(", ")), order);
    // GRUPAD is 40 characters: a longer kind text could never match and would fail the fetch.
    const db::Outcome o = db::readRows(db, sql, {serviceKind.left(40)}, *rows);
    if (!o && error)
        *error = o.error;
    return bool(o);
}

const QStringList& catalogueGroups() {
    static const QStringList g = {"Akapunktur ve Zayıflama",
                                  "Kuaför ve Cilt Bakımı",
                                  "Lazer Epilasyon",
                                  "Spa Solarium Masaj",
                                  "Biorezonans",
                                  "Kavitasyon",
                                  "Botox",
                                  "Mezoterapi",
                                  "Power",
                                  "Lenf Dranej",
                                  "Genel Gider Masrafları"};
    return g;
}

} // namespace treatments

namespace treatments {
bool practitionerNames(QSqlDatabase db, QStringList* names, QString* error) {
    names->clear();
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE AD IS NOT NULL ORDER BY AD"), {}, rows);
    if (!o) {
        if (error)
            *error = o.error;
        return false;
    }
    // Reached only after a complete read, so a failed one leaves names empty.
    for (const db::Row& r : rows)
        names->append(r.value(0).toString());
    return true;
}
} // namespace treatments
