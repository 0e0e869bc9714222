#pragma once
#include <QString>

class QWidget;
class Tdm;

namespace messaging {

// "Müşteriye Sms Gönder" of the customer card: hands the card's mobile number (EVCEP) to the single
// SMS screen and opens it modally. The card cannot see this folder; the application gives the card
// this function as its SMS opener.
void openSmsForCustomer(Tdm& dm, const QString& mobile, QWidget* parent);

} // namespace messaging
