#include "session/PasswordHash.h"
#include "session/Settings.h"
#include "session/Tdm.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class Session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsFileIsOwnerOnlyWithDefaults();
    void databasePathForms_data();
    void databasePathForms();
    void handWrittenValues_data();
    void handWrittenValues();
    void replaceAll_data();
    void replaceAll();
    void passwordForms_data();
    void passwordForms();
    void hashIsBcryptAndSalted();
    void enterMovesToNextFieldAndWraps();
    void firstStartCreatesTheDatabase();
};

void Session::settingsFileIsOwnerOnlyWithDefaults() {
    const QString file = testsupport::scratchDir() + QStringLiteral("/settings/lavinta.ini");
    {
        Settings s(file);
        // No setter has been called yet, so these values are the defaults of a new settings file.
        QCOMPARE(s.bootstrapUser(), QStringLiteral("MAVIKUSU"));
        QCOMPARE(s.bootstrapPassword(), QStringLiteral("MAVIKUSU"));
        QCOMPARE(s.transferAccessCode(), QStringLiteral("46257302"));
        QVERIFY(s.databasePath().endsWith(QStringLiteral("/LavGuzellik/LAVKOOP.GDB")));
        s.setDatabasePath(QStringLiteral("/tmp/başka/LAVKOOP.GDB"));
    }
    // The mask drops the owner's bits; whatever remains would give access to the group or to
    // others.
    QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther),
             QFileDevice::Permissions());
    Settings again(file);
    QCOMPARE(again.databasePath(), QStringLiteral("/tmp/başka/LAVKOOP.GDB"));

    // The variable takes precedence over the usual location. It is unset again because the
    // environment is shared by the whole test process.
    qputenv("LAVINTA_SETTINGS", QFile::encodeName(testsupport::scratchDir() + QStringLiteral("/x.ini")));
    QCOMPARE(Settings::defaultFile(), testsupport::scratchDir() + QStringLiteral("/x.ini"));
    qunsetenv("LAVINTA_SETTINGS");
}

void Session::databasePathForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // "@" stands for the settings file's folder
    QTest::newRow("relative") << QStringLiteral("veri/LAVKOOP.GDB") << QStringLiteral("@/veri/LAVKOOP.GDB");
    QTest::newRow("dot") << QStringLiteral("./LAVKOOP.GDB") << QStringLiteral("@/LAVKOOP.GDB");
    QTest::newRow("parent") << QStringLiteral("../ortak/LAVKOOP.GDB")
                            << QStringLiteral("@/../ortak/LAVKOOP.GDB");
    QTest::newRow("absolute") << QStringLiteral("/srv/veri/LAVKOOP.GDB")
                              << QStringLiteral("/srv/veri/LAVKOOP.GDB");
    // A host before the colon marks a path on a server. It does not begin with a slash, yet it
    // must not be joined to the settings folder.
    QTest::newRow("server") << QStringLiteral("sunucu:/srv/LAVKOOP.GDB")
                            << QStringLiteral("sunucu:/srv/LAVKOOP.GDB");
    QTest::newRow("server with port") << QStringLiteral("10.0.0.5/3051:/srv/LAVKOOP.GDB")
                                      << QStringLiteral("10.0.0.5/3051:/srv/LAVKOOP.GDB");
}

void Session::databasePathForms() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString folder = testsupport::scratchDir() + QStringLiteral("/forms/ayarlar");
    Settings s(folder + QStringLiteral("/lavinta.ini"));
    s.setDatabasePath(stored);
    // For the "parent" row the expected text becomes ".../forms/ayarlar/../ortak/LAVKOOP.GDB",
    // which cleanPath shortens to ".../forms/ortak/LAVKOOP.GDB".
    expected.replace(QLatin1Char('@'), folder);
    QCOMPARE(s.databasePath(), QDir::cleanPath(expected));
}

void Session::handWrittenValues_data() {
    QTest::addColumn<QByteArray>("line"); // as an administrator writes it under [sunucu]
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("parola=gizli") << QStringLiteral("gizli");
    QTest::newRow("comma") << QByteArray("parola=gizli,anahtar") << QStringLiteral("gizli,anahtar");
    QTest::newRow("commas and blanks") << QByteArray("parola=a , b,,c") << QStringLiteral("a , b,,c");
    QTest::newRow("trailing comma") << QByteArray("parola=gizli,") << QStringLiteral("gizli,");
    QTest::newRow("quoted") << QByteArray("parola=\"a, b\"") << QStringLiteral("a, b");
    QTest::newRow("Turkish letters") << QByteArray("parola=Şifre,Güç") << QStringLiteral("Şifre,Güç");
    QTest::newRow("blanks around") << QByteArray("parola =  gizli  ") << QStringLiteral("gizli");
}

void Session::handWrittenValues() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    // A file of its own per case: the INI reader keeps what it read of a file by its name.
    const QString file = testsupport::scratchDir() + QStringLiteral("/handwritten/") +
                         QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".ini");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[veritabani]\nyol=/srv/a,b/LAVKOOP.GDB\n[sunucu]\nkullanici=SYSDBA\n" + line + "\n");
    f.close();
    const Settings s(file);
    QCOMPARE(s.adminPassword(), expected);
    QCOMPARE(s.databasePath(), QStringLiteral("/srv/a,b/LAVKOOP.GDB"));
}

