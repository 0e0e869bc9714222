#pragma once
#include <QString>

namespace messaging {

// How a message text travels as SMS: its length in the units of the GSM alphabet (the plain
// alphabet every gateway carries; the signs of its extension table, € and the Turkish letters of
// the Turkish shift table take two), the number of SMS it is sent in (160 units in one, 153 in
// each part of a longer one), and the characters no gateway carries in that alphabet (an emoji, a
// letter of another script): each arrives as "?".
struct SmsTextInfo {
    int length = 0;
    int parts = 0;
    QString unsupported; // each such character once, in the order they first come
};
SmsTextInfo smsTextInfo(const QString& sent);

// "Uzunluk: 45 karakter · 1 SMS", and the characters that do not arrive when there are any.
QString smsTextInfoLine(const SmsTextInfo& info);
// The question before sending a text with such characters.
QString unsupportedQuestion(const QString& unsupported);

} // namespace messaging
