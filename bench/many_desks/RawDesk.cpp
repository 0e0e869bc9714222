/*
 * Plays reception cycles against Firebird with plain statements and reports how long each
 * operation took. runRawDesk opens one connection, prepare reads the names the cycles need, and
 * run then repeats drawn cycles until the planned seconds are over. Each operation passes a body
 * to unit, which wraps it in a transaction, while the body calls exec for its statements. Both
 * leave the text of a failure in m_error, where unit looks for a reason to retry and reportOp for
 * the status. An operation must therefore be reported before the next unit clears that text.
 */
#include "bench/many_desks/RawDesk.h"

#include "appointments/Appointment.h"
#include "bench/DatasetQuery.h"
#include "customers/CustomerStore.h"
#include "messaging/SmsStore.h"
#include "rules/ServiceLine.h"
#include "treatments/TreatmentKind.h"
#include "treatments/TreatmentRules.h"
#include "treatments/TreatmentStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <functional>

namespace manydesks {

namespace {

// The record key a dataset reads back from an INSERT ... RETURNING (see ui::Dataset).
const QString kRecordKey = QStringLiteral(
    "CAST(LEFT(UUID_TO_CHAR(RDB$DB_KEY || X'0000000000000000'), 18) AS VARCHAR(18) CHARACTER SET ASCII)");

// Taken from nanoseconds, so that a statement shorter than a millisecond still shows: 1,500,000 ns
// gives 1.5.
double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// ms must not be negative: the cast to an unsigned type would make it a huge pause.
void sleepMs(int ms) {
    QThread::msleep(ulong(ms));
}

// Firebird takes a quoted name with its exact case, so the columns must be spelled as the table
// has them. ID and START give "ID", "START".
QString quotedList(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << QLatin1Char('"') + c + QLatin1Char('"');
    return out.join(QStringLiteral(", "));
}

// Holds one connection and runs its statements one after another on the calling thread. prepare
// must succeed before run, since the search texts and captions come from the names it reads.
class RawReception {
public:
    // The seed depends on the desk number alone (desk 3: 3 * 7919 = 23757), so a desk's generator
    // gives the same sequence in every run, while different desks get different seeds.
    RawReception(const Plan& plan, QSqlDatabase db)
        : m_plan(plan), m_db(std::move(db)), m_random(quint32(plan.desk) * 7919u),
          m_customers(customersOf(plan)) {}

    bool prepare(QString* error);
    void run();

private:
    // Runs one statement and copies its rows; false with *error on failure.
    bool exec(const QString& sql, const QVariantList& params, QList<QVariantList>* rows = nullptr);
    // One transaction: committed when body returns true; run again after a number collision.
    bool unit(const std::function<bool()>& body);
    // Gives the next free number of a scope, or 0 with *ok false. Called inside a unit's body, so
    // that its reads have a transaction and a failure ends the unit.
    qint64 claim(const QString& scope, const QString& maxSql, bool* ok);
    void reportOp(Op op, const QElapsedTimer& t, bool ok) const;

    void search(const Cycle& c);
    void openCard(const Cycle& c);
    void treatment(const Cycle& c);
    void book(const Cycle& c);
    void bulkList();

    Plan m_plan;
    QSqlDatabase m_db;
    QRandomGenerator m_random;
    QList<qint64> m_customers;
    // Filled by prepare for each customer: the surname is the source of the typed search text, the
    // full name the caption of a booking.
    QHash<qint64, QString> m_surnames;
    QHash<qint64, QString> m_names;
    QStringList m_practitioners;
    // Text of the last failure. Each attempt of unit clears it first, so after a failed unit it
    // belongs to that unit's last attempt.
    QString m_error;
    // Shared by treatments and bookings, so the number in a token does not repeat within a run. It
    // advances for failed units too.
    int m_unit = 0;
    // Started by run; reportOp gives each operation's end in seconds from that moment.
    QElapsedTimer m_clock;
};

// Values are bound by position, so params must follow the order of the placeholders. Rows are
// appended to what the list already holds; a caller that wants only the new ones clears it first.
bool RawReception::exec(const QString& sql, const QVariantList& params, QList<QVariantList>* rows) {
    QSqlQuery q(m_db);
    // The rows are copied out in one pass, so Qt need not keep them for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_error = q.lastError().databaseText();
        return false;
    }
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        m_error = q.lastError().databaseText();
        return false;
    }
    if (q.isSelect()) {
        // An INSERT ... RETURNING or a block gives one row, and Qt's driver would give it again on
        // every next().
        const bool single =
            sql.contains(QLatin1String(" RETURNING ")) || sql.startsWith(QLatin1String("EXECUTE BLOCK"));
        const int n = q.record().count();
        // Rows are fetched even when the caller wants none of them, so the time of the fetch is
        // counted and its errors are seen.
        while (q.next()) {
            QVariantList r;
            r.reserve(n);
            for (int i = 0; i < n; ++i)
                r.append(q.value(i));
            if (rows)
                rows->append(std::move(r));
            if (single)
                break;
        }
        // next() returns false both at the end and on a failed fetch; without this test a list
        // broken off half way would pass as complete.
        if (q.lastError().isValid()) {
            m_error = q.lastError().databaseText();
            return false;
        }
    }
    return true;
}

