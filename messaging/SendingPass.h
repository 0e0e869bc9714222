#pragma once
#include "messaging/SmsSender.h"

#include <functional>

class QPlainTextEdit;
class QWidget;
class Tdm;

namespace messaging {

// Runs a sending pass off the user-interface thread: the posts go out on a worker thread with its
// own network access, in the plan's order and pacing, while a progress dialog shows how many went,
// failed and are left and offers "İptal". onResult runs on the calling (user-interface) thread
// after each message, in order. Returns when the pass has ended.
PassReport runSendingPass(QWidget* parent, const SmsAccount& account, const GatewaySettings& gateways,
                          const SmsPlan& plan, const std::function<void(const SmsResult&)>& onResult = {});

// What every sending screen does on its send command: read the first account (none: say so and
// send nothing), let the screen make the plan from it, run the pass with the replies going into
// the reply box when the route shows them, and end with the completion message only when every
// message went through, otherwise with the failure summary.
PassReport sendFromScreen(QWidget* parent, Tdm& dm, const std::function<SmsPlan(const SmsAccount&)>& makePlan,
                          QPlainTextEdit* replyBox);

} // namespace messaging
