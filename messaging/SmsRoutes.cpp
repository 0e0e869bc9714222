/*
 * Turns an account type, a message and a list of recipients into a plan of gateway jobs; nothing
 * is sent here. Each of the three planners sets the pause and the reply display, then passes
 * recipients in input order to a shared helper that files them as a job or as skipped. No state is
 * kept between calls.
 */
#include "messaging/SmsRoutes.h"

namespace messaging {

namespace {
const QString kCmfcell = QStringLiteral("CMFCELL");
const QString kKaynak = QStringLiteral("Kaynak Sms");

// A number that is empty or blanks only is never sent: the recipient is reported instead.
void add(SmsPlan& plan, Gateway gateway, const QString& text, const SmsRecipient& r, const QString& number) {
    // The trimmed copy serves only this test; the job takes number as handed in, so trimming is up
    // to the caller.
    if (trimBlanks(number).isEmpty())
        plan.skipped.append(r);
    else
        plan.jobs.append({gateway, text, number, r.row});
}
} // namespace

SmsPlan singleSmsPlan(const QString& accountType, const QString& message, const QStringList& numbers) {
    SmsPlan plan;
    if (accountType == kCmfcell || accountType == kKaynak) {
        const bool cmfcell = accountType == kCmfcell;
        const QString folded = FoldTurkishLetters(message);
        plan.pauseMs = cmfcell ? 1 : 0;
        plan.showReplies = cmfcell;
        for (int i = 0; i < numbers.size(); ++i)
            add(plan, cmfcell ? Gateway::Cmfcell : Gateway::Netgsm, folded, {i, numbers.at(i)},
                numbers.at(i));
    } else if (!numbers.isEmpty()) {
        // Numbers after the first appear neither in jobs nor in skipped, even when the first one
        // is blank.
        add(plan, Gateway::Mobilus, message, {0, numbers.first()}, numbers.first());
    }
    return plan;
}

SmsPlan bulkSmsPlan(const QString& accountType, const QString& message, const QList<SmsRecipient>& ticked) {
    SmsPlan plan;
    const bool cmfcell = accountType == kCmfcell;
    plan.pauseMs = 100;
    plan.showReplies = cmfcell;
    const QString folded = FoldTurkishLetters(message);
    for (const SmsRecipient& r : ticked)
        add(plan, cmfcell ? Gateway::Cmfcell : Gateway::Netgsm, folded, r, trimBlanks(r.number));
    return plan;
}

SmsPlan reminderPlan(const QList<SmsRecipient>& ticked) {
    SmsPlan plan;
    plan.pauseMs = 100;
    plan.showReplies = true;
    for (const SmsRecipient& r : ticked)
        add(plan, Gateway::Cmfcell, trimBlanks(r.text), r, trimBlanks(r.number));
    return plan;
}

} // namespace messaging