// The body may run up to 200 times, so it must bear repeating, and what it changes outside the
// database stays changed after a rollback. Only a failure whose text holds LAV_NUMARA_KAPSAM is
// tried again; any other returns false at once.
bool RawReception::unit(const std::function<bool()>& body) {
    for (int attempt = 1;; ++attempt) {
        m_error.clear();
        if (!m_db.transaction()) {
            m_error = m_db.lastError().databaseText();
            return false;
        }
        if (body()) {
            if (m_db.commit())
                return true;
            m_error = m_db.lastError().databaseText();
        }
        // Reached after a failed body and after a failed commit. m_error was set before, so the
        // reason outlives the rollback.
        m_db.rollback();
        if (attempt < 200 && m_error.contains(QLatin1String("LAV_NUMARA_KAPSAM"))) {
            // A random wait keeps colliding clients from meeting again in step. Its upper bound
            // grows with the attempts: below 2.1 ms after the first, below 21.9 ms after the
            // 199th.
            QThread::usleep(QRandomGenerator::global()->bounded(200, 2000 + 100 * attempt));
            continue;
        }
        return false;
    }
}

// The statements of NextNumber: the highest of the table and of the scope's claims, one more claimed.
qint64 RawReception::claim(const QString& scope, const QString& maxSql, bool* ok) {
    QList<QVariantList> inTable, claimed;
    *ok = exec(maxSql, {}, &inTable) &&
          exec(QStringLiteral("SELECT FIRST 1 NUMARA FROM LAV_NUMARA WHERE KAPSAM = ? ORDER BY KAPSAM DESC, "
                              "NUMARA DESC"),
               {scope}, &claimed);
    if (!*ok)
        return 0;
    // With 41 as the table's highest number and 45 as the highest claim, next is 46. An empty
    // table gives NULL and a scope without claims gives no row; both count as 0, so the first
    // number is 1.
    const qint64 next =
        std::max(qint64(inTable.value(0).value(0).toDouble()), qint64(claimed.value(0).value(0).toDouble())) +
        1;
    // The claim committed at once on its own, past any claim it meets (see db::NextNumber).
    QList<QVariantList> got;
    *ok = exec(
        QStringLiteral("EXECUTE BLOCK (K VARCHAR(200) = ?, N BIGINT = ?) RETURNS (NUMARA BIGINT) AS BEGIN "
                       "NUMARA = N; WHILE (1 = 1) DO BEGIN BEGIN IN AUTONOMOUS TRANSACTION DO "
                       "INSERT INTO LAV_NUMARA (KAPSAM, NUMARA) VALUES (:K, :NUMARA); LEAVE; "
                       "WHEN GDSCODE no_dup, GDSCODE unique_key_violation DO NUMARA = NUMARA + 1; END END "
                       "SUSPEND; END"),
        {scope, next}, &got);
    // The block's answer counts, not next: if others claimed 46 and 47 meanwhile, it returns 48.
    // The claim stays committed even when the surrounding unit rolls back, which leaves a gap in
    // the numbers.
    return *ok ? got.value(0).value(0).toLongLong() : 0;
}

