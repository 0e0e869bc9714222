#pragma once
#include "db/UnitOfWork.h"
#include "messaging/OutboxRules.h"
#include "messaging/SmsRoutes.h"
#include "messaging/SmsStore.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// The SQL of the SMS outbox: queueing a pass, the senders' claims and results, the watch of a
// pass, sending failed messages again, the history, delivery reports and the automatic reminders.
// Every value is bound; the units that two senders (or a sender and a screen) may run against the
// same rows are run again in a fresh transaction when they collide.
namespace messaging::outbox {

// The longest text a message keeps (LAV_SMS.METIN).
inline constexpr int kTextLength = 2000;

// A pass to queue: the screen it comes from (the history's "Ekran"), who queued it, the account and
// gateway it goes through, the pause between its messages, the sender of the session that watches
// it (empty: nobody's, any sender works it off) and its messages in order.
struct NewPass {
    QString screen;
    QString user;
    QString workstation;
    qint64 account = 0;
    Gateway gateway = Gateway::Cmfcell;
    int pauseMs = 0;
    QString owner = {};
    QList<SmsJob> jobs = {};
    // Reminders: each appointment and day is recorded as reminded (LAV_SMS_HATIRLATMA), and the
    // message is not sent after the appointment's start (validUntil per job, by the appointment).
    bool reminders = false;
    QHash<qint64, QDateTime> appointmentStarts = {};
};

// The screens' names in the history.
QString singleScreen();    // "Tek Tek Sms"
QString birthdayScreen();  // "Doğum Günü Sms"
QString weddingScreen();   // "Evlilik Yıldönümü Sms"
QString bulkScreen();      // "Toplu Sms"
QString reminderScreen();  // "Randevu Hatırlatma"
QString automaticScreen(); // "Otomatik Hatırlatma"
QString resendScreen();    // "Yeniden Gönderim"
QStringList screenNames();

// The message when a text does not fit LAV_SMS.METIN.
QString textTooLongMessage();

// Writes the pass and its messages (waiting) in one unit; *number receives the pass number.
// stillWanted is asked between rows (a cancel rolls everything back).
db::Outcome queuePass(QSqlDatabase db, const NewPass& pass, qint64* number,
                      const StillWanted& stillWanted = {});

// --- the senders ------------------------------------------------------------------------------

// A sender as LAV_SMS_GONDERICI knows it.
struct SenderRow {
    QString id;
    QString workstation;
    QString machine; // this machine's identity: a sender of this machine whose process is gone is gone
    qint64 pid = 0;
};
// This machine's identity for SenderRow::machine.
QString thisMachine();

// Makes the sender known, or says again that it is alive.
db::Outcome heartbeat(QSqlDatabase db, const SenderRow& me);
// Every other sender that is gone (one of this machine whose process has ended, or one that has not
// said it is alive for staleSeconds): its message in flight becomes "durumu bilinmiyor" and the
// passes it watched are closed (their waiting messages "iptal"); its row goes. A message in flight
// of a sender that has no row at all is treated the same way. *marked: the messages made unknown.
db::Outcome collectGoneSenders(QSqlDatabase db, const SenderRow& me, int staleSeconds,
                               const std::function<bool(qint64 pid)>& processAlive, int* marked = nullptr);
// A sender that stops: the passes it watched are closed, its row goes.
db::Outcome closeSender(QSqlDatabase db, const QString& id);

// A pass whose messages may be claimed.
struct LivePass {
    qint64 number = 0;
    qint64 account = 0;
    Gateway gateway = Gateway::Cmfcell;
    int pauseMs = 0;
    bool watched = false;
};
db::Outcome livePasses(QSqlDatabase db, QList<LivePass>& out);

// A message claimed by a sender, with what it needs to send it. attempts counts this one.
struct Claimed {
    LivePass pass;
    int sira = 0;
    int attempts = 1;
    QString text, number, name;
    qint64 customer = 0;
};
// Claims the pass's next waiting message that is due, in one unit: it is "gönderiliyor" and names
// the sender before any request leaves. Messages past their time are cancelled on the way. Nothing
// when none is due; *passDone when none is left at all (the pass is then "bitti"), otherwise
// *nextDueMs when the next one waiting for a retry is due (-1: none waits for one).
db::Outcome claimNext(QSqlDatabase db, const LivePass& pass, const QString& sender,
                      std::optional<Claimed>& out, bool* passDone = nullptr, int* nextDueMs = nullptr);
// Writes how the attempt went: the message's new state, the gateway's answer into the delivery log,
// and for a watched pass the count of unanswered messages in a row; after kUnansweredBeforeAsking
// of them the pass waits for its question. A retry or an abandoned attempt of a pass that has ended
// meanwhile is cancelled instead. awaitReport: the gateway answers report queries.
db::Outcome recordAttempt(QSqlDatabase db, const QString& sender, const Claimed& c, const SmsResult& r,
                          const Judgement& j, bool awaitReport);

// --- the watch of a pass ------------------------------------------------------------------------

struct MessageRow {
    int sira = 0;
    State state = State::Waiting;
    int attempts = 0;
    QString reply, failure, reference;
    int source = -1; // the row of the screen's list
    bool retrying() const { return state == State::Waiting && attempts > 0; }
};
struct PassView {
    PassState state = PassState::Running;
    QDateTime serverNow;
    bool inFlight = false;     // a message is "gönderiliyor"
    QList<MessageRow> changed; // the messages changed since the time given
};
// The pass's state, and its messages changed since then (a null time: none).
db::Outcome readPassView(QSqlDatabase db, qint64 pass, const QDateTime& since, PassView& out);
db::Outcome readPassMessages(QSqlDatabase db, qint64 pass, QList<MessageRow>& out);
db::Outcome waitingCount(QSqlDatabase db, qint64 pass, int& out);
// Ends a live pass (Cancelled, Stopped or Closed): its waiting messages are cancelled with the
// reason. A message in flight finishes as its sender records it.
db::Outcome endPass(QSqlDatabase db, qint64 pass, PassState how);
// The answer to the question of a pass that waits for it: Yes lets it go on, No stops it.
db::Outcome answerQuestion(QSqlDatabase db, qint64 pass, bool goOn);

// --- sending again ----------------------------------------------------------------------------

struct MessageKey {
    qint64 pass = 0;
    int sira = 0;
    bool operator==(const MessageKey&) const = default;
};
// The failed and cancelled messages of the passes that were not sent again yet, and apart the
// unknown ones.
db::Outcome failuresOf(QSqlDatabase db, const QList<qint64>& passes, QList<MessageKey>& failed,
                       QList<MessageKey>& unknown);
// Queues the messages again as a new pass (as they were: recipient, text, list row), in one unit,
// and marks each of them as sent again by it; a message already sent again is left out. *count:
// how many were queued; *jobs: their messages in the new pass's order.
db::Outcome queueAgain(QSqlDatabase db, const QList<MessageKey>& keys, NewPass pass, qint64* number,
                       int* count, QList<SmsJob>* jobs = nullptr);

// --- the history ------------------------------------------------------------------------------

struct HistoryFilter {
    QDate from, to;      // the days the messages were queued on
    qint64 customer = 0; // a customer's messages: by card or by the card's mobile
    QString mobile = {}; // the customer's mobile (ten digits), with customer
    std::optional<State> state = {};
    QString screen = {};
};
struct HistoryRow {
    MessageKey key;
    QDateTime queued;
    QString screen, user, workstation, name, number, text;
    State state = State::Waiting;
    int attempts = 0;
    QDateTime last;
    QString reply, failure, report;
    qint64 resentIn = 0;
};
// The messages of the filter, newest first, after the given one, at most limit of them.
db::Outcome readHistory(QSqlDatabase db, const HistoryFilter& filter, std::optional<MessageKey> after,
                        int limit, QList<HistoryRow>& out);
// The failed (and cancelled) and the unknown messages of the filter not sent again yet.
db::Outcome historyFailures(QSqlDatabase db, const HistoryFilter& filter, QList<MessageKey>& failed,
                            QList<MessageKey>& unknown);

// --- delivery reports -------------------------------------------------------------------------

enum class Delivery { Pending, Delivered, NotDelivered };
QString deliveryText(Delivery d); // "bekleniyor", "iletildi", "iletilmedi"
QString noReportText();           // "rapor alınamadı"
struct ReportDue {
    MessageKey key;
    Gateway gateway = Gateway::Cmfcell;
    qint64 account = 0;
    QString reference, number;
    bool last = false; // the last query: a pending answer now means no report
};
// When reports are asked for: the first query a while after the message (the gateway needs the
// operator's answer first), then again and again, until the report is there or the time is over.
struct ReportTiming {
    int firstSeconds = 120;
    int everySeconds = 600;
    int forSeconds = 3 * 24 * 3600;
};
// Claims up to limit messages whose report is awaited and due, marking the query as made.
db::Outcome claimReports(QSqlDatabase db, int limit, const ReportTiming& timing, QList<ReportDue>& out);
db::Outcome recordReport(QSqlDatabase db, const ReportDue& due, Delivery result, const QString& answer,
                         const QString& failure, const QString& sender);

// --- reminders --------------------------------------------------------------------------------

// The automatic reminders of the day: every appointment the calendar shows on it with a label
// colour that was not reminded for that day yet (by hand or automatically), queued as one pass of
// nobody's in one unit, each recorded as reminded. *queued: messages; *refused: appointments left
// out for a number that is no mobile number (or none).
struct ReminderRun {
    int queued = 0;
    int leftOut = 0;
    qint64 pass = 0;
};
db::Outcome queueDayReminders(QSqlDatabase db, const QDate& day, const QString& institutionTitle,
                              const SmsAccount& account, const QString& workstation, ReminderRun* run);

} // namespace messaging::outbox
