/*
 * Builds the SELECT statements over BORC for lists, group totals, the receipt and the day-end
 * report. BORC holds customer rows and general entries side by side, and small helpers supply the
 * condition that separates them. Such a helper returns SQL text and appends its parameters to the
 * caller's list in the same call, so helpers must be called in the order in which their
 * placeholders stand in the statement. The results go through readInto, which pairs them with
 * column names by position. dayEndExport runs nothing itself: it returns one combined statement
 * with its parameters.
 */
#include "accounting/LedgerStore.h"

namespace accounting {

namespace {

// A row whose KARTID is NULL meets neither this condition nor the "= 0" of the general entries, so
// it appears in no query here.
const QString kCustomerRows = QStringLiteral("b.KARTID <> 0");

// Appends one parameter, the operation, for the one placeholder in the text it returns. The b
// prefix obliges each statement using it to call BORC b.
QString generalRowsOf(EntryKind kind, db::Params& params) {
    params << operationOf(kind);
    return QStringLiteral("b.KARTID = 0 AND b.ISLEMTIPI = ?");
}

// " AND b.ISLEMTAR BETWEEN ? AND ?" for a bounded period.
QString periodCondition(const Period& period, db::Params& params) {
    // An unbounded period adds neither text nor parameters, so the caller's statement covers all
    // dates. BETWEEN includes both ends.
    if (!period.bounded())
        return {};
    params << period.from << period.to;
    return QStringLiteral(" AND b.ISLEMTAR BETWEEN ? AND ?");
}

// The names in columns are matched to the SELECT list by position alone, so the two must change
// together. They are set before the query runs, which leaves the headings in place even when there
// are no rows.
db::Outcome readInto(QSqlDatabase db, const QString& sql, const db::Params& params,
                     const QStringList& columns, reports::ReportData* out) {
    out->columns = columns;
    out->rows.clear();
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(std::move(db), sql, params, rows);
    out->rows.reserve(rows.size());
    for (db::Row& r : rows)
        out->rows.append(std::move(r));
    return o;
}

// For use inside db::runUnit: it reads through the unit's Work and returns no outcome, as the
// caller gets one from runUnit for all the queries together.
void readInto(db::Work& w, const QString& sql, const db::Params& params, const QStringList& columns,
              reports::ReportData* out) {
    out->columns = columns;
    out->rows.clear();
    for (db::Row& r : w.rows(sql, params))
        out->rows.append(std::move(r));
}

// SUM over no rows is NULL in SQL, not 0, so a period without entries can be told from one whose
// amounts cancel out.
QVariant sumOrNull(db::Work& w, const QString& where, const db::Params& params) {
    return w.scalar(QStringLiteral("SELECT SUM(b.TUTAR) FROM BORC b WHERE ") + where, params);
}

} // namespace

// Gives the text stored in ISLEMTIPI, used both for writing new entries and for finding them
// again.
QString operationOf(EntryKind kind) {
    return kind == EntryKind::Expense ? kExpenseOperation : kIncomeOperation;
}

// The result is put into the SQL as a table name, which cannot be a parameter. It comes from these
// two constants only, not from input.
QString itemTableOf(EntryKind kind) {
    return kind == EntryKind::Expense ? QStringLiteral("GIDERGRUPTANIM") : QStringLiteral("GELIRGRUPTANIM");
}

// Follows the SELECT list of customerRows. K_ADI and K_SOYADI are the card's names, kept apart
// from the ADI and SOYADI stored in the entry itself.
QStringList customerRowColumns() {
    return {"ISLEMTAR", "EVRAKNO", "ODEMEAD",  "ISLEMTIPI", "ADI",  "SOYADI",
            "CARIKODU", "K_ADI",   "K_SOYADI", "PERSONEL",  "TUTAR"};
}

// The LEFT JOIN keeps an entry whose card no longer exists; its three card columns are then null.
db::Outcome customerRows(QSqlDatabase db, const Period& period, reports::ReportData* out) {
    db::Params params;
    const QString where = kCustomerRows + periodCondition(period, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT b.ISLEMTAR, b.EVRAKNO, b.ODEMEAD, b.ISLEMTIPI, b.ADI, b.SOYADI, k.CARIKODU, "
                       "k.ADI, k.SOYADI, b.PERSONEL, b.TUTAR FROM BORC b LEFT JOIN KART k ON k.SIRA = "
                       "b.KARTID WHERE %1 ORDER BY b.ISLEMTAR, b.UYENO")
            .arg(where),
        params, customerRowColumns(), out);
}

