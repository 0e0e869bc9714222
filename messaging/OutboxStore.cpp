/*
 * Keeps the SMS outbox in the database: passes in LAV_SMS_GONDERIM, their messages in LAV_SMS, the
 * log of answers in LAV_SMS_CEVAP, running senders in LAV_SMS_GONDERICI and reminded appointments
 * in LAV_SMS_HATIRLATMA. A pass is queued with Waiting messages; a sender lists the passes, claims
 * one message at a time as Sending, posts it and records the judged outcome. Senders and screens
 * meet only in these rows, so a state is checked and changed within one unit. BITTI carries the
 * time of a message's last change of state, which the watch of a pass and the delivery reports
 * rely on.
 */
#include "messaging/OutboxStore.h"

#include "appointments/AppointmentStore.h"
#include "db/DbError.h"
#include "db/NextNumber.h"
#include "messaging/MobileNumber.h"
#include "messaging/OccasionRules.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

namespace messaging::outbox {

namespace {

// Short forms of the state texts, for the parameter lists of the statements below.
QString s(State state) {
    return stateText(state);
}
QString p(PassState state) {
    return passStateText(state);
}

// A unit that may collide with another sender's or a screen's unit over the same rows (a message
// claimed while a pass is cancelled, two senders recording in one pass): run again on a fresh
// snapshot after a short, random pause.
db::Outcome runRetried(QSqlDatabase db, const std::function<void(db::Work&)>& body) {
    // The body runs again from its start, so whatever it captures by reference must be reset at
    // its top, as claimNext and claimReports do; otherwise the results of a failed run would mix
    // with those of the next.
    constexpr int kAttempts = 40;
    for (int attempt = 1;; ++attempt) {
        const db::Outcome o = db::runUnit(db, body);
        // Only a changed row or a busy database is worth another run; any other fault, and the
        // 40th failure, goes to the caller.
        if (o || attempt >= kAttempts || !(o.fault == db::Fault::RowChanged || o.fault == db::Fault::Busy))
            return o;
        // In microseconds: 0.5 to 3.5 ms after the first run, up to 22.5 ms after the 39th. The
        // random length keeps two colliding units from meeting again in step.
        QThread::usleep(QRandomGenerator::global()->bounded(500, 3000 + 500 * attempt));
    }
}

// The overloads bind a typed NULL for a value that says nothing: an empty text, a number of 0 or
// less, an invalid date or time.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}
// Zero means "none" for customers and appointments. KAYNAK may be a real 0, so the inserts test it
// for >= 0 themselves instead of using this.
QVariant orNull(qint64 number) {
    return number > 0 ? QVariant(number) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant orNull(const QDate& day) {
    return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
}
QVariant orNull(const QDateTime& at) {
    return at.isValid() ? QVariant(at) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The longest part of a text a column of the given length takes.
QString fit(const QString& text, int length) {
    // The ellipsis counts towards the length: 130 characters fitted to 120 become the first 119
    // and the ellipsis.
    return text.size() > length ? text.left(length - 1) + QStringLiteral("…") : text;
}

// The stored texts of the two states passIsLive accepts, spelled out for IN; they must stay equal
// to what passStateText gives for Running and Asking.
const QString kLive = QStringLiteral("('sürüyor', 'soruluyor')");

// A prepared statement run once per row inside the caller's unit.
class Repeated {
public:
    // Prepared once, so a pass of thousands of messages does not have its statement parsed anew
    // for each row. A failed prepare throws, which ends the caller's unit.
    Repeated(db::Work& w, const QString& sql) : m_query(w.database()), m_sql(sql) {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            throw db::failureFor(m_query.lastError());
    }
    void run(const db::Params& params) {
        db::checkTexts(params);
        // Bound by position: the list needs one value for each question mark, in the same order.
        for (int i = 0; i < params.size(); ++i)
            m_query.bindValue(i, params.at(i));
        // Thrown rather than returned, so that one failed row ends the whole unit and no
        // half-written pass remains.
        if (!m_query.exec())
            throw db::failureFor(m_query.lastError());
    }

private:
    QSqlQuery m_query;
    QString m_sql;
};

} // namespace

// The screen names are stored in EKRAN and compared with it by the history's filter, so a renamed
// screen would no longer find its older passes.
QString singleScreen() {
    return QStringLiteral("Tek Tek Sms");
}
QString birthdayScreen() {
    return QStringLiteral("Doğum Günü Sms");
}
QString weddingScreen() {
    return QStringLiteral("Evlilik Yıldönümü Sms");
}
QString bulkScreen() {
    return QStringLiteral("Toplu Sms");
}
QString reminderScreen() {
    return QStringLiteral("Randevu Hatırlatma");
}
QString automaticScreen() {
    return QStringLiteral("Otomatik Hatırlatma");
}
QString resendScreen() {
    return QStringLiteral("Yeniden Gönderim");
}
QStringList screenNames() {
    return {singleScreen(),   birthdayScreen(),  weddingScreen(), bulkScreen(),
            reminderScreen(), automaticScreen(), resendScreen()};
}

QString textTooLongMessage() {
    return QStringLiteral("Mesaj metni en fazla %1 karakter olabilir; mesaj gönderilmedi.").arg(kTextLength);
}

namespace {

// Must run in the same unit as the inserts of its messages. The pass is Running from the start,
// and a sender that saw it without messages would find nothing left in claimNext and turn it to
// Done.
qint64 insertPass(db::Work& w, const NewPass& pass, int count) {
    // The history's day filter and its order rely on these numbers growing with time.
    const qint64 number = db::NextNumber(w, {QStringLiteral("LAV_SMS_GONDERIM"), QStringLiteral("SIRA")});
    // A pass without an owner gets NULL in SAHIP: closeOwned then never matches it, so it outlives
    // its sender, and livePasses gives it as unwatched.
    w.exec(QStringLiteral(
               "INSERT INTO LAV_SMS_GONDERIM (SIRA, TARIH, EKRAN, KULLANICI, MASA, HESAP, YOL, ARALIK, "
               "DURUM, SAHIP, ARDISIK, SAYI) VALUES (?, CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
           {number, pass.screen, fit(pass.user, 60), fit(pass.workstation, 60), pass.account,
            gatewayKey(pass.gateway), pass.pauseMs, p(PassState::Running), orNull(pass.owner), count});
    return number;
}

} // namespace

// Writes the pass and its messages in one unit, so a sender finds all of it or nothing. A
// collision is not run again here but returned to the caller. An empty job list still makes a
// pass, which claimNext later turns to Done.
db::Outcome queuePass(QSqlDatabase db, const NewPass& pass, qint64* number, const StillWanted& stillWanted) {
    // Checked before the unit starts: one text that is too long refuses the whole pass, with
    // nothing written.
    for (const SmsJob& j : pass.jobs)
        if (j.text.size() > kTextLength)
            return {false, textTooLongMessage(), {}, db::Fault::Error};
    qint64 made = 0;
    // Tells a cancel from a database failure once the unit has ended, since both leave it by an
    // exception.
    bool cancelled = false;
    const db::Outcome o = db::runUnit(
        db,
        [&](db::Work& w) {
            made = insertPass(w, pass, int(pass.jobs.size()));
            Repeated message(
                w, QStringLiteral("INSERT INTO LAV_SMS (GONDERIM, SIRA, KAYNAK, KARTID, RANDEVUID, "
                                  "RANDEVUGUNU, AD, NUMARA, METIN, DURUM, DENEME, GECERLILIK, BITTI) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, CURRENT_TIMESTAMP)"));
            std::optional<Repeated> reminded;
            // A pass queued here may repeat an earlier reminder: the row of that appointment and
            // day is then moved to this pass instead of breaking the unique key.
            if (pass.reminders)
                reminded.emplace(
                    w, QStringLiteral("UPDATE OR INSERT INTO LAV_SMS_HATIRLATMA (RANDEVUID, GUN, "
                                      "GONDERIM, TARIH) VALUES (?, ?, ?, CURRENT_TIMESTAMP) MATCHING "
                                      "(RANDEVUID, GUN)"));
            int sira = 0;
            for (const SmsJob& j : pass.jobs) {
                // Asked before the first message and after each 500: with 1200 jobs at 0, 500 and
                // 1000. The throw takes back what was already inserted, the pass row included.
                if (stillWanted && sira % 500 == 0 && !stillWanted()) {
                    cancelled = true;
                    throw db::DbFailure(QStringLiteral("İptal edildi"));
                }
                // SIRA counts from 1 within the pass and is the order in which claimNext takes the
                // messages.
                ++sira;
                const qint64 appointment = j.origin.appointment;
                // GECERLILIK gets the start of the appointment where the caller gave one;
                // claimNext cancels the message instead of sending it after that time. Without a
                // start it is NULL and the message does not expire.
                message.run({made, sira,
                             j.row >= 0 ? QVariant(j.row) : QVariant(QMetaType(QMetaType::LongLong)),
                             orNull(j.origin.customer), orNull(appointment), orNull(j.origin.day),
                             orNull(fit(j.name, 120)), j.number, j.text, s(State::Waiting),
                             orNull(pass.appointmentStarts.value(appointment))});
                // Only a job that names both an appointment and a day can be marked as reminded.
                if (reminded && appointment > 0 && j.origin.day.isValid())
                    reminded->run({appointment, j.origin.day, made});
            }
        },
        // A pass of every customer takes seconds: it is cancelled by the user, not by a clock.
        db::UnitOptions{.lockWaitSeconds = 0});
    if (cancelled)
        return {false, QStringLiteral("İptal edildi"), {}, db::Fault::Error};
    if (o && number)
        *number = made;
    return o;
}

// --- the senders ------------------------------------------------------------------------------

QString thisMachine() {
    const QByteArray id = QSysInfo::machineUniqueId();
    // At most 40 hex digits, a slash and 50 characters of host name, 91 in all. It must stay
    // within the 100 that heartbeat stores: collectGoneSenders compares the stored text with the
    // whole one, and a cut text would not match.
    if (!id.isEmpty())
        return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex()).left(40) +
               QLatin1Char('/') + QSysInfo::machineHostName().left(50);
    return QSysInfo::machineHostName().left(100);
}

db::Outcome heartbeat(QSqlDatabase db, const SenderRow& me) {
    return runRetried(db, [&](db::Work& w) {
        // The COALESCE keeps BASLADI at the first beat while NABIZ moves on, which is why the id
        // is bound twice. A sender whose row was removed as gone gets a new one with its next
        // beat.
        w.exec(QStringLiteral(
                   "UPDATE OR INSERT INTO LAV_SMS_GONDERICI (KIMLIK, MASA, MAKINE, PID, BASLADI, NABIZ) "
                   "VALUES (?, ?, ?, ?, COALESCE((SELECT BASLADI FROM LAV_SMS_GONDERICI WHERE KIMLIK = ?), "
                   "CURRENT_TIMESTAMP), CURRENT_TIMESTAMP) MATCHING (KIMLIK)"),
               {me.id, fit(me.workstation, 60), me.machine.left(100), me.pid, me.id});
    });
}

namespace {
// The passes the sender watched end with it: their waiting messages are cancelled.
void closeOwned(db::Work& w, const QString& owner) {
    // The messages go first: this statement finds the passes by their live state, which the next
    // statement takes away. In the other order the messages would stay Waiting in a closed pass,
    // where claimNext no longer takes them.
    w.exec(QStringLiteral(
               "UPDATE LAV_SMS SET DURUM = ?, HATA = ?, BITTI = CURRENT_TIMESTAMP WHERE DURUM = ? AND "
               "GONDERIM IN (SELECT SIRA FROM LAV_SMS_GONDERIM WHERE SAHIP = ? AND DURUM IN %1)")
               .arg(kLive),
           {s(State::Cancelled), cancelReason(PassState::Closed), s(State::Waiting), owner});
    w.exec(QStringLiteral("UPDATE LAV_SMS_GONDERIM SET DURUM = ?, SEBEP = ? WHERE SAHIP = ? AND DURUM IN %1")
               .arg(kLive),
           {p(PassState::Closed), cancelReason(PassState::Closed), owner});
}

void markUnknown(db::Work& w, const QString& sender, int* marked) {
    // Nobody can tell whether the requests had arrived, so the messages become Unknown, which is
    // not retried. recordAttempt still accepts that state, so an answer that comes late replaces
    // it.
    const int n =
        w.write(QStringLiteral("UPDATE LAV_SMS SET DURUM = ?, HATA = ?, BITTI = CURRENT_TIMESTAMP WHERE "
                               "DURUM = ? AND GONDERICI = ?"),
                {s(State::Unknown), unknownAfterSenderGone(), s(State::Sending), sender});
    if (marked)
        *marked += n;
}
} // namespace

// Clears up after senders that ended without closeSender, whose messages would otherwise stay
// Sending and whose watched passes would stay live. It takes the sender rows that are gone, then
// messages in flight under an id without a row, then live passes owned by such an id. The caller's
// own id is left out of all three.
db::Outcome collectGoneSenders(QSqlDatabase db, const SenderRow& me, int staleSeconds,
                               const std::function<bool(qint64 pid)>& processAlive, int* marked) {
    return runRetried(db, [&](db::Work& w) {
        // Counted afresh in each run, since markUnknown adds to it.
        if (marked)
            *marked = 0;
        const QList<db::Row> senders = w.rows(
            QStringLiteral("SELECT KIMLIK, MAKINE, PID, DATEDIFF(SECOND, NABIZ, CURRENT_TIMESTAMP) FROM "
                           "LAV_SMS_GONDERICI WHERE KIMLIK <> ?"),
            {me.id});
        for (const db::Row& r : senders) {
            const QString id = r.value(0).toString();
            // A process number means something only on its own machine, so for other machines
            // silence alone counts. With staleSeconds = 60 a sender last heard 61 seconds ago is
            // gone, even here with its process alive.
            const bool here = r.value(1).toString() == me.machine;
            const bool gone = (here && processAlive && !processAlive(r.value(2).toLongLong())) ||
                              r.value(3).toLongLong() > staleSeconds;
            if (!gone)
                continue;
            markUnknown(w, id, marked);
            closeOwned(w, id);
            w.exec(QStringLiteral("DELETE FROM LAV_SMS_GONDERICI WHERE KIMLIK = ?"), {id});
        }
        // In flight for a sender nobody knows any more.
        const QList<db::Row> orphans = w.rows(
            QStringLiteral(
                "SELECT DISTINCT m.GONDERICI FROM LAV_SMS m WHERE m.DURUM = ? AND m.GONDERICI <> ? AND "
                "NOT EXISTS (SELECT 1 FROM LAV_SMS_GONDERICI g WHERE g.KIMLIK = m.GONDERICI)"),
            {s(State::Sending), me.id});
        for (const db::Row& r : orphans)
            markUnknown(w, r.value(0).toString(), marked);
        // A NULL SAHIP does not pass the <> test, so passes without an owner are left alone.
        const QList<db::Row> owners =
            w.rows(QStringLiteral(
                       "SELECT DISTINCT p.SAHIP FROM LAV_SMS_GONDERIM p WHERE p.DURUM IN %1 AND p.SAHIP <> ? "
                       "AND NOT EXISTS (SELECT 1 FROM LAV_SMS_GONDERICI g WHERE g.KIMLIK = p.SAHIP)")
                       .arg(kLive),
                   {me.id});
        for (const db::Row& r : owners)
            closeOwned(w, r.value(0).toString());
    });
}

// The ordinary end of a sender. A message whose outcome could not be written stays Sending without
// a sender row; collectGoneSenders of another sender then marks it Unknown.
db::Outcome closeSender(QSqlDatabase db, const QString& id) {
    return runRetried(db, [&](db::Work& w) {
        closeOwned(w, id);
        w.exec(QStringLiteral("DELETE FROM LAV_SMS_GONDERICI WHERE KIMLIK = ?"), {id});
    });
}

// Only Running passes, oldest first. A pass in Asking is left out although passIsLive accepts it:
// its messages rest until answerQuestion sets it to Running again. On failure the list stays as it
// was.
db::Outcome livePasses(QSqlDatabase db, QList<LivePass>& out) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db,
        QStringLiteral(
            "SELECT SIRA, HESAP, YOL, ARALIK, SAHIP FROM LAV_SMS_GONDERIM WHERE DURUM = ? ORDER BY SIRA"),
        {p(PassState::Running)}, rows);
    if (!o)
        return o;
    out.clear();
    for (const db::Row& r : rows) {
        // Cmfcell only fills the field until the route is looked up; a pass whose YOL matches no
        // gateway is dropped below, so it is not sent through the wrong one.
        LivePass l{r.value(0).toLongLong(), r.value(1).toLongLong(), Gateway::Cmfcell, r.value(3).toInt(),
                   !r.value(4).toString().isEmpty()};
        const QString route = r.value(2).toString();
        bool known = false;
        for (Gateway g : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm, Gateway::Generic})
            if (gatewayKey(g) == route) {
                l.gateway = g;
                known = true;
            }
        if (known)
            out.append(l);
    }
    return o;
}

