#pragma once
#include <QString>

class Settings;

// Secrets that must be given back in clear later (the SMTP password an institution presents to
// its mail server, the SMS gateway's password), kept protected wherever they are stored. A
// protected value is a self-describing text: a scheme marker, then the sealed bytes. Any other
// text is a value written before values were protected and is handed back as it stands.
//
// Each workstation has a key pair of its own. Its public key is known to every workstation that
// shares the database, so a secret can be sealed for each of them (sealFor); only the workstation
// that holds the private key opens its copy (openSealed). protect/reveal seal for this workstation
// alone (the form values were stored in before copies per workstation).
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The protected text of a secret; an empty text for an empty secret, and on failure.
    virtual QString protect(const QString& clear) = 0;
    // The clear text of a stored value. *ok is false when a protected value cannot be opened (a
    // different key, a damaged value); the result is then empty.
    virtual QString reveal(const QString& stored, bool* ok = nullptr) = 0;

    // This workstation: its name for people, the identity of its key pair (made on first need) and
    // its public key as text. Empty texts when no key can be made.
    virtual QString deskName() = 0;
    virtual QString deskId() = 0;
    virtual QString publicKey() = 0;
    // The secret sealed for the workstation whose public key is given; empty on failure.
    virtual QString sealFor(const QString& publicKey, const QString& clear) = 0;
    // Opens a value sealed for this workstation; *ok false (and an empty result) when it cannot.
    virtual QString openSealed(const QString& sealed, bool* ok) = 0;
};

// The secret store of this installation, on libsodium: values sealed for this workstation alone
// are XSalsa20-Poly1305 secret boxes with a random nonce ("lavsb1:" + base64(nonce | box)); values
// sealed for a workstation are anonymous sealed boxes to its X25519 public key ("lavbx1:" +
// base64). Everything derives from one random key in the installation's settings file
// (owner-only), never in the database; it is made on first need.
class SodiumSecretStore : public SecretStore {
public:
    explicit SodiumSecretStore(Settings& settings);
    QString protect(const QString& clear) override;
    QString reveal(const QString& stored, bool* ok = nullptr) override;
    QString deskName() override;
    QString deskId() override;
    QString publicKey() override;
    QString sealFor(const QString& publicKey, const QString& clear) override;
    QString openSealed(const QString& sealed, bool* ok) override;

    static bool isProtected(const QString& stored);
    static bool isSealedForDesk(const QString& stored);
    static QString keySetting(); // the settings key that holds the base64 key

private:
    bool key(unsigned char* out, bool create);
    bool keyPair(unsigned char* pk, unsigned char* sk);
    Settings& m_settings;
};
