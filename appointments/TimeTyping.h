#pragma once

class QTimeEdit;

namespace appointments {

// A time typed over the whole selected field starts from the hours: Qt's time field otherwise
// refuses the digits (or lets them land in the minutes), and "0930" typed over "10:00" stays
// "10:00". A time field of the appointment screens takes this once, when it is made.
void typeTimesFromTheHours(QTimeEdit* edit);

} // namespace appointments
