#include "session/SecretStore.h"
#include "session/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The installation's secret store: sealed values open again with the same settings, never with
// another installation's key, and a legacy clear value reads as it stands.
class SecretStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void keyIsMadeOnceAndKeptInTheSettings();
    void otherKeyOrDamageDoesNotOpen_data();
    void otherKeyOrDamageDoesNotOpen();
    void sealedForEachWorkstation();

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    QString settingsFile() { return m_dir.filePath(QStringLiteral("s%1.ini").arg(++m_files)); }
};

void SecretStoreTest::roundTrip_data() {
    QTest::addColumn<QString>("secret");
    QTest::newRow("plain") << "smtp-Parola1";
    QTest::newRow("Turkish letters") << "Şifre.ğüİıöç";
    // A secret that itself starts with the marker must still be sealed, not passed through as if
    // it already were.
    QTest::newRow("marker inside") << "lavsb1:abc";
    QTest::newRow("long") << QString(120, QLatin1Char('x'));
}

void SecretStoreTest::roundTrip() {
    QFETCH(QString, secret);
    Settings settings(settingsFile());
    SodiumSecretStore store(settings);
    const QString sealed = store.protect(secret);
    QVERIFY(SodiumSecretStore::isProtected(sealed));
    QVERIFY(!sealed.contains(secret));
    QVERIFY(sealed.size() <= 400);            // fits the column that keeps it
    QVERIFY(store.protect(secret) != sealed); // a fresh nonce every time
    bool ok = false;
    QCOMPARE(store.reveal(sealed, &ok), secret);
    QVERIFY(ok);
    // A value stored before values were sealed is the password as it stands.
    QCOMPARE(store.reveal(QStringLiteral("eskiparola"), &ok), QStringLiteral("eskiparola"));
    QVERIFY(ok);
    QVERIFY(store.protect(QString()).isEmpty());
}

void SecretStoreTest::keyIsMadeOnceAndKeptInTheSettings() {
    const QString file = settingsFile();
    QString sealed;
    QString key;
    {
        Settings settings(file);
        QVERIFY(settings.value(SodiumSecretStore::keySetting()).isEmpty());
        SodiumSecretStore store(settings);
        QCOMPARE(store.reveal(QStringLiteral("düz")), QStringLiteral("düz")); // reading makes no key
        QVERIFY(settings.value(SodiumSecretStore::keySetting()).isEmpty());
        sealed = store.protect(QStringLiteral("Gizli.1"));
        key = settings.value(SodiumSecretStore::keySetting());
        // The setting holds the key as Base64 text, which must decode to 32 bytes.
        QCOMPARE(QByteArray::fromBase64(key.toLatin1()).size(), 32);
        store.protect(QStringLiteral("Gizli.2"));
        QCOMPARE(settings.value(SodiumSecretStore::keySetting()), key);
    }
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFile::permissions(file) & others, QFile::Permissions());
    // A second Settings and store on the same path act as a later start: the value opens only if
    // the key was read back from the file.
    Settings again(file);
    SodiumSecretStore store(again);
    QCOMPARE(store.reveal(sealed), QStringLiteral("Gizli.1"));
}

void SecretStoreTest::otherKeyOrDamageDoesNotOpen_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("other installation") << "other";
    QTest::newRow("flipped byte") << "flip";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("damaged key") << "key";
}

void SecretStoreTest::otherKeyOrDamageDoesNotOpen() {
    QFETCH(QString, how);
    Settings settings(settingsFile());
    SodiumSecretStore store(settings);
    QString sealed = store.protect(QStringLiteral("Gizli.1"));
    Settings otherSettings(settingsFile());
    SodiumSecretStore other(otherSettings);
    SodiumSecretStore* reader = &store;
    if (how == QLatin1String("other")) {
        // Gives the other store a key of its own; otherwise reveal would fail for lack of a key,
        // not because of a wrong one.
        other.protect(QStringLiteral("kendi"));
        reader = &other;
    } else if (how == QLatin1String("flip")) {
        // The marker "lavsb1:" is 7 characters long. One bit of the last raw byte changes and the
        // Base64 is rebuilt, so the text stays well formed and only its content is wrong.
        QByteArray raw = QByteArray::fromBase64(sealed.mid(7).toLatin1());
        raw[raw.size() - 1] = char(raw.at(raw.size() - 1) ^ 1);
        sealed = QStringLiteral("lavsb1:") + QString::fromLatin1(raw.toBase64());
    } else if (how == QLatin1String("cut")) {
        // Leaves the 7 marker characters and 13 of Base64, so the value still counts as sealed and
        // not as legacy clear text.
        sealed = sealed.left(20);
    } else {
        // Still Base64, but far shorter than a 32-byte key. The store has already used the good
        // key, so it must notice the changed setting.
        settings.setValue(SodiumSecretStore::keySetting(), QStringLiteral("Ym96dWs="));
    }
    // Starts as true so that a reveal that leaves the flag untouched fails the test.
    bool ok = true;
    QVERIFY(reader->reveal(sealed, &ok).isEmpty());
    QVERIFY(!ok);
    if (how == QLatin1String("key")) {
        // A damaged key is never replaced by a new one: what it sealed would be lost for good.
        QVERIFY(store.protect(QStringLiteral("yeni")).isEmpty());
        QCOMPARE(settings.value(SodiumSecretStore::keySetting()), QStringLiteral("Ym96dWs="));
    }
}

// A value sealed for a workstation's public key opens only with that workstation's key pair, which
// comes back the same from its settings file; every workstation has its own.
void SecretStoreTest::sealedForEachWorkstation() {
    Settings aSettings(settingsFile()), bSettings(settingsFile());
    SodiumSecretStore a(aSettings), b(bSettings);
    QVERIFY(!a.deskId().isEmpty());
    QVERIFY(a.deskId() != b.deskId());
    QVERIFY(a.publicKey() != b.publicKey());
    {
        SodiumSecretStore again(aSettings);
        QCOMPARE(again.deskId(), a.deskId());
        QCOMPARE(again.publicKey(), a.publicKey());
    }
    const QString secret = QStringLiteral("Şifre.ğüİ-1");
    const QString forB = a.sealFor(b.publicKey(), secret);
    QVERIFY(SodiumSecretStore::isSealedForDesk(forB));
    QVERIFY(!forB.contains(secret));
    QVERIFY(forB.size() <= 400);
    bool ok = false;
    QCOMPARE(b.openSealed(forB, &ok), secret);
    QVERIFY(ok);
    QVERIFY(a.openSealed(forB, &ok).isEmpty()); // not A's copy, though A sealed it
    QVERIFY(!ok);
    QString damaged = forB;
    damaged[damaged.size() - 3] =
        damaged.at(damaged.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QVERIFY(b.openSealed(damaged, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(a.sealFor(QStringLiteral("Ym96dWs="), secret).isEmpty()); // no public key
    QVERIFY(b.openSealed(b.protect(secret), &ok).isEmpty());          // another form
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "tst_secretstore.moc"