// Takes the next due message of the pass for this sender and commits it as Sending before anything
// is posted. Success without a message means that the pass is no longer Running or is done, that
// another sender was first, or that what is left is in flight or not yet due.
db::Outcome claimNext(QSqlDatabase db, const LivePass& pass, const QString& sender,
                      std::optional<Claimed>& out, bool* passDone, int* nextDueMs) {
    std::optional<Claimed> claimed;
    bool done = false;
    int due = -1;
    const db::Outcome o = runRetried(db, [&](db::Work& w) {
        claimed.reset();
        done = false;
        due = -1;
        // Read again here because the pass may have been cancelled or put to the question since
        // livePasses listed it.
        if (w.scalar(QStringLiteral("SELECT DURUM FROM LAV_SMS_GONDERIM WHERE SIRA = ?"), {pass.number})
                .toString() != p(PassState::Running))
            return;
        // Each turn ends the search or cancels one expired message, so one claim clears at most
        // 1000 of them and the unit stays bounded; the rest follow with the next claim.
        for (int expired = 0; expired < 1000; ++expired) {
            // The lowest SIRA that is waiting and due. One that pauses for a retry is passed over,
            // so later messages may overtake it. A NULL GECERLILIK makes the comparison unknown
            // and yields 0, not expired.
            const QList<db::Row> rows = w.rows(
                QStringLiteral(
                    "SELECT FIRST 1 SIRA, DENEME, METIN, NUMARA, AD, KARTID, CASE WHEN GECERLILIK < "
                    "CURRENT_TIMESTAMP THEN 1 ELSE 0 END FROM LAV_SMS WHERE GONDERIM = ? AND DURUM = ? "
                    "AND (SONRAKI IS NULL OR SONRAKI <= CURRENT_TIMESTAMP) ORDER BY SIRA"),
                {pass.number, s(State::Waiting)});
            if (rows.isEmpty())
                break;
            const db::Row& r = rows.first();
            const int sira = r.value(0).toInt();
            if (r.value(6).toInt() == 1) {
                w.exec(
                    QStringLiteral("UPDATE LAV_SMS SET DURUM = ?, HATA = ?, BITTI = CURRENT_TIMESTAMP WHERE "
                                   "GONDERIM = ? AND SIRA = ?"),
                    {s(State::Cancelled), expiredText(), pass.number, sira});
                continue;
            }
            // The attempt is counted at the claim, so a crash before the answer leaves it counted.
            // The test on DURUM makes the claim exclusive: if no row changed, the message was no
            // longer waiting and nothing is claimed.
            if (w.write(QStringLiteral(
                            "UPDATE LAV_SMS SET DURUM = ?, GONDERICI = ?, ALINDI = CURRENT_TIMESTAMP, "
                            "BITTI = CURRENT_TIMESTAMP, DENEME = COALESCE(DENEME, 0) + 1 WHERE GONDERIM "
                            "= ? AND SIRA = ? AND DURUM = ?"),
                        {s(State::Sending), sender, pass.number, sira, s(State::Waiting)}) != 1)
                return;
            // DENEME was read before the update, so one is added to match the stored count: 0 in
            // the row read becomes attempt 1 for judgeAttempt.
            claimed = Claimed{pass,
                              sira,
                              r.value(1).toInt() + 1,
                              r.value(2).toString(),
                              r.value(3).toString(),
                              r.value(4).toString(),
                              r.value(5).toLongLong()};
            return;
        }
        // None due: the pass is done when nothing waits (also for a retry later) and nothing is in
        // flight.
        const bool left =
            w.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM (SELECT FIRST 1 1 X FROM LAV_SMS WHERE GONDERIM = ? AND "
                         "DURUM IN (?, ?)) t"),
                     {pass.number, s(State::Waiting), s(State::Sending)})
                .toInt() > 0;
        // A message in flight counts as left, since its outcome may put it back to Waiting and a
        // Done pass would never send it.
        if (!left) {
            w.exec(QStringLiteral("UPDATE LAV_SMS_GONDERIM SET DURUM = ? WHERE SIRA = ? AND DURUM = ?"),
                   {p(PassState::Done), pass.number, p(PassState::Running)});
            done = true;
            return;
        }
        // MIN skips messages without SONRAKI, and due stays -1 when no waiting message has one. A
        // retry that came due in the meantime gives a negative difference, raised to 0: look again
        // at once.
        const QVariant next =
            w.scalar(QStringLiteral("SELECT MIN(DATEDIFF(MILLISECOND, CURRENT_TIMESTAMP, SONRAKI)) "
                                    "FROM LAV_SMS WHERE GONDERIM = ? AND DURUM = ?"),
                     {pass.number, s(State::Waiting)});
        due = next.isNull() ? -1 : qMax(0, next.toInt());
    });
    // Handed over only after success; a failed unit leaves the caller's variables untouched.
    if (o) {
        out = claimed;
        if (passDone)
            *passDone = done;
        if (nextDueMs)
            *nextDueMs = due;
    }
    return o;
}

