#include "messaging/SmsStore.h"

#include "appointments/AppointmentStore.h"
#include "consent/ConsentStore.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace messaging {

namespace {
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
constexpr int kNumberLength = 30; // TEMPSMS.CEPTEL
} // namespace

db::Outcome readFirstAccount(QSqlDatabase db, std::optional<SmsAccount>& account) {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        db,
        QStringLiteral("SELECT FIRST 1 SIRA, KULLANICI, SIFRE, CLIENT, ORGIN FROM SMSCONNECT ORDER BY SIRA"),
        {}, rows);
    if (!o)
        return o;
    account.reset();
    if (!rows.isEmpty()) {
        const db::Row& r = rows.first();
        account = SmsAccount{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(),
                             r.value(3).toString(), r.value(4).toString()};
    }
    return o;
}

db::Outcome provisionalAccountNumber(QSqlDatabase db, qint64& number) {
    QList<db::Row> rows;
    db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT COALESCE(MAX(SIRA), 0) + 1 FROM SMSCONNECT"), {}, rows);
    if (o)
        number = rows.isEmpty() ? 1 : rows.first().value(0).toLongLong();
    return o;
}

QString accountPasswordQuestion() {
    return QStringLiteral("Sms hesabının parolası başka bir bilgisayarda kaydedildi; bu bilgisayarda yok.\r"
                          "Parolayı bu bilgisayar için bir kez giriniz:");
}

db::Outcome accountPassword(QSqlDatabase db, SecretStore& secrets, SmsAccount& account,
                            const deskSecrets::Ask& ask, bool* calledOff) {
    *calledOff = false;
    const QString scope = deskSecrets::smsScope(account.number);
    const QString legacy = account.password; // SIFRE as read with the account
    account.password.clear();
    QString value;
    deskSecrets::Copy copy = deskSecrets::Copy::None;
    db::Outcome o = deskSecrets::read(db, secrets, scope, &value, &copy);
    if (!o)
        return o;
    switch (copy) {
    case deskSecrets::Copy::Here:
        account.password = value;
        return o;
    case deskSecrets::Copy::None:
        // Written before passwords were sealed: sealed now for every workstation, the clear one gone.
        if (!legacy.isEmpty())
            o = db::runUnit(db, [&](db::Work& w) { saveAccountPassword(w, secrets, account.number, {}); });
        if (o)
            account.password = legacy;
        return o;
    case deskSecrets::Copy::Elsewhere:
        break;
    }
    std::optional<QString> typed;
    o = deskSecrets::obtain(db, secrets, scope, accountPasswordQuestion(), ask, &typed);
    if (o && typed)
        account.password = *typed;
    else if (o)
        *calledOff = true;
    return o;
}

void saveAccountPassword(db::Work& work, SecretStore& secrets, qint64 account, const QString& typed) {
    const QString scope = deskSecrets::smsScope(account);
    if (!typed.isEmpty()) {
        deskSecrets::writeForAll(work, secrets, scope, typed);
    } else {
        const QString legacy =
            work.scalar(QStringLiteral("SELECT FIRST 1 SIFRE FROM SMSCONNECT WHERE SIRA = ?"), {account})
                .toString();
        if (legacy.isEmpty())
            return;
        // Copies made since may hold a newer password: the old one never replaces them.
        if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = ?"), {scope}).toInt() ==
            0)
            deskSecrets::writeForAll(work, secrets, scope, legacy);
    }
    work.exec(QStringLiteral("UPDATE SMSCONNECT SET SIFRE = NULL WHERE SIRA = ?"), {account});
}

db::Outcome hasClearPassword(QSqlDatabase db, qint64 account, bool& clear) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT FIRST 1 SIFRE FROM SMSCONNECT WHERE SIRA = ?"), {account}, rows);
    clear = o && !rows.isEmpty() && !rows.first().value(0).toString().isEmpty();
    return o;
}

void removeAccountPassword(db::Work& work, qint64 account) {
    deskSecrets::remove(work, deskSecrets::smsScope(account));
}

