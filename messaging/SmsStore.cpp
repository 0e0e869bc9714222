#include "messaging/SmsStore.h"

#include "consent/ConsentStore.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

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

} // namespace

WorkListStore::WorkListStore(QSqlDatabase db, QString workstation)
    : m_db(db), m_workstation(std::move(workstation)) {}

db::Outcome WorkListStore::clear() {
    return db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM TEMPSMS WHERE LAV_MASA = ?"), {m_workstation});
    });
}

db::Outcome WorkListStore::rebuildFromCustomers(int* count) {
    return rebuildFromCustomers(ConsentFilter{}, count, false);
}

db::Outcome WorkListStore::rebuildFromCustomers(const ConsentFilter& consent, int* count) {
    return rebuildFromCustomers(consent, count, true);
}

db::Outcome WorkListStore::rebuildFromCustomers(const ConsentFilter& filter, int* count, bool filtered) {
    const QString customers = QStringLiteral("FROM KART k WHERE k.ADI <> '' AND k.SOYADI <> ''");
    consent::SqlCondition c;
    if (db::Outcome o =
            consentPart(m_db, filtered ? &filter : nullptr, consent::Channel::Sms, customers, {}, c);
        !o)
        return o;
    int n = 0;
    db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM TEMPSMS WHERE LAV_MASA = ?"), {m_workstation});
        QSqlQuery q = w.exec(
            QStringLiteral("INSERT INTO TEMPSMS (SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU, LAV_MASA) "
                           "SELECT ROW_NUMBER() OVER (ORDER BY k.CARIKODU), 'True', CAST(k.CARIKODU AS "
                           "VARCHAR(30)), k.ADI, k.SOYADI, k.EVCEP, k.GRUBU, CAST(? AS VARCHAR(60)) ") +
                customers + c.sql,
            db::Params{m_workstation} + c.params);
        n = q.numRowsAffected();
    });
    if (o && count)
        *count = n;
    return o;
}

db::Outcome WorkListStore::rebuildReminders(const QDate& date, const QString& institutionTitle, int* count,
                                            int* tooLong) {
    int n = 0, longNumbers = 0;
    db::Outcome o = db::runUnit(m_db, [&](db::Work& w) {
        n = longNumbers = 0;
        w.exec(QStringLiteral("DELETE FROM TEMPSMS WHERE LAV_MASA = ?"), {m_workstation});
        const QList<db::Row> appointments =
            w.rows(QStringLiteral("SELECT CAPTION, LOCATION, MESSAGE, LABELCOLOR, ACTUALSTART FROM RANDEVU "
                                  "WHERE ACTUALSTART = ? ORDER BY \"START\", ID"),
                   {date});
        for (const db::Row& a : appointments) {
            if (a.value(3).toString().isEmpty())
                continue;
            const QString caption = a.value(0).toString();
            const QString number = trimBlanks(a.value(1).toString());
            if (number.size() > kNumberLength) {
                ++longNumbers;
                continue;
            }
            ++n;
            // Name and note are copies for the list only; the text is what goes out.
            w.exec(QStringLiteral("INSERT INTO TEMPSMS (SIRA, SMS, AD, CEPTEL, GRUBU, ACIKLAMA, LAV_MASA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {n, kTrue, caption.left(30), number, a.value(2).toString().left(30),
                    reminderText(caption, a.value(4).toDate(), institutionTitle).left(300), m_workstation});
        }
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
    return db::runUnit(m_db, [&](db::Work& w) {
        for (qint64 s : siras)
            w.exec(QStringLiteral("UPDATE TEMPSMS SET SMS = ? WHERE LAV_MASA = ? AND SIRA = ?"),
                   {ticked ? kTrue : kFalse, m_workstation, s});
    });
}

db::Outcome WorkListStore::count(int& out) {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(m_db, QStringLiteral("SELECT COUNT(*) FROM TEMPSMS WHERE LAV_MASA = ?"),
                                 {m_workstation}, rows);
    if (o)
        out = rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    return o;
}

db::Outcome WorkListStore::page(qint64 afterSira, int limit, QList<WorkRow>& out) {
    QList<db::Row> rows;
    db::Outcome o = db::readRows(
        m_db,
        QStringLiteral("SELECT FIRST %1 SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU, ACIKLAMA FROM TEMPSMS "
                       "WHERE LAV_MASA = ? AND SIRA > ? ORDER BY SIRA")
            .arg(qMax(1, limit)),
        {m_workstation, afterSira}, rows);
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
    db::Outcome o =
        db::readRows(m_db,
                     QStringLiteral("SELECT SIRA, CEPTEL, ACIKLAMA FROM TEMPSMS WHERE LAV_MASA = ? "
                                    "AND SMS = 'True' ORDER BY SIRA"),
                     {m_workstation}, rows);
    if (!o)
        return o;
    out.clear();
    for (const db::Row& r : rows)
        out.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()});
    return o;
}

