/*
 * Builds the SQL texts of the operation search and the transaction lists and reads their rows. A
 * filter goes through conditions, which writes the WHERE text and appends the bound values in the
 * same pass; detailQuery or totals wraps that into a Query, and readReport runs it and fills a
 * report's data by position. Placeholders are plain question marks, so text and parameters must be
 * extended together and in the same order. The small readers at the end serve the pickers and the
 * customer choice.
 */
#include "operations/OperationStore.h"

#include "schema/Schema.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace operations {

namespace {
// A name missing from this set is taken to be a column of BORC. UYENO is left out on purpose of
// that rule: the line carries its own customer number, so it reads as b.UYENO, while CARIKODU
// reads as k.CARIKODU.
const QSet<QString>& cardColumns() {
    static const QSet<QString> columns = {QStringLiteral("CARIKODU"), QStringLiteral("TCKIMLIKNO"),
                                          QStringLiteral("ADI"),      QStringLiteral("SOYADI"),
                                          QStringLiteral("EVTEL"),    QStringLiteral("EVCEP"),
                                          QStringLiteral("ISTEL")};
    return columns;
}

// Gives 0 when the schema knows no such table or column; conditions takes 0 as "no limit" and lets
// the value through to the server.
int lengthOf(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    return c ? c->length : 0;
}

// A kuruş either side, so that an amount shown as 100,00 TL is found by 100 whatever float residue
// it carries.
constexpr double kHalfKurus = 0.005;
} // namespace

bool isCardColumn(const QString& column) {
    return cardColumns().contains(column);
}

// Adds the alias without checking that the column exists, so a mistyped name becomes b.NAME and
// fails only when the query runs.
QString qualified(const QString& column) {
    return (isCardColumn(column) ? QStringLiteral("k.") : QStringLiteral("b.")) + column;
}

// Appends to params without clearing it, and params must not be null once a box is filled. Each
// branch that writes a question mark appends its value at once; a new condition must do the same
// or every later value binds to the wrong place.
QString conditions(const OperationFilter& f, bool withCard, db::Params* params) {
    // This condition stands in every result, so the text is never empty and callers may put it
    // straight after WHERE or add a further AND.
    QStringList where = {QStringLiteral("b.KARTID <> 0")};
    const auto equals = [&](const QString& table, const QString& alias, const QString& column,
                            const QString& value) {
        if (value.isEmpty())
            return;
        // With a column of 11 characters, a text of 12 gives "1 = 0" and no parameter, because
        // that text has no placeholder to bind.
        const int length = lengthOf(table, column);
        if (length > 0 && value.size() > length) {
            where << QStringLiteral("1 = 0");
            return;
        }
        where << alias + QLatin1Char('.') + column + QStringLiteral(" = ?");
        params->append(value);
    };
    // BETWEEN includes both ends, so lines dated on either given day are found.
    if (f.hasDateRange()) {
        where << QStringLiteral("b.ISLEMTAR BETWEEN ? AND ?");
        *params << f.from << f.to;
    }
    const QString borc = QStringLiteral("BORC");
    const QString b = QStringLiteral("b");
    equals(borc, b, QStringLiteral("UYENO"), f.customerNumber);
    // Without the join there is no alias k, so the three card boxes are skipped even when filled.
    // Callers that pass false must first know that they are empty, as totals does through
    // needsCard.
    if (withCard) {
        const QString kart = QStringLiteral("KART");
        const QString k = QStringLiteral("k");
        equals(kart, k, QStringLiteral("TCKIMLIKNO"), f.identityNumber);
        equals(kart, k, QStringLiteral("ADI"), f.name);
        equals(kart, k, QStringLiteral("SOYADI"), f.surname);
    }
    equals(borc, b, QStringLiteral("ISLEMTIPI"), f.kind);
    equals(borc, b, QStringLiteral("ODEMEAD"), f.service);
    equals(borc, b, QStringLiteral("PERSONEL"), f.practitioner);
    equals(borc, b, QStringLiteral("ISLEMTUR"), f.paymentMethod);
    equals(borc, b, QStringLiteral("PARABIRIMI"), f.currency);
    equals(borc, b, QStringLiteral("SONUC"), f.result);
    // Both amounts are dereferenced, which relies on hasAmountRange being true only when both are
    // set. A range of 100 to 100 becomes at least 99.995 and below 100.005.
    if (f.hasAmountRange()) {
        where << QStringLiteral("b.TUTAR >= ? AND b.TUTAR < ?");
        *params << *f.amountFrom - kHalfKurus << *f.amountTo + kHalfKurus;
    }
    return where.join(QStringLiteral(" AND "));
}