namespace {

// The consent condition of a list over KART k and the counts of its customers by state; an empty
// condition without a filter.
db::Outcome consentPart(QSqlDatabase db, const ConsentFilter* consent, consent::Channel channel,
                        const QString& customers, const db::Params& params, consent::SqlCondition& out) {
    out = {};
    if (!consent)
        return {};
    out = consent::workListCondition(channel, consent->unknownIncluded, QStringLiteral("k.SIRA"));
    out.sql = QStringLiteral(" AND ") + out.sql;
    if (!consent->counts)
        return {};
    return consent::countWorkList(db, channel, consent->unknownIncluded, customers, params, *consent->counts);
}

// Builds a workstation's list in one unit of its work table: the earlier rows of the workstation
// deleted, the new ones inserted by the statement. stillWanted is asked between the steps and
// before the commit; a cancel ends the unit, which rolls the whole build back.
//
// The consent counts look again only at the customers with a consent row of the channel: every
// customer the list took is counted as included, and of the ones it left out only a customer with
// a consent row can have refused, so the others are the unknown ones. That needs the number of
// customers who may enter (one count over the cards) only when unknown states are left out.
db::Outcome buildList(const ui::WorkTable& list, const ListStatement& s, const ConsentFilter* consent,
                      const StillWanted& stillWanted, int* count) {
    consent::WorkListCounts counts;
    int n = 0;
    db::Outcome o = list.rebuild(
        [&](db::Work& w, const ui::WorkTable::GoOn& goOn) {
            n = w.write(s.sql(), s.params());
            goOn();
            if (consent && consent->counts) {
                counts = {};
                // With unknown states taken in, only a customer with a consent row can be left out,
                // so the customers who may enter need no count of their own.
                const bool unknownIn = consent->unknownIncluded;
                const int candidates =
                    unknownIn ? 0
                              : w.scalar(QStringLiteral("SELECT COUNT(*) ") + s.customers, s.customerParams)
                                    .toInt();
                if (unknownIn || candidates > n) {
                    // Driven from the consent rows and joined to the card by its key, so the count
                    // costs what the consent rows cost, not another pass over every customer.
                    const QString kart = QStringLiteral("FROM KART k");
                    Q_ASSERT(s.customers.startsWith(kart));
                    consent::WorkListCounts withRows;
                    const db::Outcome r = consent::countWorkList(
                        w.database(), consent::Channel::Sms, consent->unknownIncluded,
                        QStringLiteral("FROM (SELECT DISTINCT x.KARTID FROM LAV_IZIN x WHERE x.KANAL = ?) c "
                                       "JOIN KART k ON k.SIRA = c.KARTID") +
                            s.customers.mid(kart.size()),
                        db::Params{consent::channelText(consent::Channel::Sms)} + s.customerParams, withRows);
                    if (!r)
                        throw db::DbFailure(r.error, r.serverError, r.fault);
                    counts.refused = withRows.refused;
                    counts.unknown = unknownIn ? withRows.unknown : candidates - n - withRows.refused;
                }
                counts.included = n;
            }
            return n;
        },
        stillWanted, count);
    if (o && consent && consent->counts)
        *consent->counts = counts;
    return o;
}

void addConsent(ListStatement& s, const ConsentFilter* consent) {
    if (!consent)
        return;
    const consent::SqlCondition c =
        consent::workListCondition(consent::Channel::Sms, consent->unknownIncluded, QStringLiteral("k.SIRA"));
    s.consent = QStringLiteral(" AND ") + c.sql;
    s.consentParams = c.params;
}

} // namespace

ui::WorkTable smsWorkList(QSqlDatabase db, const QString& workstation) {
    return ui::WorkTable(std::move(db), {.table = QStringLiteral("TEMPSMS")}, workstation);
}

ui::WorkTable occasionWorkList(QSqlDatabase db, const QString& workstation) {
    return ui::WorkTable(std::move(db),
                         {.table = QStringLiteral("TEMPKART"), .order = QStringLiteral("LAV_SIRA")},
                         workstation);
}

WorkListStore::WorkListStore(QSqlDatabase db, QString workstation)
    : m_db(db), m_workstation(std::move(workstation)), m_table(smsWorkList(db, m_workstation)) {}

db::Outcome WorkListStore::clear() {
    return m_table.clear();
}

db::Outcome WorkListStore::rebuildFromCustomers(int* count) {
    return rebuildFromCustomers(nullptr, {}, count);
}

db::Outcome WorkListStore::rebuildFromCustomers(const ConsentFilter& consent, int* count) {
    return rebuildFromCustomers(&consent, {}, count);
}

db::Outcome WorkListStore::rebuildFromCustomers(const ConsentFilter& consent, const StillWanted& stillWanted,
                                                int* count) {
    return rebuildFromCustomers(&consent, stillWanted, count);
}

ListStatement bulkListStatement(const QString& workstation, const ConsentFilter* consent) {
    ListStatement s{
        .table = QStringLiteral("TEMPSMS"),
        // DEGER1 keeps the card's number, so that each message in the outbox names its customer.
        .insert = QStringLiteral(
            "INSERT INTO TEMPSMS (SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU, DEGER1, LAV_MASA) "
            "SELECT ROW_NUMBER() OVER (ORDER BY k.CARIKODU), 'True', CAST(k.CARIKODU AS "
            "VARCHAR(30)), k.ADI, k.SOYADI, k.EVCEP, k.GRUBU, CAST(CAST(k.SIRA AS BIGINT) AS "
            "VARCHAR(30)), CAST(? AS VARCHAR(60)) "),
        .insertParams = {workstation},
        .customers = QStringLiteral("FROM KART k WHERE k.ADI <> '' AND k.SOYADI <> ''"),
    };
    addConsent(s, consent);
    return s;
}

