/*
 * Checks the consent export on two levels: exportConsentCsv, which writes the file, and
 * exportConsentRecords, the command that asks for a file name and reports the result. The tests
 * fill a ConsentFixture, export to the scratch folder and read the bytes back, comparing whole
 * lines where quoting and order matter. The command's dialogs are answered in advance through
 * f.messages, so an answer has to be queued before the call that uses it.
 */
#include "ConsentFixture.h"
#include "consent/ConsentExport.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace consent;

class ConsentExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneLinePerChange();
    void unwritableFileIsSaid();
    void commandTellsTheCount();
};

void ConsentExportTest::oneLinePerChange() {
    ConsentFixture f;
    // Customer 2 goes in and gets changes before customer 1, so an export in plain recording order
    // would fail the line checks below.
    f.addCustomer(2, QStringLiteral("ŞÜKRÜ"), QStringLiteral("IĞDIR"), QStringLiteral("+905321112233"),
                  QStringLiteral("sukru@example.com"));
    // A name starting with "=" would be taken as a formula by a spreadsheet; the export is
    // expected to put an apostrophe before it.
    f.addCustomer(1, QStringLiteral("=CMD()"), QStringLiteral("KAYA"));
    const QDateTime t(QDate(2026, 5, 4), QTime(9, 15, 30));
    f.setConsent(2, Channel::Sms, State::Approved, QStringLiteral("Islak imzalı form"), t);
    f.setConsent(2, Channel::Sms, State::Refused, QString(), t.addSecs(60));
    f.setConsent(1, Channel::Email, State::Approved, QStringLiteral("Elektronik"), t.addSecs(120));
    // Built by hand because setConsent takes no note. The semicolon and the quotation marks in the
    // note are the characters that could break a CSV field.
    Change c;
    c.customer = 2;
    c.channel = Channel::Call;
    c.state = State::Refused;
    c.note = QStringLiteral("Aramayın; \"kesinlikle\" istemiyor");
    c.at = t.addSecs(180);
    QVERIFY(recordChange(f.dm->database(), c));

    const QString path = testsupport::scratchDir() + QStringLiteral("/izinler.csv");
    int count = 0;
    const db::Outcome o = exportConsentCsv(f.other(), path, &count);
    QVERIFY2(o, qPrintable(o.error));
    QCOMPARE(count, 4);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark, three bytes long, which is why the text below starts at mid(3).
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The last line ends in a line break too, so the split leaves an empty part that is skipped:
    // one heading and four changes make 5.
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("\"Kayıt No\";\"Müşteri No\";\"Adı\"")));
    // Ordered by customer, then in recording order.
    QCOMPARE(lines[1], QStringLiteral("\"3\";\"1\";\"'=CMD()\";\"KAYA\";\"\";\"\";\"E-posta\";\"Onaylı\";"
                                      "\"2026-05-04 09:17:30\";\"Elektronik\";\"Deniz Yönetici\";\"\";\"\""));
    // Record numbers follow recording order, so customer 2's first change is number 1 though it
    // stands below number 3.
    QCOMPARE(lines[2],
             QStringLiteral("\"1\";\"2\";\"ŞÜKRÜ\";\"IĞDIR\";\"+905321112233\";\"sukru@example.com\";\"SMS\";"
                            "\"Onaylı\";\"2026-05-04 09:15:30\";\"Islak imzalı form\";\"Deniz Yönetici\";"
                            "\"\";\"\""));
    QVERIFY(lines[3].contains(QStringLiteral("\"SMS\";\"Ret\";\"2026-05-04 09:16:30\"")));
    // A quotation mark inside a field is doubled and the semicolon stays as it is, being within
    // quotes.
    QVERIFY(lines[4].endsWith(QStringLiteral("\"Aramayın; \"\"kesinlikle\"\" istemiyor\"")));
}

void ConsentExportTest::unwritableFileIsSaid() {
    ConsentFixture f;
    const QString path = testsupport::scratchDir() + QStringLiteral("/yok/klasor/izinler.csv");
    // The folder does not exist, so opening the file fails. The count argument is left out here,
    // as it is optional.
    const db::Outcome o = exportConsentCsv(f.other(), path);
    QVERIFY(!o);
    QVERIFY(o.error.contains(path));
    QVERIFY(!QFile::exists(path));
}

void ConsentExportTest::commandTellsTheCount() {
    ConsentFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    f.setConsent(1, Channel::Sms, State::Refused);
    f.setConsent(1, Channel::Email, State::Approved);
    // An empty file name stands for a cancelled dialog. The list compared below then holds the
    // dialog title alone, so cancelling brings no further message.
    f.messages.answerFile(QString());
    QVERIFY(!exportConsentRecords(*f.dm)); // called off
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("İzin Kayıtlarını Dışa Aktar")});
    const QString path = testsupport::scratchDir() + QStringLiteral("/komut.csv");
    f.messages.answerFile(path);
    QVERIFY(exportConsentRecords(*f.dm));
    QVERIFY(f.messages.fileQuestions().last().proposed.endsWith(QStringLiteral(".csv")));
    // One customer with changes on two channels counts as 2: the message counts changes, not
    // customers.
    QCOMPARE(f.messages.last(), QStringLiteral("2 izin kaydı dışa aktarıldı:\n") + path);
    QVERIFY(QFile::exists(path));
}

QTEST_MAIN(ConsentExportTest)
#include "tst_consentexport.moc"
