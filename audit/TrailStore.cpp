/*
 * Reads LAV_ISLEM_GECMISI back in pages, blanks values in it and deletes old entries.
 * historyColumns() and entryOf() are bound by column position, so a column added to one must be
 * added to the other. readHistory() combines them with the text and parameters of
 * historyCondition(). blankCustomerValues() works in the caller's unit of work, while
 * removeOlderThan() runs one of its own.
 */
#include "audit/TrailStore.h"

#include "session/Settings.h"

namespace audit {

QString historyColumns() {
    return QStringLiteral(
        "SELECT SIRA, ZAMAN, ISLEM, TABLO, ANAHTAR, KARTID, KULLANICI, PERSONELID, ISTASYON, "
        "KOOPID, SAYFA, SATIR, DEGERLER, METIN FROM LAV_ISLEM_GECMISI");
}

// Each condition is added together with its parameter, which keeps the question marks and *params
// in the same order. The text comes back without WHERE and is empty when no filter is set. *params
// is appended to, not cleared.
QString historyCondition(const HistoryFilter& f, db::Params* params) {
    QStringList parts;
    if (f.customer > 0) {
        parts << QStringLiteral("KARTID = ?");
        *params << f.customer;
    }
    if (!f.user.trimmed().isEmpty()) {
        // Cut to the column: a longer text can match nothing and would fail the fetch.
        parts << QStringLiteral("KULLANICI CONTAINING CAST(? AS VARCHAR(60))");
        *params << f.user.trimmed().left(60);
    }
    if (!f.table.isEmpty()) {
        parts << QStringLiteral("TABLO = ?");
        *params << f.table.left(31);
    }
    if (f.from.isValid()) {
        parts << QStringLiteral("ZAMAN >= ?");
        *params << QDateTime(f.from, QTime(0, 0));
    }
    // The end is the start of the next day, exclusive: a to on the 5th gives ZAMAN before the 6th
    // at 00:00, so the whole 5th is included. The same day in from and to selects that one day.
    if (f.to.isValid()) {
        parts << QStringLiteral("ZAMAN < ?");
        *params << QDateTime(f.to.addDays(1), QTime(0, 0));
    }
    return parts.join(QStringLiteral(" AND "));
}

HistoryEntry entryOf(const db::Row& r) {
    HistoryEntry e;
    e.number = r.value(0).toLongLong();
    e.at = r.value(1).toDateTime();
    e.kind = r.value(2).toString();
    e.table = r.value(3).toString();
    e.key = r.value(4).toString();
    e.customer = r.value(5);
    e.user = r.value(6).toString();
    e.personelRow = r.value(7);
    e.workstation = r.value(8).toString();
    e.institution = r.value(9).toString();
    e.page = r.value(10).toString();
    e.rows = r.value(11);
    // The two long texts may arrive as bytes, which are read as UTF-8, or as a string, which is
    // taken as it is.
    const auto text = [](const QVariant& v) {
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    };
    e.columns = unpackColumns(text(r.value(12)));
    e.statement = text(r.value(13));
    return e;
}

db::Outcome readHistory(QSqlDatabase db, const HistoryFilter& filter, qint64 before, int count,
                        QList<HistoryEntry>* out, bool* more) {
    db::Params params;
    QString where = historyCondition(filter, &params);
    // Pages continue from an entry number and not from an offset, so entries added in the meantime
    // do not shift the next page. The caller passes the number of the last entry it received.
    if (before > 0) {
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("SIRA < ?");
        params << before;
    }
    const QString sql =
        QStringLiteral("%1%2 ORDER BY SIRA DESC ROWS ?")
            .arg(historyColumns(), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    // Asks for one row more than wanted to learn whether older ones exist. With a count of 50,
    // ROWS is 51; if 51 rows come back, *more is true and only 50 are returned. It must be the
    // last parameter, as ROWS ends the statement.
    params << count + 1;
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(db, sql, params, rows);
    // Cleared before the outcome is tested, so a failed read leaves no old page behind; *more is
    // not set in that case.
    out->clear();
    if (!o)
        return o;
    *more = rows.size() > count;
    for (int i = 0; i < rows.size() && i < count; ++i)
        out->append(entryOf(rows.at(i)));
    return o;
}

db::Outcome customerName(QSqlDatabase db, int customer, QString* name, bool* found) {
    // *found is false for a failed read as well as for a missing card, so look at the outcome to
    // tell them apart. The outer trim removes the space left by join() when one of the names is
    // empty.
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT FIRST 1 ADI, SOYADI FROM KART WHERE SIRA = ?"), {customer}, rows);
    *found = o && !rows.isEmpty();
    *name = *found ? QStringList{rows.first().value(0).toString().trimmed(),
                                 rows.first().value(1).toString().trimmed()}
                         .join(QLatin1Char(' '))
                         .trimmed()
                   : QString();
    return o;
}

db::Outcome tablesInTrail(QSqlDatabase db, QStringList* out) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT DISTINCT TABLO FROM LAV_ISLEM_GECMISI WHERE TABLO IS NOT NULL ORDER BY 1"),
        {}, rows);
    out->clear();
    for (const db::Row& r : rows)
        out->append(r.value(0).toString());
    return o;
}

int blankCustomerValues(db::Work& w, int customer,
                        const std::function<bool(const QString& table, const QString& column)>& personal) {
    int changed = 0;
    // The matching entries are read in full before the first UPDATE, and those without values are
    // not fetched.
    const QList<db::Row> rows = w.rows(
        QStringLiteral(
            "SELECT SIRA, TABLO, DEGERLER FROM LAV_ISLEM_GECMISI WHERE KARTID = ? AND DEGERLER IS NOT NULL"),
        {customer});
    for (const db::Row& r : rows) {
        const QVariant v = r.value(2);
        QList<ColumnChange> columns = unpackColumns(
            v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString());
        const QString table = r.value(1).toString();
        // An entry in which nothing was blanked is neither rewritten nor counted.
        if (!blankValues(columns, [&](const QString& column) { return personal(table, column); }))
            continue;
        w.exec(QStringLiteral("UPDATE LAV_ISLEM_GECMISI SET DEGERLER = ? WHERE SIRA = ?"),
               {packColumns(columns), r.value(0)});
        ++changed;
    }
    return changed;
}

int retentionYears(const Settings& settings) {
    bool isNumber = false;
    const int years = settings.value(QStringLiteral("gecmis/saklama_yili")).trimmed().toInt(&isNumber);
    // Text that is no number, 0 and negative values fall back to the default. A term of 0 years
    // would make removeOlderThan() delete everything before now.
    return isNumber && years >= 1 ? years : kDefaultRetentionYears;
}

db::Outcome removeOlderThan(QSqlDatabase db, int years, const QDateTime& now, int* removed) {
    // Counted in a local so that *removed is 0 when the unit fails, even if the DELETE itself had
    // already matched rows.
    int count = 0;
    const db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        count =
            w.write(QStringLiteral("DELETE FROM LAV_ISLEM_GECMISI WHERE ZAMAN < ?"), {now.addYears(-years)});
    });
    if (removed)
        *removed = o ? count : 0;
    return o;
}

} // namespace audit
