#pragma once
#include <QString>
#include <optional>

class Tdm;
class QWidget;

namespace messaging {

// The message for a typed number that is no mobile number.
QString notAMobileMessage(const QString& typed);

// A number typed into a screen's recipients ("Ekle", "Telefon Ekle"): read by the number rule (one
// that is no mobile number is refused with a message quoting it), and for a commercial message
// checked against every customer whose mobile it is. When one of them refused commercial SMS (or
// their consent is unknown while unknown states stay out), the user is told and asked whether the
// number is not theirs; only "Evet" takes it. Gives the ten digits to add, or nothing (the user
// has been told why). The customers are looked up on an attachment of its own off the window's
// thread (every card is read), under a progress dialog over parent whose İptal takes nothing.
std::optional<QString> takeTypedNumber(Tdm& dm, const QString& typed, bool commercial, QWidget* parent);

} // namespace messaging
