/*
 * Turns message and pass states into the Turkish texts kept in the database and back, and decides
 * what a finished attempt leads to. The sender hands judgeAttempt the result of a post, the
 * attempts made and the retry policy; the Judgement it gets back is what the store then writes,
 * with the wait from retryPauseMs when the message goes again. The functions work on their
 * arguments alone, without a clock, a database or shared state that changes.
 */
#include "messaging/OutboxRules.h"

namespace messaging::outbox {

namespace {
// stateFromText searches only this list: a state left out of it could be stored but would not be
// recognised when read back.
constexpr State kStates[] = {State::Waiting, State::Sending,   State::Sent,
                             State::Failed,  State::Cancelled, State::Unknown};
constexpr PassState kPassStates[] = {PassState::Running, PassState::Asking, PassState::Cancelled,
                                     PassState::Stopped, PassState::Closed, PassState::Done};
} // namespace

// The store writes these texts to DURUM and compares with them there, so a changed word would
// leave the rows already stored unmatched.
QString stateText(State state) {
    switch (state) {
    case State::Waiting:
        return QStringLiteral("bekliyor");
    case State::Sending:
        return QStringLiteral("gönderiliyor");
    case State::Sent:
        return QStringLiteral("gönderildi");
    case State::Failed:
        return QStringLiteral("başarısız");
    case State::Cancelled:
        return QStringLiteral("iptal");
    case State::Unknown:
        return QStringLiteral("durumu bilinmiyor");
    }
    return {};
}

std::optional<State> stateFromText(const QString& text) {
    for (State s : kStates)
        if (stateText(s) == text)
            return s;
    return std::nullopt;
}

bool isFinal(State state) {
    return state != State::Waiting && state != State::Sending;
}

QString passStateText(PassState state) {
    switch (state) {
    case PassState::Running:
        return QStringLiteral("sürüyor");
    case PassState::Asking:
        return QStringLiteral("soruluyor");
    case PassState::Cancelled:
        return QStringLiteral("iptal");
    case PassState::Stopped:
        return QStringLiteral("durduruldu");
    case PassState::Closed:
        return QStringLiteral("kapandı");
    case PassState::Done:
        return QStringLiteral("bitti");
    }
    return {};
}

std::optional<PassState> passStateFromText(const QString& text) {
    for (PassState s : kPassStates)
        if (passStateText(s) == text)
            return s;
    return std::nullopt;
}

bool passIsLive(PassState state) {
    return state == PassState::Running || state == PassState::Asking;
}

QString cancelReason(PassState state) {
    switch (state) {
    case PassState::Cancelled:
        return QStringLiteral("Gönderim iptal edildiği için gönderilmedi.");
    case PassState::Stopped:
        return QStringLiteral("Sms sunucusu cevap vermediği için gönderim durduruldu; gönderilmedi.");
    case PassState::Closed:
        return QStringLiteral("Gönderimi başlatan program kapandığı için gönderilmedi.");
    case PassState::Running:
    case PassState::Asking:
    case PassState::Done:
        break;
    }
    return {};
}

// With firstPauseMs = 2000 the pauses are 2000, 4000 and 8000 ms after the first, second and third
// attempt. A setting below 1 counts as 1 ms, and no pause exceeds a day.
int retryPauseMs(const RetryPolicy& policy, int attemptsMade) {
    qint64 pause = qMax(1, policy.firstPauseMs);
    // Doubling stops once a day is reached, so a large attempt count can neither run long nor
    // overflow.
    for (int i = 1; i < attemptsMade && pause < 24 * 3600 * 1000; ++i)
        pause *= 2;
    return int(qMin<qint64>(pause, 24 * 3600 * 1000));
}

Judgement judgeAttempt(const SmsResult& r, int attemptsMade, const RetryPolicy& policy) {
    Judgement j;
    if (r.ok) {
        j.state = State::Sent;
        return j;
    }
    auto retryOrFail = [&] {
        // With retries = 3, attempts 1 to 3 lead to another one and the fourth fails for good.
        if (attemptsMade <= policy.retries) {
            j.state = State::Waiting;
            j.retryAfterMs = retryPauseMs(policy, attemptsMade);
        } else {
            j.state = State::Failed;
        }
    };
    switch (r.fault) {
    case PostFault::Cancelled:
        // Abandoned before the request left, the message waits again without a pause and the
        // attempt is not counted.
        j.state = r.mayHaveArrived ? State::Unknown : State::Waiting;
        j.attemptMade = r.mayHaveArrived;
        return j;
    case PostFault::NoConnection:
        j.unanswered = true;
        retryOrFail();
        return j;
    case PostFault::Timeout:
        j.unanswered = true;
        if (r.mayHaveArrived)
            j.state = State::Unknown;
        else
            retryOrFail();
        return j;
    case PostFault::ClosedUnanswered:
    case PostFault::CutShort:
    case PostFault::NotHttp:
        j.state = r.mayHaveArrived ? State::Unknown : State::Failed;
        return j;
    case PostFault::NotConfigured:
        j.state = State::Failed;
        return j;
    case PostFault::None:
        break;
    }
    // With no fault in the transport the HTTP status decides: 503 goes again while retries last,
    // 401 fails at once.
    if (r.status >= 500 || r.status == 408 || r.status == 429)
        retryOrFail();
    else
        j.state = State::Failed;
    return j;
}

QString unknownAfterSenderGone() {
    return QStringLiteral(
        "Mesaj gönderilirken gönderen program kapandı; mesajın ulaşıp ulaşmadığı bilinmiyor.");
}

QString expiredText() {
    return QStringLiteral("Mesajın gönderilebileceği süre geçtiği için gönderilmedi.");
}

QString noPasswordHere() {
    return QStringLiteral("Sms hesabının parolası bu bilgisayarda yok.");
}

} // namespace messaging::outbox
