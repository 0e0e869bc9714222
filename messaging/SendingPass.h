#pragma once
#include "messaging/SmsSender.h"
#include "session/DeskSecrets.h"

#include <functional>

class QPlainTextEdit;
class QWidget;
class Tdm;

namespace messaging {

// Runs a sending pass off the user-interface thread: the posts go out on a worker thread with its
// own connections, in the plan's order and pacing, while a progress dialog shows how many went,
// failed and are left and offers "İptal". onResult runs on the calling (user-interface) thread
// after each message, in order. When the gateway stops answering, ask(question) is put to the user
// on this thread while the worker waits; No stops the pass. Returns when the pass has ended.
//
// The pass belongs to the window's event loop: when that loop is ended from outside (the session
// ends on a signal and every loop is told to quit), the pass is cancelled at once, the message in
// flight is abandoned, no further request leaves, and the report says the session ended.
PassReport runSendingPass(QWidget* parent, const SmsAccount& account, const GatewaySettings& gateways,
                          const SmsPlan& plan, const std::function<void(const SmsResult&)>& onResult = {},
                          const std::function<bool(const QString& question)>& ask = {});

// What every sending screen does on its send command: read the first account (none: say so and
// send nothing) and its password as this workstation holds it (asked once with askPassword when
// it has none), let the screen make the plan from it, let confirm (when given) see the plan and
// call the pass off, run the pass with the replies going into the reply box, and end with the
// completion message only when every message went through, otherwise with the failure summary.
// Nothing is said when the session ended during the pass.
PassReport sendFromScreen(QWidget* parent, Tdm& dm, const std::function<SmsPlan(const SmsAccount&)>& makePlan,
                          QPlainTextEdit* replyBox, const deskSecrets::Ask& askPassword,
                          const std::function<bool(const SmsPlan&)>& confirm = {});

// The question for a password this workstation has no copy of: a masked input box.
deskSecrets::Ask passwordDialog(QWidget* parent);

} // namespace messaging