db::Outcome generalRows(QSqlDatabase db, EntryKind kind, const Period& period, reports::ReportData* out) {
    db::Params params;
    // The period is added in a statement of its own. In a single expression C++ would not fix
    // which operand of + is evaluated first, and the dates could land in the list ahead of the
    // operation.
    QString where = generalRowsOf(kind, params);
    where += periodCondition(period, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT b.ISLEMTAR, b.EVRAKNO, b.ODEMEAD, b.GRUP, b.OZELKOD, b.ACIKLAMA, b.TUTAR "
                       "FROM BORC b WHERE %1 ORDER BY b.ISLEMTAR, b.SIRA")
            .arg(where),
        params, {"ISLEMTAR", "EVRAKNO", "ODEMEAD", "GRUP", "OZELKOD", "ACIKLAMA", "TUTAR"}, out);
}

// Each sum has its own parameter list because each is a separate statement. For a bounded period
// the customer sum binds two values, the dates, and the general sums three, with the operation
// first.
db::Outcome ledgerTotals(QSqlDatabase db, const Period& period, LedgerTotals* out) {
    return db::runUnit(db, [&](db::Work& w) {
        db::Params p1;
        const QString customer = kCustomerRows + periodCondition(period, p1);
        out->customer = sumOrNull(w, customer, p1);
        db::Params p2;
        QString expense = generalRowsOf(EntryKind::Expense, p2);
        expense += periodCondition(period, p2);
        out->generalExpense = sumOrNull(w, expense, p2);
        db::Params p3;
        QString income = generalRowsOf(EntryKind::Income, p3);
        income += periodCondition(period, p3);
        out->generalIncome = sumOrNull(w, income, p3);
    });
}

// Groups by item number and name together, so an item that was renamed between entries gives one
// line for each name. The lines are sorted by name first, unlike generalGroups, which sorts by
// number first.
db::Outcome customerGroups(QSqlDatabase db, const Period& period, reports::ReportData* out) {
    db::Params params;
    const QString where = kCustomerRows + periodCondition(period, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT b.ODEMETURU, b.ODEMEAD, SUM(b.TUTAR) FROM BORC b WHERE %1 GROUP BY "
                       "b.ODEMETURU, b.ODEMEAD ORDER BY b.ODEMEAD, b.ODEMETURU")
            .arg(where),
        params, {"ODEMETURU", "ODEMEAD", "TUTAR"}, out);
}

db::Outcome generalGroups(QSqlDatabase db, EntryKind kind, const Period& period, reports::ReportData* out) {
    db::Params params;
    QString where = generalRowsOf(kind, params);
    where += periodCondition(period, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT b.ODEMETURU, b.ODEMEAD, SUM(b.TUTAR) FROM BORC b WHERE %1 GROUP BY "
                       "b.ODEMETURU, b.ODEMEAD ORDER BY b.ODEMETURU, b.ODEMEAD")
            .arg(where),
        params, {"ODEMETURU", "ODEMEAD", "TUTAR"}, out);
}

// Conditions for a filter form, each with the names of the inputs that supply its placeholders.
// The g alias exists only in statements that join the item table, as entryList and entryTotals do.
// The input called ODEMETIPI is compared with the ISLEMTUR column.
QList<ui::FilterCondition> entryFilterConditions() {
    return {
        {QStringLiteral("b.ISLEMTAR BETWEEN ? AND ?"), {QStringLiteral("TARIH1"), QStringLiteral("TARIH2")}},
        {QStringLiteral("g.ACIKLAMA = ?"), {QStringLiteral("ITEM")}},
        {QStringLiteral("b.ISLEMTUR = ?"), {QStringLiteral("ODEMETIPI")}}};
}

QString entryDateOrder() {
    return QStringLiteral("b.ISLEMTAR, b.SIRA");
}

namespace {
// The filter's parameters go after the operation, as its text does. An empty filter leaves all the
// entries of the kind.
QString entryCondition(EntryKind kind, const ui::Condition& filter, db::Params& params) {
    QString where = generalRowsOf(kind, params);
    if (!filter.where.isEmpty()) {
        where += QStringLiteral(" AND ") + filter.where;
        params << filter.params;
    }
    return where;
}
} // namespace