// Writes the judged outcome into the message, logs the attempt and keeps the pass's row of
// unanswered attempts, all in one unit, so that message, log and pass cannot disagree.
db::Outcome recordAttempt(QSqlDatabase db, const QString& sender, const Claimed& c, const SmsResult& r,
                          const Judgement& j, bool awaitReport) {
    return runRetried(db, [&](db::Work& w) {
        // Read in this unit because the pass may have ended while the request was under way. A
        // pass that is not found counts as Done and gets no retry.
        const QList<db::Row> passRow = w.rows(
            QStringLiteral("SELECT DURUM, ARDISIK FROM LAV_SMS_GONDERIM WHERE SIRA = ?"), {c.pass.number});
        const PassState passState =
            passStateFromText(passRow.value(0).value(0).toString()).value_or(PassState::Done);
        State state = j.state;
        QString failure = r.failure;
        // endPass cancels only waiting messages and passes over the one in flight. If that one
        // should now go again, it is cancelled here with the same reason.
        if (state == State::Waiting && !passIsLive(passState)) {
            state = State::Cancelled;
            failure = cancelReason(passState);
        }
        // claimNext has already counted the attempt, so one abandoned before it left is taken
        // back: claimed as attempt 2, the message is stored with 1 again.
        const int attempts = j.attemptMade ? c.attempts : c.attempts - 1;
        // Without a pause SONRAKI becomes NULL and the message is due at once. Both forms of the
        // expression below take one parameter, so the same list fits either.
        const bool retry = state == State::Waiting && j.retryAfterMs >= 0;
        // Only the sender that claimed the message may write it. Unknown is accepted besides
        // Sending because another sender may have taken this one for gone before the answer came.
        // RAPOR is set only for a sent message whose gateway offers reports, and claimReports
        // looks for it.
        w.exec(QStringLiteral(
                   "UPDATE LAV_SMS SET DURUM = ?, DENEME = ?, SONRAKI = %1, BITTI = CURRENT_TIMESTAMP, "
                   "CEVAP = ?, HATA = ?, REFERANS = ?, RAPOR = ? WHERE GONDERIM = ? AND SIRA = ? AND "
                   "GONDERICI = ? AND DURUM IN (?, ?)")
                   .arg(retry ? QStringLiteral("DATEADD(CAST(? AS INTEGER) MILLISECOND TO CURRENT_TIMESTAMP)")
                              : QStringLiteral("CAST(? AS TIMESTAMP)")),
               {s(state), attempts,
                retry ? QVariant(j.retryAfterMs) : QVariant(QMetaType(QMetaType::QDateTime)),
                orNull(fit(r.reply, 500)), orNull(fit(failure, 500)), orNull(fit(r.reference, 60)),
                state == State::Sent && awaitReport ? QVariant(deliveryText(Delivery::Pending))
                                                    : QVariant(QMetaType(QMetaType::QString)),
                c.pass.number, c.sira, sender, s(State::Sending), s(State::Unknown)});
        // One row for each counted attempt. It keeps the failure of the attempt itself, even where
        // the message now shows why its pass ended.
        if (j.attemptMade)
            w.exec(QStringLiteral(
                       "INSERT INTO LAV_SMS_CEVAP (GONDERIM, SIRA, DENEME, TARIH, TUR, SONUC, CEVAP, HATA, "
                       "GONDERICI, KARTID, NUMARA) VALUES (?, ?, ?, CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?)"),
                   {c.pass.number, c.sira, attempts, QStringLiteral("gönderim"), s(state),
                    orNull(fit(r.reply, 500)), orNull(fit(r.failure, 500)), sender, orNull(c.customer),
                    c.number});
        // The question needs somebody to answer it, so passes without an owner skip the count.
        if (!c.pass.watched || !passIsLive(passState))
            return;
        const int before = passRow.value(0).value(1).toInt();
        // Only attempts in a row count: 2 becomes 3 after a time-out, but 0 after a refusal.
        const int now = j.unanswered ? before + 1 : 0;
        // The usual case is 0 staying 0; leaving the pass row alone then avoids collisions between
        // senders working in the same pass.
        if (now == before)
            return;
        // With nothing waiting there is nothing to go on with, so no question is asked. This
        // message counts too if it was put back to Waiting above.
        const bool ask =
            now >= kUnansweredBeforeAsking && passState == PassState::Running &&
            w.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 1 X FROM LAV_SMS WHERE "
                                    "GONDERIM = ? AND DURUM = ?) t"),
                     {c.pass.number, s(State::Waiting)})
                    .toInt() > 0;
        // With the question the count starts again at 0, so going on allows a full new row of
        // unanswered attempts before the next one.
        w.exec(QStringLiteral("UPDATE LAV_SMS_GONDERIM SET ARDISIK = ?, DURUM = ?, SEBEP = ? WHERE SIRA = ?"),
               {ask ? 0 : now, p(ask ? PassState::Asking : passState),
                ask ? orNull(fit(r.failure, 300)) : QVariant(QMetaType(QMetaType::QString)), c.pass.number});
    });
}

