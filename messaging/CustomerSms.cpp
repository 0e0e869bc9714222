/*
 * Hands the number to setSmsRecipient before the SMS screen is built on the same Tdm, then blocks
 * until that screen closes.
 */
#include "messaging/CustomerSms.h"

#include "customers/CustomerSession.h"
#include "messaging/Tfrmteksms.h"

namespace messaging {

void openSmsForCustomer(Tdm& dm, const QString& mobile, QWidget* parent) {
    customers::setSmsRecipient(dm, mobile);
    Tfrmteksms screen(dm, parent);
    screen.exec();
}

} // namespace messaging
