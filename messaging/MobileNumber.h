#pragma once
#include "messaging/SmsRequests.h"

#include <QString>
#include <optional>

namespace messaging {

// The one reading of a Turkish mobile number, whatever form the card or the user wrote it in:
// blanks, dashes, dots, slashes and brackets are dropped, then a "+90", "0090" or "90" country
// prefix and a trunk "0" before the ten digits. What is left must be ten digits starting with 5
// (5xxxxxxxxx); anything else (a landline, too few or too many digits, letters, another
// country's prefix) is no mobile number and gives nothing.
std::optional<QString> mobileNumber(QStringView typed);

// The number as a gateway's request carries it, from the ten digits of mobileNumber: CMFCell and
// Mobilus take the ten digits (5xxxxxxxxx), NetGSM the country code before them (905xxxxxxxxx).
QString gatewayNumber(Gateway gateway, const QString& mobile);

} // namespace messaging