void Session::replaceAll_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not present") << QStringLiteral("Merhaba") << QStringLiteral("x") << QStringLiteral("y")
                                 << QStringLiteral("Merhaba");
    QTest::newRow("turkish letter") << QStringLiteral("ŞŞa") << QStringLiteral("Ş") << QStringLiteral("S")
                                    << QStringLiteral("SSa");
    QTest::newRow("longer find") << QStringLiteral("a--b--c") << QStringLiteral("--") << QStringLiteral("+")
                                 << QStringLiteral("a+b+c");
    // The search starts over after a replacement: "aab" becomes "ab", which matches again and
    // becomes "b". A single pass would stop at "ab".
    QTest::newRow("restart joins new matches")
        << QStringLiteral("aab") << QStringLiteral("ab") << QStringLiteral("b") << QStringLiteral("b");
    // Each "ı" turns into "ıi", which holds "ı" again, so starting over would never end. One pass
    // over the two letters gives "ıiıi".
    QTest::newRow("replacement holds find: one pass, no endless loop")
        << QStringLiteral("ıı") << QStringLiteral("ı") << QStringLiteral("ıi") << QStringLiteral("ıiıi");
    // An empty search text matches at every position, so the source must come back unchanged.
    QTest::newRow("empty find") << QStringLiteral("abc") << QString() << QStringLiteral("z")
                                << QStringLiteral("abc");
}

void Session::replaceAll() {
    QFETCH(QString, source);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(Tdm::ReplaceAll(source, find, replacement), expected);
}

void Session::passwordForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    const QString hash = PasswordHashForm(QStringLiteral("Gül123!"));
    QTest::newRow("hash, right password") << hash << QStringLiteral("Gül123!") << true;
    QTest::newRow("hash, wrong password") << hash << QStringLiteral("gül123!") << false;
    // A stored value in hash form must not fall back to the plain comparison of legacy values, or
    // the stored text would itself work as a password.
    QTest::newRow("hash typed as password") << hash << hash << false;
    QTest::newRow("legacy plain, equal") << QStringLiteral("eski") << QStringLiteral("eski") << true;
    QTest::newRow("legacy plain, differs") << QStringLiteral("eski") << QStringLiteral("Eski") << false;
    // The two empty texts are equal, but an account without a password must not accept an empty
    // one.
    QTest::newRow("no password stored") << QString() << QString() << false;
}

void Session::passwordForms() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(verifyPassword(typed, stored), matches);
}

void Session::hashIsBcryptAndSalted() {
    const QString a = PasswordHashForm(QStringLiteral("parola"));
    const QString b = PasswordHashForm(QStringLiteral("parola"));
    // A bcrypt string has 60 characters: 7 for the prefix "$2b$10$" with the cost 10, 22 for the
    // salt and 31 for the hash.
    QCOMPARE(a.size(), 60);
    QVERIFY(a.startsWith(QStringLiteral("$2b$10$")));
    // The salt differs on each call, so a password can be checked only with verifyPassword, not by
    // hashing it again and comparing the texts.
    QVERIFY(a != b);
    QVERIFY(isPasswordHashForm(a));
    QVERIFY(!isPasswordHashForm(QStringLiteral("parola")));
}

void Session::enterMovesToNextFieldAndWraps() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    // The layout makes the form the parent of these stack objects. They are declared after the
    // form, so they are destroyed first and leave it before it deletes its children.
    QLineEdit first, second, third;
    layout->addWidget(&first);
    layout->addWidget(&second);
    layout->addWidget(&third);
    form.show();
    // Focus moves only in a window that is shown and active, and the change can arrive later;
    // hence this wait and the QTRY checks.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    first.setFocus();
    QTRY_VERIFY(first.hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    Tdm::FocusNextOnEnter(&form, &enter);
    QTRY_VERIFY(second.hasFocus());
    Tdm::FocusNextOnEnter(&form, &enter);
    QTRY_VERIFY(third.hasFocus());
    // From the last field the focus must go back to the first one.
    Tdm::FocusNextOnEnter(&form, &enter);
    QTRY_VERIFY(first.hasFocus());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    Tdm::FocusNextOnEnter(&form, &other);
    QVERIFY(first.hasFocus());
}

void Session::firstStartCreatesTheDatabase() {
    const QString file = testsupport::scratchDir() + QStringLiteral("/first/lavinta.ini");
    // Made before its file exists, so this counts as a first start, and no answer to a question is
    // prepared.
    Settings settings(file);
    const QString dbPath = testsupport::scratchDir() + QStringLiteral("/first/data/LavGuzellik/LAVKOOP.GDB");
    settings.setDatabasePath(dbPath);
    testsupport::RecordingMessages messages;
    {
        Tdm dm(settings, messages);
        QString error;
        bool created = false;
        QVERIFY2(dm.open(&error, &created), qPrintable(error));
        QVERIFY(created);
        QVERIFY(QFileInfo::exists(dbPath));
        QVERIFY(dm.database().tables().contains(QStringLiteral("KART")));
        QVERIFY(dm.localDatabase().isOpen());
    }
    Tdm again(settings, messages);
    QString error;
    // Starts with the opposite of the expected value, as in the first run, so open() must really
    // set it.
    bool created = true;
    QVERIFY2(again.open(&error, &created), qPrintable(error));
    QVERIFY(!created);
}

QTEST_MAIN(Session)
#include "tst_session.moc"