// The inner join drops entries whose ODEMETURU has no match in the kind's item table, so this list
// can be shorter than generalRows for the same period. orderBy goes into the SQL as plain text, so
// it must be made of column names chosen by the program, such as entryDateOrder. When it is empty,
// the order is left to the database.
db::Outcome entryList(QSqlDatabase db, EntryKind kind, const ui::Condition& filter, const QString& orderBy,
                      reports::ReportData* out) {
    db::Params params;
    const QString where = entryCondition(kind, filter, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT b.ISLEMTAR, b.ODEMEAD, b.GRUP, b.EVRAKNO, b.OZELKOD, b.ISLEMTUR, b.TUTAR, "
                       "b.ACIKLAMA FROM BORC b JOIN %1 g ON g.GRUPAD = b.ODEMETURU WHERE %2%3")
            .arg(itemTableOf(kind), where,
                 orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy),
        params, {"ISLEMTAR", "ODEMEAD", "GRUP", "EVRAKNO", "OZELKOD", "ISLEMTUR", "TUTAR", "ACIKLAMA"}, out);
}

db::Outcome entryTotals(QSqlDatabase db, EntryKind kind, const ui::Condition& filter,
                        reports::ReportData* out) {
    db::Params params;
    const QString where = entryCondition(kind, filter, params);
    return readInto(
        std::move(db),
        QStringLiteral("SELECT g.ACIKLAMA, b.OZELKOD, SUM(b.TUTAR) FROM BORC b JOIN %1 g ON g.GRUPAD = "
                       "b.ODEMETURU WHERE %2 GROUP BY g.ACIKLAMA, b.OZELKOD")
            .arg(itemTableOf(kind), where),
        params, {"ITEM", "OZELKOD", "TUTAR"}, out);
}

// Asks for the operation as well as the number, so the SIRA of a customer row or of the other kind
// finds nothing. In that case the outcome is still good and out has no rows.
db::Outcome receiptEntry(QSqlDatabase db, EntryKind kind, const QVariant& sira, reports::ReportData* out) {
    db::Params params;
    QString where = generalRowsOf(kind, params);
    params << sira;
    return readInto(
        std::move(db),
        QStringLiteral("SELECT FIRST 1 b.ISLEMTAR, b.EVRAKNO, b.GRUP, b.ISLEMTUR, b.ODEMETURU, b.ODEMEAD, "
                       "b.FIYATI, b.PARABIRIMI, b.KDV, b.ISKONTO, b.TUTAR FROM BORC b WHERE %1 AND "
                       "b.SIRA = ?")
            .arg(where),
        params,
        {"ISLEMTAR", "EVRAKNO", "GRUP", "ISLEMTUR", "ODEMETURU", "ODEMEAD", "FIYATI", "PARABIRIMI", "KDV",
         "ISKONTO", "TUTAR"},
        out);
}