db::Outcome WorkListStore::rebuildFromCustomers(const ConsentFilter* consent, const StillWanted& stillWanted,
                                                int* count) {
    return buildList(m_table, bulkListStatement(m_workstation, consent), consent, stillWanted, count);
}

db::Outcome WorkListStore::rebuildReminders(const QDate& date, const QString& institutionTitle, int* count,
                                            int* tooLong) {
    int n = 0, longNumbers = 0;
    db::Outcome o = m_table.rebuild([&](db::Work& w, const ui::WorkTable::GoOn&) {
        n = longNumbers = 0;
        // The day's appointments as the calendar shows them: each occurrence of a series on its own
        // day, a moved one on the day it was moved to, a deleted one not at all.
        const QList<appointments::Appointment> day = appointments::readOccurrences(w, date, date);
        for (const appointments::Appointment& a : day) {
            if (a.labelColor.isEmpty())
                continue;
            const QString caption = a.caption;
            const QString number = trimBlanks(a.location);
            if (number.size() > kNumberLength) {
                ++longNumbers;
                continue;
            }
            ++n;
            // Name and note are copies for the list only; the text is what goes out. DEGER1 and DEGER2
            // keep the appointment and its day, so that a reminder sent is recorded as such.
            w.exec(
                QStringLiteral("INSERT INTO TEMPSMS (SIRA, SMS, AD, CEPTEL, GRUBU, ACIKLAMA, DEGER1, DEGER2, "
                               "LAV_MASA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {n, kTrue, caption.left(30), number, a.message.left(30),
                 reminderText(caption, a.start.date(), institutionTitle).left(300), QString::number(a.id),
                 date.toString(Qt::ISODate), m_workstation});
        }
        return n;
    });
    if (o) {
        if (count)
            *count = n;
        if (tooLong)
            *tooLong = longNumbers;
    }
    return o;
}

db::Outcome WorkListStore::addNumber(const QString& number, qint64* sira) {
    qint64 next = 0;
    db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        next = w.scalar(QStringLiteral("SELECT COALESCE(MAX(SIRA), 0) + 1 FROM TEMPSMS WHERE LAV_MASA = ?"),
                        {m_workstation})
                   .toLongLong();
        w.exec(QStringLiteral("INSERT INTO TEMPSMS (SIRA, SMS, CEPTEL, LAV_MASA) VALUES (?, ?, ?, ?)"),
               {next, kTrue, number, m_workstation});
    });
    if (o && sira)
        *sira = next;
    return o;
}

db::Outcome WorkListStore::setTicked(const QList<qint64>& siras, bool ticked) {
    // The rows after a pass are mostly long runs of consecutive numbers (every row that went
    // through): one statement per run, not per row, since this runs on the window's thread.
    QList<qint64> sorted = siras;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return db::runUnit(m_db, [&](db::Work& w) {
        for (qsizetype i = 0; i < sorted.size();) {
            qsizetype j = i;
            while (j + 1 < sorted.size() && sorted.at(j + 1) == sorted.at(j) + 1)
                ++j;
            w.exec(QStringLiteral("UPDATE TEMPSMS SET SMS = ? WHERE LAV_MASA = ? AND SIRA BETWEEN ? AND ?"),
                   {ticked ? kTrue : kFalse, m_workstation, sorted.at(i), sorted.at(j)});
            i = j + 1;
        }
    });
}

db::Outcome WorkListStore::count(int& out, qint64* last) {
    return m_table.count(out, last);
}

db::Outcome WorkListStore::page(qint64 afterSira, int limit, QList<WorkRow>& out,
                                std::optional<qint64> upTo) {
    QList<db::Row> rows;
    db::Outcome o = m_table.page({QStringLiteral("SIRA"), QStringLiteral("SMS"), QStringLiteral("UYENO"),
                                  QStringLiteral("AD"), QStringLiteral("SOYAD"), QStringLiteral("CEPTEL"),
                                  QStringLiteral("GRUBU"), QStringLiteral("ACIKLAMA")},
                                 afterSira, limit, rows, upTo);
    if (!o)
        return o;
    out.clear();
    out.reserve(rows.size());
    for (const db::Row& r : rows)
        out.append({r.value(0).toLongLong(), r.value(1).toString() == kTrue, r.value(2).toString(),
                    r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                    r.value(6).toString(), r.value(7).toString()});
    return o;
}