// --- the watch of a pass ------------------------------------------------------------------------

namespace {
// messageRow reads these columns by position, so the two must change together.
const QString kMessageColumns = QStringLiteral("SIRA, DURUM, DENEME, CEVAP, HATA, REFERANS, KAYNAK");

MessageRow messageRow(const db::Row& r) {
    return {r.value(0).toInt(),
            stateFromText(r.value(1).toString()).value_or(State::Waiting),
            r.value(2).toInt(),
            r.value(3).toString(),
            r.value(4).toString(),
            r.value(5).toString(),
            r.value(6).isNull() ? -1 : r.value(6).toInt()};
}
} // namespace

// An invalid since gives the state and serverNow without messages; that time can then be the since
// of a later call. Both it and BITTI come from the server, so the workstation's clock plays no
// part.
db::Outcome readPassView(QSqlDatabase db, qint64 pass, const QDateTime& since, PassView& out) {
    return db::runUnit(db, [&](db::Work& w) {
        out = {};
        const QList<db::Row> head = w.rows(
            QStringLiteral("SELECT DURUM, CURRENT_TIMESTAMP FROM LAV_SMS_GONDERIM WHERE SIRA = ?"), {pass});
        out.state = passStateFromText(head.value(0).value(0).toString()).value_or(PassState::Done);
        out.serverNow = head.value(0).value(1).toDateTime();
        // Asks only whether there is one: FIRST 1 ends the search at the first hit.
        out.inFlight =
            w.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 1 X FROM LAV_SMS WHERE GONDERIM = "
                                    "? AND DURUM = ?) t"),
                     {pass, s(State::Sending)})
                .toInt() > 0;
        if (!since.isValid())
            return;
        // The >= repeats a message stamped exactly at since rather than losing one, so a caller
        // must take the same message twice. Claims move BITTI as well, so messages that have just
        // become Sending are listed too.
        for (const db::Row& r :
             w.rows(QStringLiteral(
                        "SELECT %1 FROM LAV_SMS WHERE GONDERIM = ? AND BITTI >= ? ORDER BY BITTI, SIRA")
                        .arg(kMessageColumns),
                    {pass, since}))
            out.changed.append(messageRow(r));
    });
}

