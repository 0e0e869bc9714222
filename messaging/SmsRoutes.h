#pragma once
#include "messaging/SmsRequests.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace messaging {

// Where a recipient comes from beyond its list: the customer's card (0 when not known) and, for a
// reminder, the appointment and the day it is on (an occurrence of a series is one of its days).
struct SmsOrigin {
    qint64 customer = 0;
    qint64 appointment = 0;
    QDate day = {};
};

// One message to one mobile number (ten digits) through one gateway. row names the recipient in
// the screen's list (list position, or the work list's SIRA) so that the result finds its way
// back; name is who the recipient is, for the messages.
struct SmsJob {
    Gateway gateway = Gateway::Cmfcell;
    QString text = {};
    QString number = {};
    qint64 row = -1;
    QString name = {};
    SmsOrigin origin = {};
};

// A recipient of a list: its key in the list, its number as stored or typed, its own text where
// it has one, and its name (the customer's, or the appointment's).
struct SmsRecipient {
    qint64 row = -1;
    QString number = {};
    QString text = {};
    QString name = {};
    SmsOrigin origin = {};
};

// What a sending pass will do: the jobs in order, the pause after each, and the recipients left
// out, for an empty number or for one that is no mobile number. fault, when set, is why nothing
// can be sent at all (an account type that names no gateway).
struct SmsPlan {
    QList<SmsJob> jobs = {};
    int pauseMs = 0;
    QList<SmsRecipient> skipped = {};
    QList<SmsRecipient> refused = {};
    std::optional<QString> fault = {};
};

// Every screen sends through the gateway of the account's type (gatewayForType), to each of its
// numbers in its turn; the texts go as each screen prepares them, made safe for a request
// (smsSafeText). The generic gateway takes the text folded, or as typed when its settings say that
// it carries Turkish letters (genericKeepsLetters).
// Single SMS: folded (the Mobilus text as typed), 1 ms apart on CMFCell, no pause otherwise.
SmsPlan singleSmsPlan(const QString& accountType, const QString& message, const QStringList& numbers,
                      bool genericKeepsLetters = false);
// Bulk SMS: the ticked rows, folded, 100 ms apart.
SmsPlan bulkSmsPlan(const QString& accountType, const QString& message, const QList<SmsRecipient>& ticked,
                    bool genericKeepsLetters = false);
// Reminders: each row's own text with blanks removed at both ends, not folded, 100 ms apart.
SmsPlan reminderPlan(const QString& accountType, const QList<SmsRecipient>& ticked);

} // namespace messaging
