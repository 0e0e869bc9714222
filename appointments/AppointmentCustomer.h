#pragma once
#include <QString>

class QWidget;
class Tdm;

namespace appointments {

// The customer an appointment is for, taken with the customer lookup: the number goes into
// CustomerId (0 when the lookup was closed without a choice); found tells whether a card with
// that number gave its name ("ADI SOYADI") and mobile number (EVCEP).
struct AppointmentCustomer {
    bool found = false;
    QString fullName;
    QString mobile;
};
AppointmentCustomer chooseAppointmentCustomer(Tdm& dm, QWidget* parent);

} // namespace appointments