db::Outcome readPassMessages(QSqlDatabase db, qint64 pass, QList<MessageRow>& out) {
    QList<db::Row> rows;
    const db::Outcome o = db::readRows(
        db, QStringLiteral("SELECT %1 FROM LAV_SMS WHERE GONDERIM = ? ORDER BY SIRA").arg(kMessageColumns),
        {pass}, rows);
    if (!o)
        return o;
    out.clear();
    out.reserve(rows.size());
    for (const db::Row& r : rows)
        out.append(messageRow(r));
    return o;
}

db::Outcome waitingCount(QSqlDatabase db, qint64 pass, int& out) {
    QList<db::Row> rows;
    const db::Outcome o =
        db::readRows(db, QStringLiteral("SELECT COUNT(*) FROM LAV_SMS WHERE GONDERIM = ? AND DURUM = ?"),
                     {pass, s(State::Waiting)}, rows);
    if (o)
        out = rows.value(0).value(0).toInt();
    return o;
}

db::Outcome endPass(QSqlDatabase db, qint64 pass, PassState how) {
    return runRetried(db, [&](db::Work& w) {
        // Only a live pass can be ended: a second end, or one after Done, changes no row and
        // leaves the first state and reason in place.
        const int live = w.write(
            QStringLiteral("UPDATE LAV_SMS_GONDERIM SET DURUM = ?, SEBEP = ? WHERE SIRA = ? AND DURUM IN %1")
                .arg(kLive),
            {p(how), cancelReason(how), pass});
        if (live == 0)
            return;
        // The message in flight is left to its sender, and recordAttempt settles it.
        w.exec(QStringLiteral(
                   "UPDATE LAV_SMS SET DURUM = ?, HATA = ?, BITTI = CURRENT_TIMESTAMP WHERE GONDERIM = ? "
                   "AND DURUM = ?"),
               {s(State::Cancelled), cancelReason(how), pass, s(State::Waiting)});
    });
}

db::Outcome answerQuestion(QSqlDatabase db, qint64 pass, bool goOn) {
    if (!goOn)
        return endPass(db, pass, PassState::Stopped);
    return runRetried(db, [&](db::Work& w) {
        // The test on Asking keeps a late answer from reviving a pass that has ended meanwhile.
        w.exec(QStringLiteral(
                   "UPDATE LAV_SMS_GONDERIM SET DURUM = ?, ARDISIK = 0, SEBEP = NULL WHERE SIRA = ? AND "
                   "DURUM = ?"),
               {p(PassState::Running), pass, p(PassState::Asking)});
    });
}