// The name orders refer to k, so they fit only a query that joins the card. None leaves the switch
// and gives an empty text, which detailQuery reads as no ORDER BY at all.
QString orderOf(LineOrder order) {
    switch (order) {
    case LineOrder::CustomerNumber:
        return QStringLiteral("b.UYENO, b.ISLEMTAR");
    case LineOrder::Name:
        return QStringLiteral("k.ADI");
    case LineOrder::Surname:
        return QStringLiteral("k.SOYADI");
    case LineOrder::Date:
        return QStringLiteral("b.ISLEMTAR, b.UYENO");
    case LineOrder::None:
        break;
    }
    return {};
}

// The SELECT list keeps the order of columns, and readReport matches values to names by position,
// so the same list must be given to both. At least one column is needed for valid SQL. The inner
// join drops lines whose KARTID finds no card.
Query detailQuery(const QStringList& columns, const OperationFilter& filter, const QString& order) {
    Query q;
    QStringList selected;
    for (const QString& c : columns)
        selected << qualified(c);
    q.sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM BORC b JOIN KART k ON k.SIRA = b.KARTID WHERE ") +
            conditions(filter, true, &q.params);
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order;
    return q;
}

namespace {
// The text in extra must begin with " AND " and hold no placeholder, since nothing is appended to
// the parameters for it. The list in groups serves both GROUP BY and ORDER BY and has to cover
// each plain column selected. SAYI and TUTAR come last in the row.
Query totals(const QString& columns, const QString& extra, const QString& groups,
             const OperationFilter& filter) {
    // The card is joined only for its own conditions: the totals read the lines alone otherwise.
    const bool card = filter.needsCard();
    Query q;
    q.sql = QStringLiteral("SELECT ") + columns +
            QStringLiteral(", COUNT(*) SAYI, SUM(b.TUTAR) TUTAR FROM BORC b") +
            (card ? QStringLiteral(" JOIN KART k ON k.SIRA = b.KARTID") : QString()) +
            QStringLiteral(" WHERE ") + conditions(filter, card, &q.params) + extra +
            QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups;
    return q;
}
} // namespace

Query practitionerTotalsQuery(const OperationFilter& filter) {
    return totals(QStringLiteral("b.PERSONEL, b.ODEMEAD, b.ODEMETURU"),
                  QStringLiteral(" AND b.PERSONEL IS NOT NULL AND b.PERSONEL <> ''"),
                  QStringLiteral("b.PERSONEL, b.ODEMEAD, b.ODEMETURU"), filter);
}

// The rows come month by month because MAY and OZELKOD lead the grouping, although the kind is
// selected first. AY is just the output name of OZELKOD; the grouping uses the real column.
Query monthlyTotalsQuery(const OperationFilter& filter) {
    return totals(QStringLiteral("b.ISLEMTIPI, b.MAY, b.OZELKOD AY, b.PERSONEL, b.ODEMEAD, b.ODEMETURU"), {},
                  QStringLiteral("b.MAY, b.OZELKOD, b.ISLEMTIPI, b.PERSONEL, b.ODEMEAD, b.ODEMETURU"),
                  filter);
}

