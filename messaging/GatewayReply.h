#pragma once
#include "messaging/SmsRequests.h"

#include <QString>

namespace messaging {

// What a gateway's answer to one message says. A message counts as taken only on the gateway's
// own success answer; everything else (an error code, an empty or cut answer, garbage) is a
// failure, told with the answer's text.
//
// The success answer is a pattern of the settings (a regular expression matched against the whole
// answer with blanks removed at both ends; its first group, when it has one, is the gateway's
// number of the message). Today's answers of the built-in gateways are the defaults:
//   CMFCell and Mobilus (the XML gateways): "ID:" and the message's number, e.g. "ID:48213377";
//   NetGSM (the bulk post): "00", "01" or "02", a blank and the job number, e.g. "00 123456789"
//     (01 and 02 say the gateway corrected the validity dates; the message is queued all the same).
// The generic gateway has no default: without a pattern nothing it answers counts as success.
// NetGSM's error codes are told with their meaning.
struct ReplyVerdict {
    bool accepted = false;
    QString reference; // the gateway's number of the message, when accepted
    QString failure;   // Turkish, when not
};
// With the gateway's default pattern.
ReplyVerdict readReply(Gateway gateway, const QString& body);
ReplyVerdict readReply(Gateway gateway, const QString& body, const QString& successPattern);

// The default success pattern of a gateway (empty for the generic one).
QString defaultSuccessPattern(Gateway gateway);
// Why a pattern cannot be used (empty, or not a regular expression); empty when it can.
QString patternProblem(const QString& pattern);

// The answer's text as a message quotes it: on one line, at most a sentence long.
QString quotedReply(const QString& body);

} // namespace messaging