// --- sending again ----------------------------------------------------------------------------

db::Outcome failuresOf(QSqlDatabase db, const QList<qint64>& passes, QList<MessageKey>& failed,
                       QList<MessageKey>& unknown) {
    failed.clear();
    unknown.clear();
    return db::runUnit(db, [&](db::Work& w) {
        failed.clear();
        unknown.clear();
        // YENIDEN IS NULL leaves out messages already queued again. Cancelled ones go with the
        // failed; unknown ones are listed apart, because they may have arrived.
        for (qint64 pass : passes)
            for (const db::Row& r :
                 w.rows(QStringLiteral("SELECT SIRA, DURUM FROM LAV_SMS WHERE GONDERIM = ? AND "
                                       "YENIDEN IS NULL AND DURUM IN (?, ?, ?) ORDER BY SIRA"),
                        {pass, s(State::Failed), s(State::Cancelled), s(State::Unknown)}))
                (r.value(1).toString() == s(State::Unknown) ? unknown : failed)
                    .append({pass, r.value(0).toInt()});
    });
}

// Copies finished messages into a new pass and marks the old ones with its number. The keys come
// from an earlier read, so each is tested again: one queued again meanwhile is passed over, and
// count may be smaller than the list.
db::Outcome queueAgain(QSqlDatabase db, const QList<MessageKey>& keys, NewPass pass, qint64* number,
                       int* count, QList<SmsJob>* jobs) {
    qint64 made = 0;
    int n = 0;
    const db::Outcome o = runRetried(db, [&](db::Work& w) {
        n = 0;
        // Jobs left over from a run that collided would otherwise be queued twice.
        pass.jobs.clear();
        // Grows in step with pass.jobs: entry i is the message that job i was copied from.
        QList<MessageKey> taken;
        for (const MessageKey& k : keys) {
            const QList<db::Row> rows = w.rows(
                QStringLiteral(
                    "SELECT KAYNAK, KARTID, RANDEVUID, RANDEVUGUNU, AD, NUMARA, METIN FROM LAV_SMS WHERE "
                    "GONDERIM = ? AND SIRA = ? AND YENIDEN IS NULL AND DURUM IN (?, ?, ?)"),
                {k.pass, k.sira, s(State::Failed), s(State::Cancelled), s(State::Unknown)});
            if (rows.isEmpty())
                continue;
            const db::Row& r = rows.first();
            // The gateway is the new pass's, not the one the message first went through.
            pass.jobs.append(
                {pass.gateway, r.value(6).toString(), r.value(5).toString(),
                 r.value(0).isNull() ? -1 : r.value(0).toLongLong(), r.value(4).toString(),
                 SmsOrigin{r.value(1).toLongLong(), r.value(2).toLongLong(), r.value(3).toDate()}});
            taken.append(k);
        }
        if (pass.jobs.isEmpty())
            return;
        made = insertPass(w, pass, int(pass.jobs.size()));
        Repeated message(
            w, QStringLiteral("INSERT INTO LAV_SMS (GONDERIM, SIRA, KAYNAK, KARTID, RANDEVUID, "
                              "RANDEVUGUNU, AD, NUMARA, METIN, DURUM, DENEME, BITTI) VALUES (?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, 0, CURRENT_TIMESTAMP)"));
        Repeated mark(w, QStringLiteral("UPDATE LAV_SMS SET YENIDEN = ? WHERE GONDERIM = ? AND SIRA = ?"));
        for (const SmsJob& j : std::as_const(pass.jobs)) {
            ++n;
            message.run({made, n, j.row >= 0 ? QVariant(j.row) : QVariant(QMetaType(QMetaType::LongLong)),
                         orNull(j.origin.customer), orNull(j.origin.appointment), orNull(j.origin.day),
                         orNull(j.name), j.number, j.text, s(State::Waiting)});
            // n is the new SIRA, counted from 1, so the source of this job stands at n - 1.
            mark.run({made, taken.at(n - 1).pass, taken.at(n - 1).sira});
        }
    });
    if (o) {
        if (number)
            *number = made;
        if (count)
            *count = n;
        if (jobs)
            *jobs = pass.jobs;
    }
    return o;
}

// --- the history ------------------------------------------------------------------------------

namespace {
// A WHERE text and the values of its question marks in the same order. It uses the aliases m for
// LAV_SMS and g for LAV_SMS_GONDERIM, which the statement around it must define.
struct Condition {
    QString sql;
    db::Params params;
};

Condition historyCondition(db::Work& w, const HistoryFilter& f) {
    // Always true, so that each filter can append itself with AND and no filter at all gives every
    // message.
    Condition c{QStringLiteral("1 = 1"), {}};
    // The days as a range of pass numbers: passes are numbered in the order they were queued, so the
    // history is read from its index within that range.
    if (f.from.isValid() || f.to.isValid()) {
        // The end is the start of the following day, itself excluded: to = 5 March takes
        // everything before 6 March 00:00. The open end stops at 30 December 9999 to leave room
        // for the added day.
        const QList<db::Row> range =
            w.rows(QStringLiteral(
                       "SELECT MIN(SIRA), MAX(SIRA) FROM LAV_SMS_GONDERIM WHERE TARIH >= ? AND TARIH < ?"),
                   {QDateTime(f.from.isValid() ? f.from : QDate(1900, 1, 1), QTime(0, 0)),
                    QDateTime((f.to.isValid() ? f.to : QDate(9999, 12, 30)).addDays(1), QTime(0, 0))});
        const db::Row& r = range.value(0);
        // No pass was queued in those days: the condition is never true, instead of a range with
        // NULL ends.
        if (r.value(0).isNull())
            return {QStringLiteral("1 = 0"), {}};
        c.sql += QStringLiteral(" AND m.GONDERIM BETWEEN ? AND ?");
        c.params << r.value(0).toLongLong() << r.value(1).toLongLong();
    }
    // Also searched by number, which finds messages stored without a customer, such as the
    // automatic reminders. The dash stands in for an empty mobile, which could otherwise match
    // messages whose number was erased.
    if (f.customer > 0) {
        c.sql += QStringLiteral(" AND (m.KARTID = ? OR m.NUMARA = ?)");
        c.params << f.customer << (f.mobile.isEmpty() ? QStringLiteral("-") : f.mobile);
    }
    if (f.state) {
        c.sql += QStringLiteral(" AND m.DURUM = ?");
        c.params << s(*f.state);
    }
    if (!f.screen.isEmpty()) {
        c.sql += QStringLiteral(" AND g.EKRAN = ?");
        c.params << f.screen;
    }
    return c;
}
} // namespace