// The timer comes by reference and is read in here. The caller's unit call is an argument, so it
// has finished by then and its whole length is counted, waits and retries included.
void RawReception::reportOp(Op op, const QElapsedTimer& t, bool ok) const {
    Status s = Status::Ok;
    if (!ok) {
        s = Status::Error;
        // A conflict is looked for before a lost connection, so a message that holds both words
        // counts as Changed. A text that fits neither remains an Error.
        if (m_error.contains(QLatin1String("update conflicts")))
            s = Status::Changed;
        else if (m_error.contains(QLatin1String("connection"), Qt::CaseInsensitive) ||
                 m_error.contains(QLatin1String("network"), Qt::CaseInsensitive))
            s = Status::Lost;
    }
    // The message is filled in last: a percent sign with a digit in it would otherwise be taken
    // for a place marker by a later arg().
    report(QStringLiteral("R\t%1\t%2\t%3\t%4\t%5")
               .arg(QLatin1String(opName(op)))
               .arg(msSince(t), 0, 'f', 2)
               .arg(QLatin1String(statusName(s)))
               .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1)
               .arg(ok ? QString() : oneLine(m_error)));
}

// Reads ahead of the timed run, so these statements appear in no operation. A customer without a
// row stops the client; the message then has nothing after the colon, since no statement failed.
bool RawReception::prepare(QString* error) {
    for (const qint64 c : std::as_const(m_customers)) {
        QList<QVariantList> rows;
        if (!unit([&] {
                return exec(QStringLiteral("SELECT ADI, SOYADI FROM KART WHERE SIRA = ?"), {c}, &rows);
            }) ||
            rows.isEmpty()) {
            *error = QStringLiteral("customer %1: %2").arg(c).arg(m_error);
            return false;
        }
        m_names.insert(c, rows.first().value(0).toString() + QLatin1Char(' ') +
                              rows.first().value(1).toString());
        m_surnames.insert(c, rows.first().value(1).toString());
    }
    // An empty list of practitioners is no failure; book then leaves the resource empty.
    QList<QVariantList> rows;
    if (!unit([&] {
            return exec(QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE HESAPNO = 'True' ORDER BY SIRA"), {},
                        &rows);
        })) {
        *error = m_error;
        return false;
    }
    for (const QVariantList& r : std::as_const(rows))
        m_practitioners << r.value(0).toString();
    return true;
}

// The time is checked only between cycles, so a cycle begun just before the end is still finished
// and a run can last longer than its seconds.
void RawReception::run() {
    m_clock.start();
    const qint64 end = qint64(m_plan.seconds) * 1000;
    while (m_clock.elapsed() < end) {
        const Cycle c = drawCycle(m_random, m_plan, m_customers);
        // Each step has a fixed place in pausesMs (search 0, card 1, treatment 2, booking 3, bulk
        // list 4), so a skipped step does not shift the pauses of the others. The list must hold
        // all five.
        sleepMs(c.pausesMs.at(0));
        search(c);
        if (c.openCard) {
            sleepMs(c.pausesMs.at(1));
            openCard(c);
        }
        sleepMs(c.pausesMs.at(2));
        treatment(c);
        if (c.book) {
            sleepMs(c.pausesMs.at(3));
            book(c);
        }
        if (c.bulkList) {
            sleepMs(c.pausesMs.at(4));
            bulkList();
        }
    }
}

// Opens the list, asks for one page after each letter and counts once at the end. Three typed
// letters make one LookupOpen, three SearchPage and one SearchCount.
void RawReception::search(const Cycle& c) {
    const ui::DatasetSpec list = customers::lookupListSpec();
    QElapsedTimer t;
    t.start();
    QList<QVariantList> rows;
    reportOp(Op::LookupOpen, t,
             unit([&] { return exec(datasetSelect(list, list.pageSize, {}), {}, &rows); }));
    const QString typed = searchTextFor(m_surnames.value(c.customer));
    QString text;
    for (const QChar letter : typed) {
        // The pause comes before the timer is restarted, so typing time is not part of the page's
        // time.
        sleepMs(m_plan.keyMs);
        text += letter;
        const customers::Condition condition = customers::customerSearch(text);
        t.restart();
        rows.clear();
        reportOp(Op::SearchPage, t, unit([&] {
                     return exec(datasetSelect(list, list.pageSize, condition.where), condition.params,
                                 &rows);
                 }));
    }
    const customers::Condition condition = customers::customerSearch(text);
    t.restart();
    rows.clear();
    reportOp(Op::SearchCount, t, unit([&] {
                 return exec(QStringLiteral("SELECT COUNT(*) FROM \"KART\" WHERE ") + condition.where,
                             condition.params, &rows);
             }));
}

