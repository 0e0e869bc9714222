/*
 * Replaces the whole SMS recipient, so no earlier recipient's name stays behind.
 */
#include "customers/CustomerSession.h"

#include "session/Tdm.h"

namespace customers {

void setSmsRecipient(Tdm& dm, const QString& mobile) {
    dm.SmsRecipientPhone = mobile;
    dm.SmsRecipientName.clear();
    dm.SmsRecipientExtra.clear();
}

} // namespace customers