db::Outcome readHistory(QSqlDatabase db, const HistoryFilter& filter, std::optional<MessageKey> after,
                        int limit, QList<HistoryRow>& out) {
    return db::runUnit(db, [&](db::Work& w) {
        out.clear();
        Condition c = historyCondition(w, filter);
        // The next page starts from the key of the last row instead of a count of rows, so passes
        // queued meanwhile do not shift it. After message 5 of pass 12 come its messages 4 to 1,
        // then pass 11.
        if (after) {
            c.sql += QStringLiteral(" AND (m.GONDERIM < ? OR (m.GONDERIM = ? AND m.SIRA < ?))");
            c.params << after->pass << after->pass << after->sira;
        }
        // A customer's messages are few: found by their own indexes and sorted; otherwise the newest
        // are read from the top of the history's index.
        const QString order = filter.customer > 0 ? QStringLiteral("m.GONDERIM + 0 DESC, m.SIRA + 0 DESC")
                                                  : QStringLiteral("m.GONDERIM DESC, m.SIRA DESC");
        // Only fixed text and the limit are put in by arg; the values of the filter stay
        // parameters.
        const QList<db::Row> rows = w.rows(
            QStringLiteral(
                "SELECT FIRST %1 m.GONDERIM, m.SIRA, g.TARIH, g.EKRAN, g.KULLANICI, g.MASA, m.AD, m.NUMARA, "
                "m.METIN, m.DURUM, m.DENEME, m.BITTI, m.CEVAP, m.HATA, m.RAPOR, m.YENIDEN FROM LAV_SMS m "
                "JOIN LAV_SMS_GONDERIM g ON g.SIRA = m.GONDERIM WHERE %2 ORDER BY %3")
                .arg(qMax(1, limit))
                .arg(c.sql, order),
            c.params);
        for (const db::Row& r : rows)
            out.append({{r.value(0).toLongLong(), r.value(1).toInt()},
                        r.value(2).toDateTime(),
                        r.value(3).toString(),
                        r.value(4).toString(),
                        r.value(5).toString(),
                        r.value(6).toString(),
                        r.value(7).toString(),
                        r.value(8).toString(),
                        stateFromText(r.value(9).toString()).value_or(State::Waiting),
                        r.value(10).toInt(),
                        r.value(11).toDateTime(),
                        r.value(12).toString(),
                        r.value(13).toString(),
                        r.value(14).toString(),
                        r.value(15).toLongLong()});
    });
}

// Takes everything the filter matches, not only the page on the screen. The order is upwards,
// unlike in readHistory, so sending again keeps the order of queueing.
db::Outcome historyFailures(QSqlDatabase db, const HistoryFilter& filter, QList<MessageKey>& failed,
                            QList<MessageKey>& unknown) {
    return db::runUnit(db, [&](db::Work& w) {
        failed.clear();
        unknown.clear();
        const Condition c = historyCondition(w, filter);
        // The three states are added after the filter's values because their question marks stand
        // after its text.
        for (const db::Row& r :
             w.rows(QStringLiteral(
                        "SELECT m.GONDERIM, m.SIRA, m.DURUM FROM LAV_SMS m JOIN LAV_SMS_GONDERIM g ON g.SIRA "
                        "= m.GONDERIM WHERE %1 AND m.YENIDEN IS NULL AND m.DURUM IN (?, ?, ?) ORDER BY "
                        "m.GONDERIM, m.SIRA")
                        .arg(c.sql),
                    c.params + db::Params{s(State::Failed), s(State::Cancelled), s(State::Unknown)}))
            (r.value(2).toString() == s(State::Unknown) ? unknown : failed)
                .append({r.value(0).toLongLong(), r.value(1).toInt()});
    });
}

// --- delivery reports -------------------------------------------------------------------------

QString deliveryText(Delivery d) {
    // Stored in RAPOR, where only the pending text makes claimReports pick a message.
    switch (d) {
    case Delivery::Pending:
        return QStringLiteral("bekleniyor");
    case Delivery::Delivered:
        return QStringLiteral("iletildi");
    case Delivery::NotDelivered:
        return QStringLiteral("iletilmedi");
    }
    return {};
}

// Differs from the pending text, so a message that carries it is not asked for again.
QString noReportText() {
    return QStringLiteral("rapor alınamadı");
}

// Picks the messages whose report is due and stamps them in the same unit, before the gateway is
// asked, so that two senders do not ask for the same one. If the sender ends before recording, the
// message is due again after everySeconds.
db::Outcome claimReports(QSqlDatabase db, int limit, const ReportTiming& timing, QList<ReportDue>& out) {
    QList<ReportDue> due;
    const db::Outcome o = runRetried(db, [&](db::Work& w) {
        due.clear();
        // With firstSeconds = 60 and everySeconds = 300 a message is asked for a minute after its
        // answer at the earliest, then at least five minutes after each try. BITTI no longer moves
        // once a message is sent, so it gives the age throughout.
        const QList<db::Row> rows = w.rows(
            QStringLiteral(
                "SELECT FIRST %1 m.GONDERIM, m.SIRA, g.YOL, g.HESAP, m.REFERANS, m.NUMARA, "
                "DATEDIFF(SECOND, m.BITTI, CURRENT_TIMESTAMP) FROM LAV_SMS m JOIN LAV_SMS_GONDERIM g ON "
                "g.SIRA = m.GONDERIM WHERE m.RAPOR = ? AND DATEDIFF(SECOND, m.BITTI, CURRENT_TIMESTAMP) >= ? "
                "AND (m.RAPORTARIHI IS NULL OR DATEDIFF(SECOND, m.RAPORTARIHI, CURRENT_TIMESTAMP) >= ?) "
                "ORDER BY m.GONDERIM, m.SIRA")
                .arg(qMax(1, limit)),
            {deliveryText(Delivery::Pending), timing.firstSeconds, timing.everySeconds});
        for (const db::Row& r : rows) {
            ReportDue d;
            d.key = {r.value(0).toLongLong(), r.value(1).toInt()};
            for (Gateway g : {Gateway::Cmfcell, Gateway::Mobilus, Gateway::Netgsm, Gateway::Generic})
                if (gatewayKey(g) == r.value(2).toString())
                    d.gateway = g;
            d.account = r.value(3).toLongLong();
            d.reference = r.value(4).toString();
            d.number = r.value(5).toString();
            // The message has reached the age at which asking ends; recordReport then closes it
            // even if the answer is still pending.
            d.last = r.value(6).toLongLong() >= timing.forSeconds;
            w.exec(QStringLiteral(
                       "UPDATE LAV_SMS SET RAPORTARIHI = CURRENT_TIMESTAMP WHERE GONDERIM = ? AND SIRA = ?"),
                   {d.key.pass, d.key.sira});
            due.append(d);
        }
    });
    if (o)
        out = due;
    return o;
}