db::Outcome WorkListStore::ticked(QList<SmsRecipient>& out) {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        m_db,
        QStringLiteral(
            "SELECT SIRA, CEPTEL, ACIKLAMA, AD, SOYAD, DEGER1, DEGER2 FROM TEMPSMS WHERE LAV_MASA = ? "
            "AND SMS = 'True' ORDER BY SIRA"),
        {m_workstation}, rows);
    if (!o)
        return o;
    out.clear();
    for (const db::Row& r : rows) {
        // A reminder row keeps its appointment and day, a customer's row the card's number.
        const QDate day = QDate::fromString(r.value(6).toString(), Qt::ISODate);
        const qint64 key = r.value(5).toString().toLongLong();
        out.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(),
                    QStringList{r.value(3).toString().trimmed(), r.value(4).toString().trimmed()}
                        .join(QLatin1Char(' '))
                        .trimmed(),
                    day.isValid() ? SmsOrigin{0, key, day} : SmsOrigin{key, 0, {}}});
    }
    return o;
}

db::Outcome clearOccasionList(QSqlDatabase db, const QString& workstation) {
    return occasionWorkList(db, workstation).clear();
}

namespace {
QString occasionDaysSql(const QString& dateColumn) {
    // The date of the occasion in a year: DATEADD moves 29 February to 28 February in a year that
    // has no 29th, as daysToNextOccasion does. p.T is today, p.Y its year.
    const QString inYear =
        QStringLiteral("DATEADD(%2 - EXTRACT(YEAR FROM k.%1) YEAR TO k.%1)").arg(dateColumn);
    return QStringLiteral("CASE WHEN k.%1 IS NULL THEN NULL WHEN %2 >= p.T THEN CAST(DATEDIFF(DAY, p.T, %2) "
                          "AS INTEGER) ELSE CAST(DATEDIFF(DAY, p.T, %3) AS INTEGER) END")
        .arg(dateColumn, inYear.arg(QStringLiteral("p.Y")), inYear.arg(QStringLiteral("(p.Y + 1)")));
}

} // namespace

ListStatement occasionListStatement(const QString& workstation, const OccasionKind& kind, const QDate& today,
                                    const ConsentFilter* consent) {
    // Both lists number their rows in birth-date order, latest first. LAV_SIRA is the row's place
    // in the shown order, nearest occasion first, customers without a date last, and among equal
    // days in SIRA order. The e-mail column of the list is shorter than the card's: the list shows
    // its beginning.
    const QString days = occasionDaysSql(kind.dateColumn);
    ListStatement s{
        .table = QStringLiteral("TEMPKART"),
        .insert =
            QStringLiteral(
                "INSERT INTO TEMPKART (SIRA, GUN, KARTID, CARIKODU, AD, SOYAD, CEPTEL, EMAIL, RESIM, TARIH, "
                "LAV_MASA, LAV_SIRA) SELECT ROW_NUMBER() OVER (ORDER BY k.DOGUMTARIHI DESC, k.SIRA), %1, "
                "k.SIRA, CAST(k.CARIKODU AS VARCHAR(30)), k.ADI, k.SOYADI, k.EVCEP, SUBSTRING(k.E_MAIL "
                "FROM 1 FOR 30), k.RESIM, k.%2, CAST(? AS VARCHAR(60)), ROW_NUMBER() OVER (ORDER BY %1 "
                "NULLS LAST, k.DOGUMTARIHI DESC, k.SIRA) ")
                .arg(days, kind.dateColumn),
        .insertParams = {workstation},
        .customers =
            QStringLiteral("FROM KART k CROSS JOIN (SELECT CAST(? AS DATE) T, EXTRACT(YEAR FROM CAST(? "
                           "AS DATE)) Y FROM RDB$DATABASE) p WHERE 1 = 1"),
        .customerParams = {today, today},
    };
    addConsent(s, consent);
    return s;
}

db::Outcome rebuildOccasionList(QSqlDatabase db, const QString& workstation, const OccasionKind& kind,
                                const QDate& today, const std::function<bool(int, int)>& progress, int* count,
                                const ConsentFilter* consent) {
    int steps = 0;
    const StillWanted stillWanted = [&] { return !progress || progress(steps++, 1); };
    return buildList(occasionWorkList(db, workstation),
                     occasionListStatement(workstation, kind, today, consent), consent, stillWanted, count);
}

db::Outcome customerEmails(QSqlDatabase db, QStringList& out, const ConsentFilter* consent) {
    const QString customers = QStringLiteral("FROM KART k WHERE k.E_MAIL <> ''");
    consent::SqlCondition c;
    if (db::Outcome o = consentPart(db, consent, consent::Channel::Email, customers, {}, c); !o)
        return o;
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT k.E_MAIL %1%2 ORDER BY k.CARIKODU").arg(customers, c.sql), c.params, rows);
    if (!o)
        return o;
    out.clear();
    for (const db::Row& r : rows)
        out << r.value(0).toString();
    return o;
}

} // namespace messaging