db::Outcome clearOccasionList(QSqlDatabase db, const QString& workstation) {
    return db::runUnit(db, [&](db::Work& w) {
        w.exec(QStringLiteral("DELETE FROM TEMPKART WHERE LAV_MASA = ?"), {workstation});
    });
}

db::Outcome rebuildOccasionList(QSqlDatabase db, const QString& workstation, const OccasionKind& kind,
                                const QDate& today, const std::function<bool(int, int)>& progress, int* count,
                                const ConsentFilter* consent) {
    consent::SqlCondition c;
    if (db::Outcome o =
            consentPart(db, consent, consent::Channel::Sms, QStringLiteral("FROM KART k WHERE 1 = 1"), {}, c);
        !o)
        return o;
    int n = 0;
    bool cancelled = false;
    db::Outcome o = db::runUnit(db, [&](db::Work& w) {
        n = 0;
        w.exec(QStringLiteral("DELETE FROM TEMPKART WHERE LAV_MASA = ?"), {workstation});
        // Both lists number their rows in birth-date order, latest first.
        const QList<db::Row> customers =
            w.rows(QStringLiteral("SELECT k.SIRA, k.%1 FROM KART k WHERE 1 = 1%2 ORDER BY k.DOGUMTARIHI DESC")
                       .arg(kind.dateColumn, c.sql),
                   c.params);
        // The texts and the photo are copied by the server; only the day count is ours. The e-mail
        // column of the list is shorter than the card's: the list shows its beginning.
        QSqlQuery insert(w.database());
        insert.setForwardOnly(true);
        const QString sql =
            QStringLiteral(
                "INSERT INTO TEMPKART (SIRA, GUN, KARTID, CARIKODU, AD, SOYAD, CEPTEL, EMAIL, RESIM, "
                "TARIH, LAV_MASA) SELECT FIRST 1 ?, ?, k.SIRA, CAST(k.CARIKODU AS VARCHAR(30)), k.ADI, "
                "k.SOYADI, k.EVCEP, SUBSTRING(k.E_MAIL FROM 1 FOR 30), k.RESIM, k.%1, ? FROM KART k "
                "WHERE k.SIRA = ?")
                .arg(kind.dateColumn);
        if (!insert.prepare(sql))
            throw db::DbFailure(db::userTextFor(insert.lastError()), insert.lastError().databaseText());
        const int total = int(customers.size());
        for (const db::Row& c : customers) {
            const std::optional<int> days = daysToNextOccasion(c.value(1).toDate(), today);
            insert.bindValue(0, ++n);
            insert.bindValue(1, days ? QVariant(*days) : QVariant(QMetaType(QMetaType::Int)));
            insert.bindValue(2, workstation);
            insert.bindValue(3, c.value(0));
            if (!insert.exec())
                throw db::DbFailure(db::userTextFor(insert.lastError()), insert.lastError().databaseText());
            if (progress && n % 500 == 0 && !progress(n, total)) {
                cancelled = true;
                throw db::DbFailure(QStringLiteral("İptal edildi"));
            }
        }
    });
    if (cancelled)
        return {false, QStringLiteral("İptal edildi"), {}};
    if (o && count)
        *count = n;
    return o;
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
