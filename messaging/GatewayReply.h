#pragma once
#include "messaging/SmsRequests.h"

#include <QString>

namespace messaging {

// What a gateway's answer to one message says. A message counts as taken only on the gateway's
// own success answer; everything else (an error code, an empty or cut answer, garbage) is a
// failure, told with the answer's text.
//
// The success answers recognised, one form per gateway:
//   CMFCell and Mobilus (the XML gateways): "ID:" and the message's number, e.g. "ID:48213377";
//   NetGSM (the bulk post): "00", "01" or "02", a blank and the job number, e.g. "00 123456789"
//     (01 and 02 say the gateway corrected the validity dates; the message is queued all the same).
// NetGSM's error codes are told with their meaning.
struct ReplyVerdict {
    bool accepted = false;
    QString reference; // the gateway's number of the message, when accepted
    QString failure;   // Turkish, when not
};
ReplyVerdict readReply(Gateway gateway, const QString& body);

// The answer's text as a message quotes it: on one line, at most a sentence long.
QString quotedReply(const QString& body);

} // namespace messaging
