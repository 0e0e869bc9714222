/*
 * Writes trail entries inside the caller's unit of work. A registry maps connection names to
 * functions that tell who is working; the recording functions look up their connection there and
 * write nothing when it is absent, except the recordStatement() overload that is given its actor.
 * changeOf() prepares what record() takes, and every entry goes through the one INSERT in write().
 * The registry is shared by the whole process, so each access holds registryLock().
 */
#include "audit/Trail.h"

#include "db/Win1254.h"
#include "schema/Schema.h"
#include "session/Settings.h"
#include "session/Tdm.h"

#include <QHash>
#include <QMutex>

namespace audit {

namespace {

QMutex& registryLock() {
    static QMutex lock;
    return lock;
}

QHash<QString, std::function<Actor()>>& registry() {
    static QHash<QString, std::function<Actor()>> actors;
    return actors;
}

std::optional<Actor> actorOf(const QSqlDatabase& connection) {
    std::function<Actor()> actor;
    {
        QMutexLocker locker(&registryLock());
        const auto it = registry().constFind(connection.connectionName());
        if (it == registry().constEnd())
            return std::nullopt;
        // Copied under the lock and called after its release: an actor function that came back to
        // the registry would otherwise deadlock on the non-recursive mutex.
        actor = it.value();
    }
    return actor();
}

// A text for a column of the trail: never longer than the column, never a character the storage
// code page would refuse (a refusal would fail the change it records).
QVariant fitted(const QString& text, int length) {
    if (text.isNull())
        return QString();
    // A length of 0 means no cut, as for the packed values and the statement. With 31, a name of
    // 35 characters keeps its first 31.
    QString out = length > 0 ? text.left(length) : text;
    // Each refused QChar is replaced by one question mark, so the text keeps the length it was cut
    // to.
    if (!db::fitsWin1254(out))
        for (QChar& c : out)
            if (!db::fitsWin1254(QStringView(&c, 1)))
                c = QLatin1Char('?');
    return out;
}

void write(db::Work& w, const Actor& a, Kind kind, const QString& table, const QVariant& key,
           const QVariant& customer, const QString& page, const QVariant& rows, const QString& values,
           const QString& statement) {
    // A missing customer is bound as an integer NULL, because toInt() would turn it into customer
    // 0.
    const QVariant customerNumber =
        customer.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(customer.toInt());
    // The database sets ZAMAN itself, so the 13 columns take 12 parameters, which must stay in the
    // order of the column list.
    w.exec(QStringLiteral("INSERT INTO LAV_ISLEM_GECMISI (ZAMAN, ISLEM, TABLO, ANAHTAR, KARTID, KULLANICI, "
                          "PERSONELID, ISTASYON, KOOPID, SAYFA, SATIR, DEGERLER, METIN) "
                          "VALUES (CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {kindText(kind), fitted(table, 31), fitted(valueText(key), 40), customerNumber, fitted(a.user, 60),
            a.personelRow > 0 ? QVariant(a.personelRow) : QVariant(QMetaType(QMetaType::Int)),
            fitted(a.workstation, 60), fitted(a.institution, 20), fitted(page, 80), rows, fitted(values, 0),
            fitted(statement, 0)});
}

} // namespace

// Following a connection name again replaces its earlier actor.
void follow(const QSqlDatabase& connection, std::function<Actor()> actor) {
    QMutexLocker locker(&registryLock());
    registry().insert(connection.connectionName(), std::move(actor));
}

void forget(const QSqlDatabase& connection) {
    QMutexLocker locker(&registryLock());
    registry().remove(connection.connectionName());
}

bool isFollowed(const QSqlDatabase& connection) {
    QMutexLocker locker(&registryLock());
    return registry().contains(connection.connectionName());
}

Actor sessionActor(const Tdm& dm) {
    return Actor{dm.UserFullName, dm.UserRow, dm.settings().workstation(), dm.InstitutionCode};
}

void follow(const Tdm& dm) {
    // The user and the institution as they are at each change (another institution may be chosen
    // during the session).
    const Tdm* session = &dm;
    follow(dm.database(), [session] { return sessionActor(*session); });
    // A session that ends takes its entry with it: nothing reads a data module that is gone.
    QObject::connect(&dm, &QObject::destroyed, [name = dm.database().connectionName()] {
        // Only the name is captured: when destroyed is emitted, the Tdm part of the object is
        // already gone and its database() can't be asked.
        QMutexLocker locker(&registryLock());
        registry().remove(name);
    });
}

void forget(const Tdm& dm) {
    forget(dm.database());
}

// The three lists are matched by index. value(i) gives an invalid variant past the end, which is
// why a new record can pass an empty before and a deleted one an empty after.
Change changeOf(const QString& table, const QVariant& key, Kind kind, const QVariant& customer,
                const QStringList& columns, const QVariantList& before, const QVariantList& after) {
    Change change{table, key, kind, customer, {}};
    const schema::Table* declared = schema::findTable(table);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant was = before.value(i);
        const QVariant now = after.value(i);
        const schema::Column* c = declared ? declared->column(columns.at(i)) : nullptr;
        // Pictures are compared but their contents are left out; the entry gets only the binary
        // flag. Two NULLs or two equal values count as no change.
        if (c && c->type == schema::Type::Blob) {
            if (was.isNull() && now.isNull())
                continue;
            if (!was.isNull() && !now.isNull() && was == now)
                continue;
            change.columns.append({columns.at(i), {}, {}, true});
            continue;
        }
        ColumnChange cc = columnChange(columns.at(i), was, now);
        // Qt treats a null and an empty QString as equal, so isNull() is compared too; otherwise a
        // change from NULL to empty text would be lost.
        if (cc.before == cc.after && cc.before.isNull() == cc.after.isNull())
            continue;
        change.columns.append(std::move(cc));
    }
    // A deleted record has its customer only in before, other kinds in after. The search is
    // case-sensitive, so columns must spell the name as customerColumn() returns it.
    if (change.customer.isNull())
        if (const qsizetype at = columns.indexOf(customerColumn(table)); at >= 0)
            change.customer = kind == Kind::Delete ? before.value(at) : after.value(at);
    return change;
}

