/*
 * Seals secrets as marked base64 text and opens them again with libsodium. One random master key,
 * kept in the settings, seals and opens this workstation's own values directly; the key pair for
 * values exchanged between workstations is derived from the same key whenever it is needed. The
 * marker at the front of a stored text decides which of the two ways of opening applies. libsodium
 * must be initialised before a key is made or used, so the entry points check sodiumReady before
 * they call key.
 */
#include "session/SecretStore.h"

#include "session/Settings.h"

#include <QByteArray>
#include <sodium.h>

namespace {
// The markers are part of the stored format. If this one changed, reveal would take older sealed
// values for plain text and hand them back still sealed.
const QString kMarker = QStringLiteral("lavsb1:");
const QString kDeskMarker = QStringLiteral("lavbx1:");
// The derivation context of the workstation's key pair (eight characters, libsodium's KDF).
constexpr char kPairContext[crypto_kdf_CONTEXTBYTES + 1] = "lavmasa1";

// The static runs sodium_init once, on the first call, and keeps the result. sodium_init gives 0
// on success, 1 when already initialised and -1 on failure, hence the test for >= 0.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

SodiumSecretStore::SodiumSecretStore(Settings& settings) : m_settings(settings) {}

// Under another name the stored key would not be found, and the next protect would make a new one
// that opens none of the older values.
QString SodiumSecretStore::keySetting() {
    return QStringLiteral("gizli/anahtar");
}

bool SodiumSecretStore::isProtected(const QString& stored) {
    return stored.startsWith(kMarker);
}

// Fills out, which must have room for crypto_secretbox_KEYBYTES (32) bytes. With create false a
// missing key is a failure: reveal asks this way because a new key could not open an old value.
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
    // Layout: 24 bytes of nonce, 16 of authentication tag, then the encrypted text. An 8-byte
    // password gives 48 bytes, 64 base64 characters, and 71 with the marker.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under one key. It is no secret, and it travels in front of the box
    // because opening needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, k);
    // Unlike a plain memset, sodium_memzero is not dropped by the optimiser when the buffer is not
    // read again.
    sodium_memzero(k, sizeof k);
    return kMarker + QString::fromLatin1(sealed.toBase64());
}

QString SodiumSecretStore::reveal(const QString& stored, bool* ok) {
    // Set first because an unmarked value counts as a success and returns early.
    if (ok)
        *ok = true;
    if (!isProtected(stored))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    unsigned char k[crypto_secretbox_KEYBYTES];
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The length test also keeps the size of message below from going negative.
    if (!sodiumReady() || sealed.size() < overhead || !key(k, false)) {
        if (ok)
            *ok = false;
        return {};
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, '\0');
    // The tag is checked before anything is decrypted, so a changed byte or another key ends here
    // as false, not as garbled text.
    const bool opened =
        crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce, k) == 0;
    sodium_memzero(k, sizeof k);
    if (ok)
        *ok = opened;
    return opened ? QString::fromUtf8(message) : QString();
}

bool SodiumSecretStore::isSealedForDesk(const QString& stored) {
    return stored.startsWith(kDeskMarker);
}

// The same master key gives the same pair each time, so the pair itself is never stored. A missing
// master key is made here. The caller wipes sk.
bool SodiumSecretStore::keyPair(unsigned char* pk, unsigned char* sk) {
    unsigned char master[crypto_secretbox_KEYBYTES];
    if (!sodiumReady() || !key(master, true))
        return false;
    static_assert(crypto_kdf_KEYBYTES == crypto_secretbox_KEYBYTES);
    unsigned char seed[crypto_box_SEEDBYTES];
    // Subkey number 1 and the context select the seed. With either changed the pair would differ,
    // and copies already sealed for this workstation would no longer open.
    crypto_kdf_derive_from_key(seed, sizeof seed, 1, kPairContext, master);
    sodium_memzero(master, sizeof master);
    const bool made = crypto_box_seed_keypair(pk, sk, seed) == 0;
    sodium_memzero(seed, sizeof seed);
    return made;
}

QString SodiumSecretStore::deskName() {
    return m_settings.workstation();
}

QString SodiumSecretStore::publicKey() {
    unsigned char pk[crypto_box_PUBLICKEYBYTES], sk[crypto_box_SECRETKEYBYTES];
    if (!keyPair(pk, sk))
        return {};
    sodium_memzero(sk, sizeof sk);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64());
}

// A 16-byte hash of the raw public key, written as 32 hex digits. It stays the same as long as the
// master key does.
QString SodiumSecretStore::deskId() {
    const QByteArray pk = QByteArray::fromBase64(publicKey().toLatin1());
    if (pk.isEmpty())
        return {};
    unsigned char id[16];
    crypto_generichash(id, sizeof id, reinterpret_cast<const unsigned char*>(pk.constData()),
                       static_cast<unsigned long long>(pk.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(id), sizeof id).toHex());
}

// Needs only the receiver's public key and none of this workstation's own, so the sender cannot
// open the result again unless the key was its own.
QString SodiumSecretStore::sealFor(const QString& publicKey, const QString& clear) {
    const QByteArray pk = QByteArray::fromBase64(publicKey.toLatin1());
    // crypto_box_seal reads exactly 32 bytes of key, so a text that decodes to another length is
    // refused first.
    if (clear.isEmpty() || !sodiumReady() || pk.size() != crypto_box_PUBLICKEYBYTES)
        return {};
    const QByteArray message = clear.toUtf8();
    QByteArray sealed(crypto_box_SEALBYTES + message.size(), '\0');
    if (crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data()),
                        reinterpret_cast<const unsigned char*>(message.constData()),
                        static_cast<unsigned long long>(message.size()),
                        reinterpret_cast<const unsigned char*>(pk.constData())) != 0)
        return {};
    return kDeskMarker + QString::fromLatin1(sealed.toBase64());
}

QString SodiumSecretStore::openSealed(const QString& stored, bool* ok) {
    // The reverse of reveal: failure is assumed, and a text without the marker is refused rather
    // than returned as plain.
    if (ok)
        *ok = false;
    if (!isSealedForDesk(stored))
        return {};
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kDeskMarker.size()).toLatin1());
    unsigned char pk[crypto_box_PUBLICKEYBYTES], sk[crypto_box_SECRETKEYBYTES];
    if (sealed.size() < crypto_box_SEALBYTES || !keyPair(pk, sk))
        return {};
    QByteArray message(sealed.size() - crypto_box_SEALBYTES, '\0');
    // Opening takes both halves of the pair, since the nonce of a sealed box is computed from the
    // receiver's public key too.
    const bool opened = crypto_box_seal_open(reinterpret_cast<unsigned char*>(message.data()),
                                             reinterpret_cast<const unsigned char*>(sealed.constData()),
                                             static_cast<unsigned long long>(sealed.size()), pk, sk) == 0;
    sodium_memzero(sk, sizeof sk);
    if (ok)
        *ok = opened;
    return opened ? QString::fromUtf8(message) : QString();
}
