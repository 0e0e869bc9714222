/*
 * Turns consent channels and states into their Turkish texts and back, and decides from plain
 * values what may be recorded and whom a commercial message may reach. No function keeps state, so
 * results depend on the arguments alone. For a work list, consentChannel picks the channel to
 * check, the newest change on it gives the state, and includedInWorkList turns that state into in
 * or out. The remaining functions word the outcome for the screens.
 */
#include "consent/ConsentRules.h"

namespace consent {

// ConsentStore writes these texts into rows and filters its queries by them, so changing one would
// cut off the rows already stored under the old text.
QString channelText(Channel c) {
    switch (c) {
    case Channel::Sms:
        return QStringLiteral("SMS");
    case Channel::Email:
        return QStringLiteral("E-posta");
    case Channel::Call:
        return QStringLiteral("Arama");
    case Channel::Health:
        return QStringLiteral("Sağlık Verisi");
    }
    return {};
}

std::optional<Channel> channelFromText(const QString& text) {
    // Matching goes through channelText, so the two directions cannot drift apart. A new channel
    // has to be added to this list as well, or its stored text reads back as nothing.
    for (Channel c : {Channel::Sms, Channel::Email, Channel::Call, Channel::Health})
        if (channelText(c) == text)
            return c;
    return std::nullopt;
}

QList<Channel> messageChannels() {
    return {Channel::Sms, Channel::Email, Channel::Call};
}

QString stateText(State s) {
    switch (s) {
    case State::Approved:
        return QStringLiteral("Onaylı");
    case State::Refused:
        return QStringLiteral("Ret");
    case State::Unknown:
        return QStringLiteral("Bilinmiyor");
    }
    return {};
}

State stateFromText(const QString& text) {
    if (text == stateText(State::Approved))
        return State::Approved;
    if (text == stateText(State::Refused))
        return State::Refused;
    return State::Unknown;
}

QStringList sourceTexts() {
    return {wetSignatureSource(), QStringLiteral("Sözlü"), QStringLiteral("Elektronik")};
}

QString wetSignatureSource() {
    return QStringLiteral("Islak imzalı form");
}

QString personalDataChannelText() {
    return QStringLiteral("Kişisel Veriler");
}

QString anonymisedStateText() {
    return QStringLiteral("Anonimleştirildi");
}

// Checks run in order and the first fault found is returned. Setting a state back to Unknown
// passes without a source, but a source that is given must be one of sourceTexts.
QString changeFault(const Change& c) {
    if (c.customer <= 0)
        return QStringLiteral("İzin kaydı için önce müşteri kartını kaydediniz.");
    // Leaves before the source checks, so a refusal is accepted even with an unrecognised source.
    if (c.state == State::Refused)
        return {};
    if (!c.source.isEmpty() && !sourceTexts().contains(c.source))
        return QStringLiteral("İzin kaynağı tanınmıyor: %1").arg(c.source);
    if (c.state == State::Approved && c.source.isEmpty())
        return QStringLiteral("Onay için izin kaynağını seçiniz (Islak imzalı form, Sözlü, Elektronik).");
    // Trimmed, so a version made of blanks counts as missing.
    if (c.state == State::Approved && c.channel == Channel::Health && c.formVersion.trimmed().isEmpty())
        return QStringLiteral("Açık rıza için imzalanan formun sürümünü giriniz.");
    return {};
}

bool isNoChange(const std::optional<Change>& latest, const Change& change) {
    // A note is new information in itself, so the same state and source with a note still counts
    // as a change.
    if (!change.note.trimmed().isEmpty())
        return false;
    if (!latest)
        return change.state == State::Unknown && change.source.isEmpty();
    // The form version is compared for health data alone, because record stores none for the
    // message channels.
    return latest->state == change.state && latest->source == change.source &&
           (change.channel != Channel::Health || latest->formVersion == change.formVersion);
}

QString noChangeMessage() {
    return QStringLiteral("İzin durumu değişmedi; kaydedilecek bir değişiklik yok.");
}

std::optional<Change> latest(const QList<Change>& history, Channel c) {
    // Walks from the end, so the first match is the newest change; a list sorted any other way
    // would give a wrong state.
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (it->channel == c)
            return *it;
    return std::nullopt;
}

State currentState(const QList<Change>& history, Channel c) {
    const std::optional<Change> last = latest(history, c);
    return last ? last->state : State::Unknown;
}

bool includedInWorkList(State s, bool unknownIncluded) {
    switch (s) {
    case State::Approved:
        return true;
    case State::Refused:
        return false;
    case State::Unknown:
        return unknownIncluded;
    }
    return false;
}

std::optional<Channel> consentChannel(WorkListKind kind) {
    switch (kind) {
    case WorkListKind::BulkSms:
    case WorkListKind::OccasionSms:
        return Channel::Sms;
    case WorkListKind::BulkEmail:
        return Channel::Email;
    case WorkListKind::SingleSms:
    case WorkListKind::Reminder:
        return std::nullopt;
    }
    return std::nullopt;
}

QString leftOutSummary(const WorkListCounts& counts) {
    if (counts.leftOut() == 0)
        return {};
    QStringList reasons;
    // A reason with a count of zero is left out: with 0 refused and 4 unknown the text names 4
    // customers and the unknown reason alone.
    if (counts.refused > 0)
        reasons << QStringLiteral("%1 müşteri ileti iznini reddetti").arg(counts.refused);
    if (counts.unknown > 0)
        reasons << QStringLiteral("%1 müşterinin ileti izni bilinmiyor").arg(counts.unknown);
    return QStringLiteral("%1 müşteri listeye alınmadı: %2.")
        .arg(counts.leftOut())
        .arg(reasons.join(QStringLiteral(", ")));
}

QString leftOutSummary(const WorkListSplit& split) {
    return leftOutSummary(
        WorkListCounts{int(split.included.size()), int(split.refused.size()), int(split.unknown.size())});
}

// Refused is looked for across the whole list first, so the order of the customers does not
// matter: {Unknown, Refused} gives Refused. After that an excluded state can only be Unknown. An
// empty list gives Free.
NumberVerdict typedNumberVerdict(const QList<State>& states, bool unknownIncluded) {
    if (states.contains(State::Refused))
        return NumberVerdict::Refused;
    for (State s : states)
        if (!includedInWorkList(s, unknownIncluded))
            return NumberVerdict::Unknown;
    return NumberVerdict::Free;
}

// Meant for the Refused and Unknown verdicts; Free would get the wording for unknown consent.
QString typedNumberQuestion(NumberVerdict verdict, Channel channel, const QString& number,
                            const QStringList& names) {
    const QString whose = names.size() == 1
                              ? QStringLiteral("%1 müşterisine").arg(names.first())
                              : QStringLiteral("%1 müşterilerine").arg(names.join(QStringLiteral(", ")));
    const QString why =
        verdict == NumberVerdict::Refused
            ? QStringLiteral("%1 ile ticari ileti almayı reddetmiştir (Ret)").arg(channelText(channel))
            : QStringLiteral("%1 ile ticari ileti izni bilinmiyor").arg(channelText(channel));
    // The three texts go in with one arg call, so a percent sign followed by a digit inside a
    // customer's name is not taken for a placeholder.
    return QStringLiteral("%1 numarası %2 kayıtlı; bu müşteri %3. Numara listeye eklenmedi.\r"
                          "Numara o müşterinin değilse ve listeye eklensin istiyorsanız \"Evet\"i seçiniz.")
        .arg(number, whose, why);
}

QString refusedWarning(Channel c) {
    return QStringLiteral("Bu müşteri %1 ile ticari ileti almayı reddetmiştir (Ret). Yalnız aldığı hizmetle "
                          "ilgili bilgi "
                          "gönderebilirsiniz.")
        .arg(channelText(c));
}

// Blanks around the refusal text are dropped and trailing blanks of the message are cut before
// joining: "Merhaba  " with " RET " becomes "Merhaba RET". An empty message yields the refusal
// text alone, without a leading blank.
QString withRefusalText(const QString& message, const QString& refusalText) {
    const QString refusal = refusalText.trimmed();
    // The ending is compared on a trimmed copy, but the message is returned untouched, trailing
    // blanks included.
    if (refusal.isEmpty() || message.trimmed().endsWith(refusal))
        return message;
    QString out = message;
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    if (!out.isEmpty())
        out += QLatin1Char(' ');
    return out + refusal;
}

// Measures the joined text itself, so the shown length follows the same blank and no-repeat rules.
// The size counts UTF-16 units, not SMS parts.
int commercialLength(const QString& message, const QString& refusalText) {
    return int(withRefusalText(message, refusalText).size());
}

} // namespace consent
