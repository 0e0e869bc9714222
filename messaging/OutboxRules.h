#pragma once
#include "messaging/SmsSender.h"

#include <QString>
#include <optional>

// The rules of the SMS outbox (LAV_SMS_GONDERIM, LAV_SMS): the states of a message and of a pass as
// they are stored and shown, what an attempt's outcome leads to, and the growing pauses of retries.
namespace messaging::outbox {

// A message: queued, claimed by a sender and on its way, taken by the gateway, refused or given up,
// called off before it went, or gone out without an answer (it may have arrived: only a user sends
// it again).
enum class State { Waiting, Sending, Sent, Failed, Cancelled, Unknown };
QString
stateText(State state); // "bekliyor", "gönderiliyor", "gönderildi", "başarısız", "iptal", "durumu bilinmiyor"
std::optional<State> stateFromText(const QString& text);
// Sent, failed, cancelled and unknown messages change no more on their own.
bool isFinal(State state);

// A pass: its messages are being sent; it waits for the answer to the question that the gateway
// stopped answering; the user called it off; the user stopped it after that question; the session
// that watched it ended; every message of it is final.
enum class PassState { Running, Asking, Cancelled, Stopped, Closed, Done };
QString passStateText(PassState state); // "sürüyor", "soruluyor", "iptal", "durduruldu", "kapandı", "bitti"
std::optional<PassState> passStateFromText(const QString& text);
// Whether its waiting messages may still be claimed (Running) or may be again (Asking).
bool passIsLive(PassState state);
// Why the waiting messages of a pass that ended in this state were not sent.
QString cancelReason(PassState state);

// Retries of an answer that may pass later: this many after the first attempt, the first one after
// firstPauseMs, each further one after twice the pause before it.
struct RetryPolicy {
    int retries = 3;
    int firstPauseMs = 2000;
};
// The pause before the next attempt after attemptsMade attempts (1: after the first).
int retryPauseMs(const RetryPolicy& policy, int attemptsMade);

// What one attempt leads to. A message goes again on its own only when nothing of it can have
// arrived or the gateway said it failed and may take it later: no connection could be made, a
// time-out before the request had left, an HTTP answer 5xx, 408 or 429. An answer the gateway will
// not change its mind on (a refused number, a wrong password, any other error) fails at once. A
// request that had left but brought no whole answer (a time-out, a closed connection, an answer cut
// short) is unknown, never retried: the customer may have it already. unanswered marks what counts
// towards the question whether to go on (no connection, a time-out).
struct Judgement {
    State state = State::Failed;
    int retryAfterMs = -1; // >= 0 with State::Waiting: the next attempt not before then
    bool unanswered = false;
    bool attemptMade = true; // false: abandoned before the request left (cancelled): not counted
};
Judgement judgeAttempt(const SmsResult& result, int attemptsMade, const RetryPolicy& policy);

// The texts of the failures the outbox itself writes.
QString unknownAfterSenderGone();
QString expiredText();
QString noPasswordHere();

} // namespace messaging::outbox