void RawReception::openCard(const Cycle& c) {
    const ui::DatasetSpec list = customers::cardListSpec();
    const ui::DatasetSpec history = customers::treatmentHistorySpec(
        {"SIRA", "ISLEMTAR", "ISLEMTIPI", "HIZMETTUR", "PERSONEL", "TUTAR", "BORCTUTAR", "KALANTUTAR"});
    const ui::DatasetSpec movements =
        customers::productMovementsSpec({"SIRA", "TARIHI", "URUNAD", "MIKTAR", "FIYATI", "TUTAR"});
    const customers::Condition ofHistory = customers::treatmentHistoryOf(c.customer);
    const customers::Condition ofMovements = customers::productMovementsOf(c.customer);
    QElapsedTimer t;
    t.start();
    QList<QVariantList> rows;
    // Four reads in one transaction are reported as one time; the first that fails skips the rest.
    // The rows only pile up in the list, as nothing looks at them.
    reportOp(Op::OpenCard, t, unit([&] {
                 return exec(datasetSelect(list, list.pageSize, {}), {}, &rows) &&
                        exec(QStringLiteral("SELECT * FROM KART WHERE SIRA = ?"), {c.customer}, &rows) &&
                        exec(datasetSelect(history, 0, ofHistory.where), ofHistory.params, &rows) &&
                        exec(datasetSelect(movements, 0, ofMovements.where), ofMovements.params, &rows);
             }));
}

void RawReception::treatment(const Cycle& c) {
    const treatments::TreatmentKind& kind = treatments::laserKind();
    const QVariant customer = c.customer;
    const ui::DatasetSpec header = treatments::headerSpec(kind, customer);
    const ui::DatasetSpec lines = treatments::lineSpec(kind, customer);
    const ui::DatasetSpec products = treatments::productSpec(customer);
    QList<QVariantList> rows;
    // Used twice: within the transaction that opens the screen, and after a save in a transaction
    // of its own.
    auto readLines = [&] {
        return exec(datasetSelect(lines, 0, lines.where), lines.whereParams, &rows) &&
               exec(treatments::lineTotalsSql(), {customer, kind.serviceKind}, &rows);
    };
    QElapsedTimer t;
    t.start();
    reportOp(Op::OpenTreatment, t, unit([&] {
                 return exec(QStringLiteral("SELECT AD FROM DOKTORTANIM WHERE AD IS NOT NULL ORDER BY AD"),
                             {}, &rows) &&
                        exec(datasetSelect(header, 0, header.where), header.whereParams, &rows) &&
                        readLines() &&
                        exec(datasetSelect(products, 0, products.where), products.whereParams, &rows) &&
                        exec(QStringLiteral("SELECT SUM(TUTAR) FROM STOKHAREKETLERI WHERE ") + products.where,
                             products.whereParams, &rows);
             }));

    // Made outside the unit, so every retry stores the same token and one save is known by one
    // token.
    const QString token = unitToken(m_plan, ++m_unit);
    const QDate today = QDate::currentDate();
    qint64 number = 0;
    t.restart();
    bool ok = unit([&] {
        bool claimed = false;
        // Claimed inside the body, so a retry after a collision asks for a number afresh.
        number = claim(QStringLiteral("BORC.SIRA"), QStringLiteral("SELECT MAX(\"SIRA\") FROM \"BORC\""),
                       &claimed);
        if (!claimed)
            return false;
        // The row is locked before it is changed and stays locked until the unit ends, so clients
        // saving for the same customer meet here. Only the lock matters; the record version read
        // is not compared.
        if (c.editHeader) {
            QList<QVariantList> locked;
            if (!exec(QStringLiteral(
                          "SELECT RDB$RECORD_VERSION, \"SIRA\" FROM \"KART\" WHERE \"SIRA\" = ? WITH LOCK"),
                      {customer}, &locked) ||
                !exec(QStringLiteral("UPDATE \"KART\" SET \"LAZEROZGECMIS\" = ? WHERE \"SIRA\" = ?"),
                      {token, customer}))
                return false;
        }
        // Thirteen columns, placeholders and values in the same order. The month number and the
        // month's name both come from the one date taken before the unit, so they agree even if
        // midnight passes during a retry.
        return exec(QStringLiteral(
                        "INSERT INTO \"BORC\" (\"SIRA\", \"KARTID\", \"ISLEMTIPI\", \"ISLEMTAR\", "
                        "\"FIYATI\", \"TUTAR\", \"BORCTUTAR\", \"KALANTUTAR\", \"PARABIRIMI\", "
                        "\"ACIKLAMA\", \"MAY\", \"OZELKOD\", \"KULLANICI\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?) RETURNING ") +
                        kRecordKey,
                    {number, customer, kind.serviceKind, today, 150.0, 150.0, 150.0, 0.0,
                     QStringLiteral("TL"), token, today.month(), rules::monthName(today.month()),
                     QStringLiteral("Masa %1").arg(m_plan.desk)});
    });
    // After a save the screen reads its lines and their totals again.
    if (ok)
        ok = unit(readLines);
    // The time covers the save and the reading again. The second unit runs only after the first
    // succeeded, so m_error belongs to the one that failed.
    reportOp(Op::SaveLine, t, ok);
}

