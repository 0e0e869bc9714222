/*
 * Keeps one workstation's rows in a table shared by several, by putting the same workstation
 * condition and its parameter into every statement. Rebuilding and clearing run as units of work,
 * while counting and paging are plain reads on the object's connection. The background functions
 * hand the build a copy of the list on the job's connection, then use the caller's list to start
 * the clean-up read once the job has succeeded.
 */
#include "ui/WorkTable.h"

#include "db/ReadBehind.h"

namespace ui {

namespace {
// The name goes in as it is, so it must not itself hold a double quote.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}
} // namespace

WorkTable::WorkTable(QSqlDatabase db, Spec spec, QString workstation)
    : m_db(std::move(db)), m_spec(std::move(spec)), m_workstation(std::move(workstation)) {}

QString WorkTable::where() const {
    return quoted(m_spec.workstationColumn) + QStringLiteral(" = ?");
}

// Cancelling works by exception: goOn sets the flag and throws, which leaves fill and the unit's
// body at once, so fill must let the exception pass.
db::Outcome WorkTable::rebuild(const Fill& fill, const db::StillWanted& stillWanted, int* count) const {
    int n = 0;
    bool cancelled = false;
    const GoOn goOn = [&] {
        if (stillWanted && !stillWanted()) {
            cancelled = true;
            throw db::DbFailure(QStringLiteral("İptal edildi"));
        }
    };
    const db::Outcome o = db::runUnit(
        m_db,
        [&](db::Work& w) {
            // Reset inside the body, so that another run of it would not start with an earlier
            // run's flag.
            cancelled = false;
            w.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_spec.table), where()),
                   whereParams());
            goOn();
            n = fill(w, goOn);
            goOn();
        },
        db::UnitOptions{.lockWaitSeconds = 0});
    // The flag decides, not the unit's own outcome, so a cancelled rebuild gives the same result
    // however the exception was reported.
    if (cancelled)
        return {false, QStringLiteral("İptal edildi"), {}, db::Fault::Error};
    // On failure the caller's count keeps its old value.
    if (o && count)
        *count = n;
    return o;
}

db::Outcome WorkTable::clear() const {
    return db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_spec.table), where()), whereParams());
    });
}

db::Outcome WorkTable::count(int& rows, qint64* last) const {
    QList<db::Row> read;
    const db::Outcome o =
        db::readRows(m_db,
                     QStringLiteral("SELECT COUNT(*), COALESCE(MAX(%1), 0) FROM %2 WHERE %3")
                         .arg(quoted(m_spec.order), quoted(m_spec.table), where()),
                     whereParams(), read);
    // MAX over no rows is null, which COALESCE turns into 0; on failure neither output is touched.
    if (o) {
        rows = read.isEmpty() ? 0 : read.first().value(0).toInt();
        if (last)
            *last = read.isEmpty() ? 0 : read.first().value(1).toLongLong();
    }
    return o;
}

db::Outcome WorkTable::page(const QStringList& columns, qint64 after, int limit, QList<db::Row>& out,
                            std::optional<qint64> upTo) const {
    QStringList selected;
    for (const QString& c : columns)
        selected << quoted(c);
    // The values must follow the order of the question marks: workstation, after, upTo.
    db::Params params = whereParams();
    params << after;
    if (upTo)
        params << *upTo;
    const QString order = quoted(m_spec.order);
    // With rows numbered from 1, after 0 reads the first page; after 100 with limit 50 reads 101
    // to 150. The last number read is the next call's after.
    return db::readRows(m_db,
                        QStringLiteral("SELECT FIRST %1 %2 FROM %3 WHERE %4 AND %5 > ?%6 ORDER BY %5")
                            .arg(qMax(1, limit))
                            .arg(selected.join(QStringLiteral(", ")), quoted(m_spec.table), where(), order,
                                 upTo ? QStringLiteral(" AND %1 <= ?").arg(order) : QString()),
                        params, out);
}

void WorkTable::removeEarlierListBehind() const {
    db::readBehind(m_db.connectionName(),
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoted(m_spec.table), where()),
                   whereParams());
}

UnitJobEnd
rebuildInBackground(QWidget* parent, Messages& messages, const WorkTable& table, const QString& label,
                    const std::function<db::Outcome(const WorkTable&, const db::StillWanted&)>& build) {
    const UnitJobEnd end = runUnitJob(parent, messages, table.database(), label,
                                      [&](QSqlDatabase db, const db::StillWanted& stillWanted) {
                                          return build(table.on(db), stillWanted);
                                      });
    // After a failed or cancelled job there is no replaced list to clean up behind.
    if (end)
        table.removeEarlierListBehind();
    return end;
}

UnitJobEnd clearInBackground(QWidget* parent, Messages& messages, const WorkTable& table,
                             const QString& label) {
    return rebuildInBackground(parent, messages, table, label,
                               [](const WorkTable& t, const db::StillWanted&) { return t.clear(); });
}

} // namespace ui
