/*
 * Seals short texts with libsodium's secretbox and opens them again. protect and reveal both fetch
 * the key from Settings through key(), but only protect may create one. The marker prefix links
 * the two: protect writes it, and reveal hands back unchanged whatever lacks it.
 */
#include "session/SecretStore.h"

#include "session/Settings.h"

#include <QByteArray>
#include <sodium.h>

namespace {
// Stored values are recognised by this prefix alone, so changing it would make reveal return
// existing sealed values as if they were clear text.
const QString kMarker = QStringLiteral("lavsb1:");

// The static runs sodium_init once per process; it returns 1 when the library was already
// initialised, hence the test for >= 0.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

SodiumSecretStore::SodiumSecretStore(Settings& settings) : m_settings(settings) {}

QString SodiumSecretStore::keySetting() {
    return QStringLiteral("gizli/anahtar");
}

bool SodiumSecretStore::isProtected(const QString& stored) {
    return stored.startsWith(kMarker);
}

// The buffer must have room for crypto_secretbox_KEYBYTES bytes; it is written only when the
// result is true.
bool SodiumSecretStore::key(unsigned char* out, bool create) {
    const QByteArray stored = QByteArray::fromBase64(m_settings.value(keySetting()).toLatin1());
    if (stored.size() == crypto_secretbox_KEYBYTES) {
        std::copy(stored.begin(), stored.end(), out);
        return true;
    }
    if (!create || !stored.isEmpty())
        return false; // a damaged key is never replaced: the values sealed with it would be lost
    crypto_secretbox_keygen(out);
    m_settings.setValue(
        keySetting(),
        QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(out), crypto_secretbox_KEYBYTES).toBase64()));
    return true;
}

QString SodiumSecretStore::protect(const QString& clear) {
    if (clear.isEmpty() || !sodiumReady())
        return {};
    unsigned char k[crypto_secretbox_KEYBYTES];
    if (!key(k, true))
        return {};
    const QByteArray message = clear.toUtf8();
    // Layout is nonce, then MAC and ciphertext. With a 24-byte nonce and a 16-byte MAC, a 10-byte
    // message takes 50 bytes before base64.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, k);
    sodium_memzero(k, sizeof k);
    return kMarker + QString::fromLatin1(sealed.toBase64());
}

QString SodiumSecretStore::reveal(const QString& stored, bool* ok) {
    if (ok)
        *ok = true;
    if (!isProtected(stored))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    unsigned char k[crypto_secretbox_KEYBYTES];
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The size test must come before the subtraction below, which would otherwise go negative. No
    // key is created here, because a new one could not open an old value.
    if (!sodiumReady() || sealed.size() < overhead || !key(k, false)) {
        if (ok)
            *ok = false;
        return {};
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, '\0');
    // The MAC is checked as part of opening, so a wrong key or altered bytes give false rather
    // than garbled text.
    const bool opened =
        crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce, k) == 0;
    sodium_memzero(k, sizeof k);
    if (ok)
        *ok = opened;
    return opened ? QString::fromUtf8(message) : QString();
}
