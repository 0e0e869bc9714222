/*
 * Turns a password into a bcrypt text through libxcrypt and checks a typed password against a
 * stored one. The shape of the stored text alone decides how verifyPassword compares: a bcrypt
 * text is hashed against, anything else is compared as plain text. No state is kept between calls.
 */
#include "session/PasswordHash.h"

#include <QByteArray>
#include <QRegularExpression>
#include <crypt.h>
#include <cstring>

namespace {
bool constantTimeEquals(const char* a, const char* b) {
    const size_t la = std::strlen(a), lb = std::strlen(b);
    if (la != lb)
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < la; ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString PasswordHashForm(const QString& password, int cost) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), nullptr, 0, salt, sizeof salt))
        return {};
    crypt_data data{};
    const QByteArray pw = password.toUtf8();
    const char* hash = crypt_rn(pw.constData(), salt, &data, sizeof data);
    // Failure shows as a null pointer or a text starting with '*'; both become a null QString.
    if (!hash || hash[0] == '*')
        return {};
    return QString::fromLatin1(hash);
}

bool isPasswordHashForm(const QString& stored) {
    // 4 prefix characters, 2 cost digits, a '$' and 53 more make 60.
    static const QRegularExpression form(QStringLiteral("^\\$2[abyx]\\$\\d\\d\\$[./A-Za-z0-9]{53}$"));
    return form.match(stored).hasMatch();
}

bool verifyPassword(const QString& typed, const QString& stored) {
    // A null value matches nothing; QString's == alone would equate it with an empty typed
    // password.
    if (!isPasswordHashForm(stored))
        return !stored.isNull() && typed == stored;
    crypt_data data{};
    const QByteArray pw = typed.toUtf8();
    const QByteArray setting = stored.toLatin1();
    // The stored hash serves as the setting, since it carries its own prefix, cost and salt.
    const char* hash = crypt_rn(pw.constData(), setting.constData(), &data, sizeof data);
    return hash && hash[0] != '*' && constantTimeEquals(hash, setting.constData());
}
