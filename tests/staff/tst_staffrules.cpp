/*
 * Checks two rule functions by themselves, with no screen or database. Each returns a refusal
 * text, and an empty string means the input is accepted. The data tables state for each input
 * whether a refusal is expected, and the test compares that with whether the text is empty.
 */
#include "staff/StaffRules.h"

#include <QtTest>

// The staff screen's required fields and the password length the stored form can keep.
class StaffRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void practitionerNeedsGroupAndName_data();
    void practitionerNeedsGroupAndName();
    void passwordLength_data();
    void passwordLength();
};

// Either field alone is enough for a refusal. Spaces count as empty, and the last row passes null
// strings where the others use empty ones, so both kinds must be refused.
void StaffRules::practitionerNeedsGroupAndName_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("both") << "Müdür"
                          << "Elif Şahin" << false;
    QTest::newRow("typed group") << "Kalıcı Makyaj"
                                 << "Elif" << false;
    QTest::newRow("no group") << ""
                              << "Elif" << true;
    QTest::newRow("no name") << "Müdür"
                             << "" << true;
    QTest::newRow("blank name") << "Müdür"
                                << "   " << true;
    QTest::newRow("blank group") << " "
                                 << "Elif" << true;
    QTest::newRow("neither") << QString() << QString() << true;
}

void StaffRules::practitionerNeedsGroupAndName() {
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString refusal = staff::practitionerRefusal(group, name);
    QCOMPARE(!refusal.isEmpty(), refused);
    // The wording is checked just for refused rows, as an accepted one returns no text.
    if (refused)
        QCOMPARE(refusal, QStringLiteral("Lütfen Grubu, Adı ve Soyadı Alanını Boş Geçmeyiniz!"));
}

// Pins the limit from both sides, in bytes of UTF-8. 72 ASCII letters fit and 73 do not; 36
// two-byte letters are also 72 bytes and fit, while 37 make 74.
void StaffRules::passwordLength_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("short") << "Gizli.2024" << false;
    QTest::newRow("72 ascii") << QString(72, QLatin1Char('a')) << false;
    QTest::newRow("73 ascii") << QString(73, QLatin1Char('a')) << true;
    QTest::newRow("36 Turkish letters") << QString(36, QChar(0x015F)) << false; // ş: two bytes each
    QTest::newRow("37 Turkish letters") << QString(37, QChar(0x015F)) << true;
}

void StaffRules::passwordLength() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QCOMPARE(!staff::passwordRefusal(typed).isEmpty(), refused);
}

// The rules work on plain strings, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(StaffRules)
#include "tst_staffrules.moc"
