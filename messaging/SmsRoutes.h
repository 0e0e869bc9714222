#pragma once
#include "messaging/SmsRequests.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace messaging {

// One message to one number through one gateway. row names the recipient in the screen's list
// (list position, or the work list's SIRA) so that the result finds its way back.
struct SmsJob {
    Gateway gateway = Gateway::Cmfcell;
    QString text = {};
    QString number = {};
    qint64 row = -1;
};

// A recipient of a list: its key in the list, its number, and its own text where it has one.
struct SmsRecipient {
    qint64 row = -1;
    QString number = {};
    QString text = {};
};

// What a sending pass will do: the jobs in order, the pause after each, whether the replies are
// shown, and the recipients left out because their number is empty.
struct SmsPlan {
    QList<SmsJob> jobs = {};
    int pauseMs = 0;
    bool showReplies = false;
    QList<SmsRecipient> skipped = {};
};

// The route of each screen by account type ("CMFCELL" and "Kaynak Sms", compared exactly).
// Single SMS: CMFCell to every number (folded, 1 ms apart); NetGSM to every number (folded, no
// pause); any other type: Mobilus once to the first number, with the message as typed.
SmsPlan singleSmsPlan(const QString& accountType, const QString& message, const QStringList& numbers);
// Bulk SMS: the ticked rows, CMFCell for "CMFCELL", NetGSM for every other type; folded, numbers
// trimmed, 100 ms apart.
SmsPlan bulkSmsPlan(const QString& accountType, const QString& message, const QList<SmsRecipient>& ticked);
// Reminders: CMFCell whatever the type; each row's own text trimmed and not folded; 100 ms apart.
SmsPlan reminderPlan(const QList<SmsRecipient>& ticked);

} // namespace messaging
