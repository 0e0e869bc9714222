/*
 * Turns an account type, a message and a list of recipients into a plan of jobs, without sending
 * anything. Each plan function first looks up the gateway and returns with only the fault set when
 * there is none. Otherwise it sets the pause, prepares the text and passes the recipients in order
 * to add, which files each as a job, skipped or refused.
 */
#include "messaging/SmsRoutes.h"

#include "messaging/MobileNumber.h"

namespace messaging {

namespace {

// A number that is empty or blanks only is skipped; one that is no mobile number is refused;
// either way the recipient is reported instead of being sent to.
void add(SmsPlan& plan, Gateway gateway, const QString& text, const SmsRecipient& r) {
    // A job carries the number as mobileNumber returns it, while a skipped or refused recipient
    // keeps the number as entered, so a message can show it.
    if (trimBlanks(r.number).isEmpty())
        plan.skipped.append(r);
    else if (const std::optional<QString> mobile = mobileNumber(r.number))
        plan.jobs.append({gateway, text, *mobile, r.row, r.name, r.origin});
    else
        plan.refused.append(r);
}

// The plan's gateway, or its fault when the account's type names none.
std::optional<Gateway> gatewayOf(SmsPlan& plan, const QString& accountType) {
    const std::optional<Gateway> g = gatewayForType(accountType);
    if (!g)
        plan.fault = unknownTypeMessage(accountType);
    return g;
}

} // namespace

SmsPlan singleSmsPlan(const QString& accountType, const QString& message, const QStringList& numbers,
                      bool genericKeepsLetters) {
    SmsPlan plan;
    const std::optional<Gateway> gateway = gatewayOf(plan, accountType);
    if (!gateway)
        return plan;
    const QString safe = smsSafeText(message);
    const bool asTyped =
        *gateway == Gateway::Mobilus || (*gateway == Gateway::Generic && genericKeepsLetters);
    // FoldTurkishLetters also trims, so a folded text loses its outer blanks while a text sent as
    // typed keeps them.
    const QString text = asTyped ? safe : FoldTurkishLetters(safe);
    plan.pauseMs = *gateway == Gateway::Cmfcell ? 1 : 0;
    // The typed number also serves as the name, so messages can still show what was entered after
    // the job's number has been rewritten.
    for (int i = 0; i < numbers.size(); ++i)
        add(plan, *gateway, text, {i, numbers.at(i), {}, numbers.at(i)});
    return plan;
}

SmsPlan bulkSmsPlan(const QString& accountType, const QString& message, const QList<SmsRecipient>& ticked,
                    bool genericKeepsLetters) {
    SmsPlan plan;
    const std::optional<Gateway> gateway = gatewayOf(plan, accountType);
    if (!gateway)
        return plan;
    plan.pauseMs = 100;
    const QString safe = smsSafeText(message);
    // Unlike in singleSmsPlan, Mobilus gets the folded text here, and a text that keeps its
    // letters is still trimmed.
    const QString text =
        *gateway == Gateway::Generic && genericKeepsLetters ? trimBlanks(safe) : FoldTurkishLetters(safe);
    for (const SmsRecipient& r : ticked)
        add(plan, *gateway, text, r);
    return plan;
}

SmsPlan reminderPlan(const QString& accountType, const QList<SmsRecipient>& ticked) {
    SmsPlan plan;
    const std::optional<Gateway> gateway = gatewayOf(plan, accountType);
    if (!gateway)
        return plan;
    plan.pauseMs = 100;
    // Cleaning comes before trimming because it can expose a blank: in "abc" plus blank plus
    // U+007F, the blank becomes the last character only once the control character is gone.
    for (const SmsRecipient& r : ticked)
        add(plan, *gateway, trimBlanks(smsSafeText(r.text)), r);
    return plan;
}

} // namespace messaging
