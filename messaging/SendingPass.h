#pragma once
#include "messaging/OutboxStore.h"
#include "messaging/SmsSender.h"
#include "session/DeskSecrets.h"

#include <functional>

class Messages;
class QPlainTextEdit;
class QWidget;
class Tdm;

namespace messaging {

// What a screen tells about the pass it starts: its name in the history, and for a pass of the
// reminder list that the appointments it holds are reminded.
struct PassOrigin {
    QString screen;
    bool reminders = false;
};

// Watches a queued pass while the outbox's sender works it off: a progress dialog shows how many
// went, failed and are left (and how many wait for a retry) and offers "İptal", which ends the pass
// (its waiting messages are cancelled, the one in flight abandoned). onResult runs on this thread
// for each message that became final (sent, failed or unknown), as it does. When the gateway stops
// answering, ask(question) is put to the user; No stops the pass. Returns when every message of
// the pass is final. jobs are the pass's messages in their order.
//
// The watch belongs to the window's event loop: when that loop is ended from outside (the session
// ends on a signal and every loop is told to quit), the session's sending ends at once, the
// message in flight is abandoned, no further request leaves, and the report says the session ended.
PassReport watchPass(QWidget* parent, Tdm& dm, qint64 pass, const QList<SmsJob>& jobs,
                     const std::function<void(const SmsResult&)>& onResult = {},
                     const std::function<bool(const QString& question)>& ask = {});

// What every sending screen does on its send command: read the first account (none: say so and
// send nothing) and its password as this workstation holds it (asked once with askPassword when
// it has none), let the screen make the plan from it, let confirm (when given) see the plan and
// call the pass off, write the pass into the outbox, watch it with the replies going into the
// reply box, and end with the completion message only when every message went through, otherwise
// with the failure summary. Nothing is said when the session ended during the pass.
PassReport sendFromScreen(QWidget* parent, Tdm& dm, const PassOrigin& origin,
                          const std::function<SmsPlan(const SmsAccount&)>& makePlan, QPlainTextEdit* replyBox,
                          const deskSecrets::Ask& askPassword,
                          const std::function<bool(const SmsPlan&)>& confirm = {});

// "Başarısızları Yeniden Gönder": the failed and cancelled messages among them go again as a new
// pass through the first account, watched as a screen's pass; the ones whose outcome is unknown
// only when the user says so, after a question that says they may arrive twice. A message already
// sent again is not sent a third time. Nothing to send is said.
PassReport sendAgain(QWidget* parent, Tdm& dm, const QList<outbox::MessageKey>& failed,
                     const QList<outbox::MessageKey>& unknown, QPlainTextEdit* replyBox,
                     const deskSecrets::Ask& askPassword);
QString nothingToSendAgainMessage();
QString unknownAgainQuestion(int unknown);

// The line a screen shows for its last pass: "Son gönderim: 95 gönderildi · 3 başarısız · ...".
QString passLine(const PassReport& report);

// The question for a password this workstation has no copy of: a masked text asked through the
// messages.
deskSecrets::Ask passwordQuestion(Messages& messages);

} // namespace messaging
