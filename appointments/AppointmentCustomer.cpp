/*
 * Runs the customer lookup, leaves the chosen number in the session's CustomerId and reads that
 * customer's name and mobile number for the caller.
 */
#include "appointments/AppointmentCustomer.h"

#include "appointments/AppointmentStore.h"
#include "customers/CustomerLookup.h"
#include "session/Tdm.h"

namespace appointments {

AppointmentCustomer chooseAppointmentCustomer(Tdm& dm, QWidget* parent) {
    const int number = ChooseCustomer(dm, parent);
    dm.CustomerId = QString::number(number);
    AppointmentCustomer out;
    // Without a positive number there is no card to read.
    if (number <= 0)
        return out;
    const db::Outcome o =
        AppointmentStore(dm.database()).customer(number, &out.fullName, &out.mobile, &out.found);
    if (!o) {
        dm.messages().error(o.error);
        out.found = false;
    }
    return out;
}

} // namespace appointments