// Reads all parts of one day's report in a single unit of work. Choosing an institution narrows
// the customer parts only; general income and expense have no card to join and are always read
// whole.
db::Outcome readDayEnd(QSqlDatabase db, const QDate& day, const QString& institution, DayEnd* out) {
    // Both ends are the same day, which works because BETWEEN includes them.
    const Period period{day, day};
    return db::runUnit(db, [&](db::Work& w) {
        // Customer rows of the day, of the institution's cards when one is chosen.
        db::Params cp;
        QString customer = kCustomerRows + periodCondition(period, cp);
        QString from = QStringLiteral("BORC b");
        // The join, the condition and the parameter have to be added together. from, customer and
        // cp then serve as a set for the four customer queries below.
        if (!institution.isEmpty()) {
            from = QStringLiteral("BORC b JOIN KART k ON k.SIRA = b.KARTID");
            customer += QStringLiteral(" AND k.KOOPID = ?");
            cp << institution;
        }
        db::Params ip;
        QString income = generalRowsOf(EntryKind::Income, ip);
        income += periodCondition(period, ip);
        db::Params ep;
        QString expense = generalRowsOf(EntryKind::Expense, ep);
        expense += periodCondition(period, ep);

        out->takenIn.columns = {"KAYNAK", "ISLEMTUR", "PARABIRIMI", "TUTAR"};
        out->takenIn.rows.clear();
        // One line for each pair of payment method and currency, so amounts in different
        // currencies are not added together here.
        const QString groups = QStringLiteral("SELECT b.ISLEMTUR, b.PARABIRIMI, SUM(b.TUTAR) FROM %1 WHERE "
                                              "%2 GROUP BY b.ISLEMTUR, b.PARABIRIMI "
                                              "ORDER BY b.ISLEMTUR, b.PARABIRIMI");
        for (const db::Row& r : w.rows(groups.arg(from, customer), cp))
            out->takenIn.rows.append({QStringLiteral("İşlem Geliri"), r.value(0), r.value(1), r.value(2)});
        for (const db::Row& r : w.rows(groups.arg(QStringLiteral("BORC b"), income), ip))
            out->takenIn.rows.append({QStringLiteral("Genel Gelir"), r.value(0), r.value(1), r.value(2)});
        readInto(w, groups.arg(QStringLiteral("BORC b"), expense), ep, {"ISLEMTUR", "PARABIRIMI", "TUTAR"},
                 &out->paidOut);

        // Amounts below half a hundredth count as settled: 0.004 is left out, while 0.01 and -0.01
        // are listed, and a null remainder counts as 0. COALESCE keeps a null surname from making
        // the whole name null, and TRIM removes the space it leaves. The alias c avoids a clash
        // with k, which from may already contain.
        const QString open = QStringLiteral(
            "SELECT c.CARIKODU, TRIM(COALESCE(c.ADI, '') || ' ' || COALESCE(c.SOYADI, '')), b.ODEMEAD, "
            "b.BORCTUTAR, b.TUTAR, b.KALANTUTAR FROM %1 LEFT JOIN KART c ON c.SIRA = b.KARTID WHERE %2 AND "
            "ABS(COALESCE(b.KALANTUTAR, 0)) >= 0.005 ORDER BY c.CARIKODU, b.SIRA");
        readInto(w, open.arg(from, customer), cp,
                 {"CARIKODU", "ADSOYAD", "ODEMEAD", "BORCTUTAR", "TUTAR", "KALANTUTAR"}, &out->open);
        readInto(
            w,
            QStringLiteral("SELECT b.PERSONEL, COUNT(*), SUM(b.TUTAR) FROM %1 WHERE %2 GROUP BY b.PERSONEL "
                           "ORDER BY b.PERSONEL")
                .arg(from, customer),
            cp, {"PERSONEL", "ADET", "TUTAR"}, &out->staff);

        // sumOrNull always reads from BORC b alone, so it cannot take this condition, which may
        // refer to k.
        out->totals.customer =
            w.scalar(QStringLiteral("SELECT SUM(b.TUTAR) FROM %1 WHERE %2").arg(from, customer), cp);
        out->totals.generalIncome = sumOrNull(w, income, ip);
        out->totals.generalExpense = sumOrNull(w, expense, ep);
    });
}