void record(db::Work& w, const Change& change) {
    // Only updates are dropped when empty; a deletion without columns is still recorded.
    if (change.kind == Kind::Change && change.columns.isEmpty())
        return;
    const std::optional<Actor> a = actorOf(w.database());
    if (!a)
        return;
    QList<ColumnChange> columns = change.columns;
    // Works on a copy, as change is const. The values are emptied before packColumns(), so the
    // entry tells that a secret column changed but not from what or to what.
    for (ColumnChange& c : columns)
        if (isSecretColumn(change.table, c.column)) {
            c.before = QString();
            c.after = QString();
            c.secret = true;
        }
    write(w, *a, change.kind, change.table, change.key, change.customer, {},
          QVariant(QMetaType(QMetaType::Int)), packColumns(columns), {});
}

void recordRead(db::Work& w, int customer, const QString& page) {
    const std::optional<Actor> a = actorOf(w.database());
    if (!a)
        return;
    write(w, *a, Kind::Read, QStringLiteral("KART"), customer, customer, page,
          QVariant(QMetaType(QMetaType::Int)), {}, {});
}

db::Outcome recordRead(QSqlDatabase db, int customer, const QString& page) {
    // Tested first so that no unit of work is opened on a connection that would record nothing.
    if (!isFollowed(db))
        return {};
    return db::runUnit(db, [&](db::Work& w) { recordRead(w, customer, page); });
}

void recordStatement(db::Work& w, const QString& statement, int rowsTouched) {
    const std::optional<Actor> a = actorOf(w.database());
    if (!a)
        return;
    write(w, *a, Kind::Statement, {}, {}, {}, {}, rowsTouched, {}, statement);
}

// Skips the registry, so it also records on a connection that nobody follows.
void recordStatement(db::Work& w, const Actor& actor, const QString& statement, int rowsTouched) {
    write(w, actor, Kind::Statement, {}, {}, {}, {}, rowsTouched, {}, statement);
}

QString customerColumn(const QString& table) {
    if (table.compare(QLatin1String("KART"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SIRA");
    const schema::Table* t = schema::findTable(table);
    return t && t->column(QStringLiteral("KARTID")) ? QStringLiteral("KARTID") : QString();
}

} // namespace audit
