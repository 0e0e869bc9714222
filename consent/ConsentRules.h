#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Consent of a customer: commercial electronic messages per channel (SMS, e-mail, calls) and the
// explicit consent to process health data. Plain values and rules, no SQL and no widgets.
namespace consent {

enum class Channel { Sms, Email, Call, Health };
enum class State { Approved, Refused, Unknown };

// The stored and shown texts: "SMS", "E-posta", "Arama", "Sağlık Verisi".
QString channelText(Channel c);
std::optional<Channel> channelFromText(const QString& text);
// The channels of commercial messages, in the order the card shows them.
QList<Channel> messageChannels();

// "Onaylı", "Ret", "Bilinmiyor".
QString stateText(State s);
// A stored text that is none of the three reads as Unknown.
State stateFromText(const QString& text);

// Where a consent was given: "Islak imzalı form", "Sözlü", "Elektronik".
QStringList sourceTexts();
QString wetSignatureSource();

// The row the anonymisation leaves in the consent table (its own channel and state).
QString personalDataChannelText(); // "Kişisel Veriler"
QString anonymisedStateText();     // "Anonimleştirildi"

// One change as recorded: one row of LAV_IZIN.
struct Change {
    int customer = 0; // KART.SIRA
    Channel channel = Channel::Sms;
    State state = State::Unknown;
    QDateTime at;
    QString source;
    QString user;
    QString formVersion; // health consent only
    QString note;
};

// Why a change cannot be recorded, in Turkish; empty when it can. A refusal is always accepted
// (from any user, with or without a source); an approval needs a source, and a health-data
// approval the version of the form the customer signed.
QString changeFault(const Change& c);

// Whether recording the change would say nothing new: the same state from the same source (and for
// health data the same form) as the latest change, with no note; with no change recorded yet,
// "Bilinmiyor" without a source or a note.
bool isNoChange(const std::optional<Change>& latest, const Change& change);
QString noChangeMessage();

// The latest change for a channel (the list comes in recording order); nothing when none.
std::optional<Change> latest(const QList<Change>& history, Channel c);

// The customer's state for a channel: the latest of the changes (highest position in the list
// wins; the list comes in recording order). No change: Unknown.
State currentState(const QList<Change>& history, Channel c);

// Whether a commercial work list takes a customer in the given state. "Ret" never; "Onaylı"
// always; "Bilinmiyor" as the installation's setting says.
bool includedInWorkList(State s, bool unknownIncluded);

// The work lists of the messaging screens. Commercial lists (bulk SMS, birthday and anniversary
// SMS, bulk e-mail) take only customers who may receive them on their channel; appointment
// reminders and the single SMS to one customer concern a service and are not filtered.
enum class WorkListKind { BulkSms, OccasionSms, BulkEmail, SingleSms, Reminder };
// The channel whose consent a list needs; nothing for the lists consent does not filter.
std::optional<Channel> consentChannel(WorkListKind kind);

// Work lists: the customers taken and the ones left out, with the count per reason.
struct WorkListSplit {
    QList<int> included;
    QList<int> refused; // state "Ret"
    QList<int> unknown; // state "Bilinmiyor" while the setting leaves them out
    int leftOut() const { return int(refused.size() + unknown.size()); }
};

// The same as counts, for lists built in one statement.
struct WorkListCounts {
    int included = 0;
    int refused = 0;
    int unknown = 0; // left out
    int leftOut() const { return refused + unknown; }
};
QString leftOutSummary(const WorkListCounts& counts);

// The text the screens show before they send, e.g. "3 müşteri listeye alınmadı: 2 müşteri ileti
// iznini reddetti, 1 müşterinin izni bilinmiyor." Empty when nobody was left out.
QString leftOutSummary(const WorkListSplit& split);

// A number typed into a commercial pass, against the consent states of every customer whose
// mobile it is: Refused when any of them refused the channel, Unknown when none did but one's state
// is unknown while unknown states stay out of the lists, Free otherwise (also when it is nobody's).
enum class NumberVerdict { Free, Refused, Unknown };
NumberVerdict typedNumberVerdict(const QList<State>& states, bool unknownIncluded);
// The question then asked: who has the number and why it is left out, and whether the user is
// sure it is not theirs ("Evet" takes the number all the same).
QString typedNumberQuestion(NumberVerdict verdict, Channel channel, const QString& number,
                            const QStringList& names);

// The single-message screen's warning when its customer refused the channel.
QString refusedWarning(Channel c);

// A commercial message with the refusal text after it (one blank between), as it is sent. An
// empty refusal text leaves the message as it is; a message that already ends with the refusal
// text does not get it twice.
QString withRefusalText(const QString& message, const QString& refusalText);
// The length the screens show for a commercial message: the message and the appended refusal.
int commercialLength(const QString& message, const QString& refusalText);

} // namespace consent
