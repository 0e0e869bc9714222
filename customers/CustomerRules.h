#pragma once
#include <QString>
#include <QVariant>

// Rules of the customer card over plain values: no SQL, no widgets.
namespace customers {

// The card's header: first name and surname joined by one blank, a to z raised (Turkish letters
// stay as stored). Blanks at either end of the parts (imported names keep one) are not doubled.
QString customerHeader(const QString& name, const QString& surname);

// The refusal of a save that lacks the customer number, the first name or the surname; empty
// when the card may be saved.
QString missingCardFields(const QVariant& number, const QString& name, const QString& surname);

// KART.SIRA as the decimal text the session carries in CustomerId ("12"); empty for no customer.
QString customerIdText(const QVariant& sira);

} // namespace customers