db::Outcome recordReport(QSqlDatabase db, const ReportDue& due, Delivery result, const QString& answer,
                         const QString& failure, const QString& sender) {
    return runRetried(db, [&](db::Work& w) {
        // On the last try a pending result becomes the no-report text, which ends the asking;
        // before that the pending text is written back and another turn follows.
        const QString report =
            result == Delivery::Pending && due.last ? noReportText() : deliveryText(result);
        w.exec(QStringLiteral(
                   "UPDATE LAV_SMS SET RAPOR = ?, RAPORTARIHI = CURRENT_TIMESTAMP WHERE GONDERIM = ? AND "
                   "SIRA = ?"),
               {report, due.key.pass, due.key.sira});
        // The SELECT takes DENEME, KARTID and NUMARA from the message as it stands, and TUR tells
        // this row from those recordAttempt writes for the sending.
        w.exec(QStringLiteral(
                   "INSERT INTO LAV_SMS_CEVAP (GONDERIM, SIRA, DENEME, TARIH, TUR, SONUC, CEVAP, HATA, "
                   "GONDERICI, KARTID, NUMARA) SELECT GONDERIM, SIRA, DENEME, CURRENT_TIMESTAMP, ?, ?, ?, ?, "
                   "?, KARTID, NUMARA FROM LAV_SMS WHERE GONDERIM = ? AND SIRA = ?"),
               {QStringLiteral("rapor"), report, orNull(fit(answer, 500)), orNull(fit(failure, 500)), sender,
                due.key.pass, due.key.sira});
    });
}

// --- reminders --------------------------------------------------------------------------------

db::Outcome queueDayReminders(QSqlDatabase db, const QDate& day, const QString& institutionTitle,
                              const SmsAccount& account, const QString& workstation, ReminderRun* run) {
    ReminderRun made;
    // Two workstations queueing the same day: the second one's unit meets the first one's rows in
    // the unique key of the reminded appointments and is run again, and then finds them reminded.
    db::Outcome o;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        o = db::runUnit(db, [&](db::Work& w) {
            made = {};
            QList<SmsRecipient> due;
            QHash<qint64, QDateTime> starts;
            for (const appointments::Appointment& a : appointments::readOccurrences(w, day, day)) {
                if (a.labelColor.isEmpty())
                    continue;
                // Looked up by appointment and day, so an appointment that recurs is reminded for
                // each of its days.
                if (w.scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM LAV_SMS_HATIRLATMA WHERE RANDEVUID = ? AND GUN = ?"),
                             {a.id, day})
                        .toInt() > 0)
                    continue;
                // The appointment's id travels in the origin into the jobs, where it finds the
                // start time and the row to mark.
                due.append({a.id, trimBlanks(a.location),
                            reminderText(a.caption, a.start.date(), institutionTitle).left(300), a.caption,
                            SmsOrigin{0, a.id, day}});
                starts.insert(a.id, a.start);
            }
            const SmsPlan plan = reminderPlan(account.type, due);
            made.leftOut = int(plan.skipped.size() + plan.refused.size());
            // A fault of the plan ends the unit with its text, so nothing is queued or marked.
            if (plan.fault)
                throw db::DbFailure(*plan.fault);
            // Only the ones queued count as reminded: a number mended later still gets its reminder.
            Repeated reminded(
                w, QStringLiteral("INSERT INTO LAV_SMS_HATIRLATMA (RANDEVUID, GUN, GONDERIM, TARIH) "
                                  "VALUES (?, ?, ?, CURRENT_TIMESTAMP)"));
            qint64 pass = 0;
            if (!plan.jobs.isEmpty()) {
                // No owner is given, so the pass goes on after the session ends and does not stop
                // for the question.
                NewPass np{automaticScreen(), QStringLiteral("Otomatik"), workstation,
                           account.number,    plan.jobs.first().gateway,  plan.pauseMs};
                np.jobs = plan.jobs;
                pass = insertPass(w, np, int(np.jobs.size()));
                Repeated message(
                    w, QStringLiteral("INSERT INTO LAV_SMS (GONDERIM, SIRA, KAYNAK, RANDEVUID, RANDEVUGUNU, "
                                      "AD, NUMARA, METIN, DURUM, DENEME, GECERLILIK, BITTI) VALUES (?, ?, "
                                      "?, ?, ?, ?, ?, ?, ?, 0, ?, CURRENT_TIMESTAMP)"));
                int sira = 0;
                // The start of the appointment is the expiry: a reminder still waiting after it is
                // cancelled by claimNext.
                for (const SmsJob& j : plan.jobs)
                    message.run({pass, ++sira, QVariant(QMetaType(QMetaType::LongLong)), j.origin.appointment,
                                 day, orNull(fit(j.name, 120)), j.number, j.text, s(State::Waiting),
                                 orNull(starts.value(j.origin.appointment))});
            }
            // Marked in the same unit as the messages: a mark without its message would lose the
            // reminder, and a message without its mark would be queued again by the next run.
            for (const SmsJob& j : plan.jobs)
                reminded.run({j.origin.appointment, day, pass});
            made.queued = int(plan.jobs.size());
            made.pass = pass;
        });
        // Only a collision on the reminded appointments is worth another run; success or any other
        // error ends the loop.
        if (o || !o.serverError.contains(QLatin1String("LAV_SMS_HATIRLATMA_GUN")))
            break;
    }
    // A day with nothing to remind is a success too, with queued and pass both 0.
    if (o && run)
        *run = made;
    return o;
}

} // namespace messaging::outbox
