#pragma once
#include <QString>

class Settings;

// Secrets that must be given back in clear later (the SMTP password an institution presents to
// its mail server), kept protected wherever they are stored. A protected value is a self-describing
// text: a scheme marker, then the sealed bytes. Any other text is a value written before values
// were protected and is handed back as it stands.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The protected text of a secret; an empty text for an empty secret, and on failure.
    virtual QString protect(const QString& clear) = 0;
    // The clear text of a stored value. *ok is false when a protected value cannot be opened (a
    // different key, a damaged value); the result is then empty.
    virtual QString reveal(const QString& stored, bool* ok = nullptr) = 0;
};

// The secret store of this installation: XSalsa20-Poly1305 (libsodium's secretbox) with a random
// nonce per value, under a key that lives in the installation's settings file (owner-only), never in
// the database. The key is made on first need. Protected values read "lavsb1:" + base64(nonce | box).
class SodiumSecretStore : public SecretStore {
public:
    explicit SodiumSecretStore(Settings& settings);
    QString protect(const QString& clear) override;
    QString reveal(const QString& stored, bool* ok = nullptr) override;

    static bool isProtected(const QString& stored);
    static QString keySetting(); // the settings key that holds the base64 key

private:
    bool key(unsigned char* out, bool create);
    Settings& m_settings;
};
