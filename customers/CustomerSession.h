#pragma once
#include <QString>

class Tdm;

// Session fields the customer card hands to the screens it opens.
namespace customers {

// Before the single-SMS screen: the recipient is the card's mobile number; the name and the third
// recipient value are cleared.
void setSmsRecipient(Tdm& dm, const QString& mobile);

} // namespace customers