// Puts five SELECTs of seven matching columns into one UNION ALL. The seventh column is a section
// number from 1 to 5 that serves only for sorting.
ui::ExportQuery dayEndExport(const QDate& day, const QString& institution) {
    const Period period{day, day};
    db::Params params;
    // Every text column of the parts in the program's Turkish collation, so that the lines of a
    // section come in the order of the alphabet ("Çek" after "Banka", "Şule" after "Derya").
    auto turkish = [](const QString& expression) {
        // The cast also gives a bare ? in a select list a type, which Firebird needs in order to
        // prepare the statement.
        return QStringLiteral("CAST(%1 AS VARCHAR(100) CHARACTER SET WIN1254) COLLATE PXW_TURK")
            .arg(expression);
    };
    // Binds a value and returns its placeholder. Each call adds one parameter, so each result must
    // be used exactly once and in call order.
    auto text = [&](const QString& value) {
        params << value;
        return turkish(QStringLiteral("?"));
    };
    // Has to be called anew for each part that uses it, because every copy of the text needs its
    // own parameters.
    auto customer = [&] {
        QString from = QStringLiteral("BORC b");
        QString where = kCustomerRows + periodCondition(period, params);
        if (!institution.isEmpty()) {
            from = QStringLiteral("BORC b JOIN KART k ON k.SIRA = b.KARTID");
            where += QStringLiteral(" AND k.KOOPID = ?");
            params << institution;
        }
        return QStringLiteral("FROM %1 WHERE %2").arg(from, where);
    };
    auto general = [&](EntryKind kind) {
        QString where = generalRowsOf(kind, params);
        where += periodCondition(period, params);
        return QStringLiteral("FROM BORC b WHERE ") + where;
    };
    QStringList parts;
    // The placeholders are numbered out of order so that method and currency can be used without
    // binding anything. All six are filled by one arg call, so a percent sign in an inserted text
    // is not replaced again.
    const QString grouped = QStringLiteral(
        "SELECT %1, %2, %5, %6, COUNT(*), SUM(b.TUTAR), %3 %4 GROUP BY b.ISLEMTUR, b.PARABIRIMI");
    // The parameters follow the placeholders in order, so each part's texts are bound before its
    // conditions.
    QString a = text(QStringLiteral("Tahsilat")), b = text(QStringLiteral("İşlem Geliri"));
    // These two wrap columns and bind no value, so they can be shared by the first three parts.
    const QString method = turkish(QStringLiteral("b.ISLEMTUR")),
                  currency = turkish(QStringLiteral("b.PARABIRIMI"));
    parts << grouped.arg(a, b, QStringLiteral("1"), customer(), method, currency);
    // Assigned again although the text is the same: the second part has its own placeholder, which
    // needs its own parameter.
    a = text(QStringLiteral("Tahsilat"));
    b = text(QStringLiteral("Genel Gelir"));
    parts << grouped.arg(a, b, QStringLiteral("2"), general(EntryKind::Income), method, currency);
    a = text(QStringLiteral("Ödeme"));
    b = text(QStringLiteral("Genel Gider"));
    parts << grouped.arg(a, b, QStringLiteral("3"), general(EntryKind::Expense), method, currency);
    a = text(QStringLiteral("Açık Kalan"));
    // One line for each open entry instead of a group, hence the fixed count of 1. The replace
    // puts the card join straight after BORC b, ahead of the join to k that an institution adds.
    // It relies on the exact text "FROM BORC b" returned by customer.
    parts << QStringLiteral(
                 "SELECT %1, %3, %4, %5, 1, b.KALANTUTAR, 4 %2 AND ABS(COALESCE(b.KALANTUTAR, 0)) >= 0.005")
                 .arg(a,
                      customer().replace(QStringLiteral("FROM BORC b"),
                                         QStringLiteral("FROM BORC b LEFT JOIN KART c ON c.SIRA = b.KARTID")),
                      turkish(QStringLiteral("TRIM(COALESCE(c.ADI, '') || ' ' || COALESCE(c.SOYADI, ''))")),
                      turkish(QStringLiteral("b.ODEMEAD")), currency);
    a = text(QStringLiteral("Personel"));
    // Staff lines have no method or currency, so a cast NULL fills both columns and keeps the
    // types equal across the union.
    parts << QStringLiteral("SELECT %1, %3, %4, %4, COUNT(*), SUM(b.TUTAR), 5 %2 GROUP BY b.PERSONEL")
                 .arg(a, customer(), turkish(QStringLiteral("b.PERSONEL")), turkish(QStringLiteral("NULL")));
    // Sorts by position: the section number first, then description, method and currency. For a
    // bounded day without an institution the five parts bind 4, 5, 5, 3 and 3 values, 20 in all;
    // an institution adds one to each of the three customer parts, giving 23.
    const QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 7, 2, 3, 4");
    // The count wraps the same parts in the same order, so the same parameters fit both
    // statements. The derived table names its columns because the expressions in the parts have no
    // names. The headings cover the first six columns; the sort number has none.
    return {.sql = sql,
            .params = params,
            .countSql = QStringLiteral("SELECT COUNT(*) FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                        QStringLiteral(") t (BOLUM, AD, TUR, BIRIM, ADET, TUTAR, N)"),
            .countParams = params,
            .columns = {{QStringLiteral("Bölüm")},
                        {QStringLiteral("Açıklama")},
                        {QStringLiteral("Ödeme Şekli / Hizmet")},
                        {QStringLiteral("Para Birimi")},
                        {QStringLiteral("Adet"), ui::Format::Number},
                        {QStringLiteral("Tutar"), ui::Format::Money}}};
}

// Each row holds the code first and the title second.
db::Outcome institutions(QSqlDatabase db, QList<db::Row>* out) {
    return db::readRows(
        std::move(db), QStringLiteral("SELECT BLGLKODU, UNVANI FROM KOOPERATIF ORDER BY BLGLKODU"), {}, *out);
}

} // namespace accounting