void RawReception::book(const Cycle& c) {
    appointments::Appointment e;
    const QDate day = QDate::currentDate().addDays(c.bookDay);
    // bookHour 14 with bookHalf 1 gives 14:30, and the finish is 15:00. bookHalf must be 0 or 1,
    // since 60 minutes make no valid QTime.
    e.start = QDateTime(day, QTime(c.bookHour, 30 * c.bookHalf));
    e.finish = e.start.addSecs(30 * 60);
    e.caption = m_names.value(c.customer);
    // The remainder keeps the index within the list: practitioner 7 of 3 gives index 1. The empty
    // list is handled first, as it would mean a division by zero.
    e.resource = m_practitioners.isEmpty() ? QString()
                                           : m_practitioners.at(c.practitioner % int(m_practitioners.size()));
    e.message = unitToken(m_plan, ++m_unit);
    appointments::setActualRange(e);
    QElapsedTimer t;
    t.start();
    reportOp(Op::Book, t, unit([&] {
                 bool claimed = false;
                 // The id must be set before toColumns turns the appointment into values.
                 e.id = claim(QStringLiteral("RANDEVU.ID"),
                              QStringLiteral("SELECT MAX(\"ID\") FROM \"RANDEVU\""), &claimed);
                 if (!claimed)
                     return false;
                 const QStringList columns = appointments::storageColumns();
                 const QVariantMap values = appointments::toColumns(e);
                 QVariantList params;
                 QStringList marks;
                 // Values and marks grow in the order of columns, which quotedList keeps too, so
                 // each value lands in its own column.
                 for (const QString& column : columns) {
                     params << values.value(column);
                     marks << QStringLiteral("?");
                 }
                 return exec(QStringLiteral("INSERT INTO RANDEVU (%1) VALUES (%2)")
                                 .arg(quotedList(columns), marks.join(QStringLiteral(", "))),
                             params);
             }));
}

void RawReception::bulkList() {
    // Desk 3 works as "raw3", so clients of different numbers delete and read only their own rows
    // in TEMPSMS.
    const QString workstation = QStringLiteral("raw%1").arg(m_plan.desk);
    const messaging::ConsentFilter consent{.unknownIncluded = true};
    const messaging::ListStatement s = messaging::bulkListStatement(workstation, &consent);
    QElapsedTimer t;
    t.start();
    QList<QVariantList> rows;
    // Deleting the old list and inserting the new one share a transaction, so a failed insert
    // leaves the old list in place. The first page is read in a second transaction, and the time
    // covers both.
    bool ok = unit([&] {
        return exec(QStringLiteral("DELETE FROM TEMPSMS WHERE LAV_MASA = ?"), {workstation}) &&
               exec(s.sql(), s.params());
    });
    if (ok)
        ok = unit([&] {
            return exec(
                QStringLiteral("SELECT FIRST 100 SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU, ACIKLAMA FROM "
                               "TEMPSMS WHERE LAV_MASA = ? AND SIRA > 0 ORDER BY LAV_MASA, SIRA"),
                {workstation}, &rows);
        });
    reportOp(Op::BulkList, t, ok);
}

} // namespace

// Returns 1 after an E line when the database cannot be opened or prepare fails, otherwise 0.
// Operations that fail during the run do not change the status; they show in their R lines.
int runRawDesk(const Plan& plan, const QString& databasePath) {
    const QString name = QStringLiteral("raw");
    // The block ends the life of db and of the copy inside reception before removeDatabase, which
    // needs the connection to be no longer in use.
    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(databasePath);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("masterkey"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            report(QStringLiteral("E\tcannot open %1: %2").arg(databasePath, oneLine(db.lastError().text())));
            return 1;
        }
        RawReception reception(plan, db);
        QString error;
        if (!reception.prepare(&error)) {
            report(QStringLiteral("E\t%1").arg(oneLine(error)));
            status = 1;
        } else {
            reception.run();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

} // namespace manydesks