// When reading fails or is cancelled, out keeps its names and the rows read so far, so the outcome
// must be checked before the data is used. Clearing the rows inside the unit keeps them from
// doubling should its body run again.
db::Outcome readReport(QSqlDatabase db, const Query& query, const QStringList& names,
                       reports::ReportData& out, const db::StillWanted& stillWanted) {
    out = {names, {}};
    return db::runUnit(db, [&](db::Work& w) {
        out.rows.clear();
        QSqlQuery q = w.exec(query.sql, query.params);
        // The width comes from the result and not from names; the two must agree in number and
        // order.
        const int width = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(width);
            for (int i = 0; i < width; ++i)
                row.append(q.value(i));
            out.rows.append(std::move(row));
            // A read of 2500 rows asks after row 1000 and row 2000. An empty stillWanted is never
            // called, and then the read cannot be cancelled here.
            if (stillWanted && out.rows.size() % 1000 == 0 && !stillWanted())
                throw db::DbFailure(QStringLiteral("İptal edildi."));
        }
        // next() returns false at the end of the rows and also on an error; without this test a
        // broken fetch would pass for a complete, shorter list.
        if (q.lastError().type() != QSqlError::NoError)
            throw db::failureFor(q.lastError());
    });
}

} // namespace operations

namespace operations {
db::Outcome practitionerNames(QSqlDatabase db, QStringList& out) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral("SELECT DISTINCT AD FROM DOKTORTANIM WHERE AD IS NOT NULL AND AD <> '' ORDER BY AD"),
        {}, rows);
    out.clear();
    for (const db::Row& r : rows)
        out << r.value(0).toString();
    return o;
}
} // namespace operations

namespace operations {
// The parentheses keep an OR inside the given condition from getting round the KARTID test. The
// question marks in where must match params in number and order, as both are taken over unchanged.
Query detailQuery(const QStringList& columns, const QString& where, const db::Params& params,
                  const QString& order) {
    Query q;
    QStringList selected;
    for (const QString& c : columns)
        selected << qualified(c);
    q.sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM BORC b JOIN KART k ON k.SIRA = b.KARTID WHERE b.KARTID <> 0");
    if (!where.isEmpty())
        q.sql += QStringLiteral(" AND (") + where + QStringLiteral(")");
    q.params = params;
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order;
    return q;
}

// The text ends after the join, leaving WHERE and ORDER BY to the dataset that uses it. SIRA is
// selected as the row key though the grid has no column for it.
QString searchSelect() {
    // Only what the grid shows (and the order's columns): an ordered b.*, k.* over a million
    // lines spilled gigabytes of sort files.
    return QStringLiteral(
        "SELECT b.SIRA, b.ISLEMTAR, b.ISLEMTIPI, b.UYENO, k.CARIKODU, k.ADI, k.SOYADI, b.ODEMEAD, "
        "b.PERSONEL, "
        "b.DURUMU, b.SURE, b.PUAN, b.FIYATI, b.KDV, b.ISKONTO, b.TUTAR, b.PARABIRIMI, b.SONUC, b.ODEME "
        "FROM BORC b JOIN KART k ON k.SIRA = b.KARTID");
}

// The two columns stand in the order of the picker's two captions, name and then group.
db::Outcome serviceChoices(QSqlDatabase db, QList<db::Row>& out) {
    out.clear();
    return db::readRows(db, QStringLiteral("SELECT ACIKLAMA, GRUPAD FROM TURTANIM ORDER BY ACIKLAMA, GRUPAD"),
                        {}, out);
}

db::Outcome practitionerChoices(QSqlDatabase db, QList<db::Row>& out) {
    out.clear();
    return db::readRows(db, QStringLiteral("SELECT AD, GRUBU FROM DOKTORTANIM ORDER BY AD"), {}, out);
}

// A SIRA without a card is no error: the outcome is good and out is an empty row, which the caller
// has to test for.
db::Outcome customerOf(QSqlDatabase db, int sira, db::Row& out) {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT CARIKODU, TCKIMLIKNO, ADI, SOYADI FROM KART WHERE SIRA = ?"),
                     {sira}, rows);
    out = rows.value(0);
    return o;
}
} // namespace operations
