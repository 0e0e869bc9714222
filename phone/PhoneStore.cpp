/*
 * Describes how the phone screens read ISLEM and KART, and runs the query behind the call report.
 * The two specs and the numbering scope only carry names and the bound kind for the dataset to
 * use; readCalls alone goes to the database itself.
 */
#include "phone/PhoneStore.h"

namespace phone {

ui::DatasetSpec callsSpec(const QString& operationName) {
    return {.table = QStringLiteral("ISLEM"),
            .keyColumn = QStringLiteral("SIRAKOD"),
            .columns = {QStringLiteral("SIRAKOD"), QStringLiteral("TARIH"), QStringLiteral("ISLEMAD"),
                        QStringLiteral("ISLEMTIPI"), QStringLiteral("UYEKOD"), QStringLiteral("UNVANI"),
                        QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("ACIKLAMA"),
                        QStringLiteral("ILGILIKISIAD"), QStringLiteral("GORUSULENKISI"),
                        QStringLiteral("FAX")},
            .where = QStringLiteral("ISLEMAD = ?"),
            .whereParams = {operationName},
            .orderBy = QStringLiteral("SIRAKOD")};
}

// Shares its kind with callsSpec, so the screen numbers a new call among the same rows it lists.
db::NumberScope callNumbering(const QString& operationName) {
    return {QStringLiteral("ISLEM"), QStringLiteral("SIRAKOD"), QStringLiteral("ISLEMAD"), operationName};
}

// SIRA after CARIKODU gives customers with the same number a fixed order, which reading by pages
// depends on.
ui::DatasetSpec customersSpec() {
    return {.table = QStringLiteral("KART"),
            .keyColumn = QStringLiteral("SIRA"),
            .columns = {QStringLiteral("SIRA"), QStringLiteral("CARIKODU"), QStringLiteral("TCKIMLIKNO"),
                        QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("GRUBU"),
                        QStringLiteral("OZEL_KODU1")},
            .orderBy = QStringLiteral("CARIKODU, SIRA"),
            .pageSize = 200};
}

db::Outcome readCalls(QSqlDatabase db, const CallFilter& filter, const QStringList& columns,
                      reports::ReportData& out) {
    // Conditions and parameters grow in step, because the placeholders are bound by position: both
    // dates first, then the kind.
    QStringList where;
    db::Params params;
    if (filter.from.isValid() && filter.to.isValid()) {
        where << QStringLiteral("TARIH BETWEEN ? AND ?");
        params << filter.from << filter.to;
    }
    if (!filter.operation.isEmpty()) {
        where << QStringLiteral("ISLEMAD = ?");
        params << filter.operation;
    }
    QString sql =
        QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ISLEM");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // SIRAKOD comes last to settle the order of calls with the same date and name.
    sql += filter.order == CallFilter::Order::ByDate ? QStringLiteral(" ORDER BY TARIH, ADI, SIRAKOD")
                                                     : QStringLiteral(" ORDER BY ADI, TARIH, SIRAKOD");
    // The names go in as they were selected, so each matches its value's position in the rows.
    out = {columns, {}};
    return db::readRows(db, sql, params, out.rows);
}

} // namespace phone
