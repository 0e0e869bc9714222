/*
 * Drives the bulk e-mail screen through its own methods and checks what leaves it. A test queues
 * its answers in f.messages before the call that asks for them, fills in the screen and calls
 * send(). The outcome is then read from a fake xdg-email's log, a captured mailto address, a saved
 * message file or a recording MailHandOver. PATH decides which xdg-email is found and belongs to
 * the whole process, so tests that change it do so through an object that puts it back. The
 * message file's bytes are also checked directly, without a screen.
 */
#include "MessagingFixture.h"
#include "messaging/MailFallback.h"
#include "messaging/MailFile.h"
#include "messaging/MailHandOver.h"
#include "messaging/Tfrmmailsend.h"
#include "ui/Screenshot.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QUrlQuery>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace messaging;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A folder holding a fake xdg-email that appends the arguments of each call to its log, one per
// NUL-ended field and each call ended by a record separator, and exits with the given status (3 is
// xdg-email's "no method available").
struct FakeXdgEmail {
    // The static counter gives each instance its own folder, so the log of one test never mixes
    // with that of another.
    explicit FakeXdgEmail(int exitCode = 0) {
        static int n = 0;
        dir = testsupport::scratchDir() + QStringLiteral("/xdg%1").arg(++n);
        QDir().mkpath(dir);
        log = dir + QStringLiteral("/args");
        QFile script(dir + QStringLiteral("/xdg-email"));
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake xdg-email");
        // The braces put a whole call behind one append to the log. Arguments a and b are logged
        // as a, NUL, b, NUL, then octal 036, which is the 0x1E that calls() splits at. NUL cannot
        // occur inside an argument, so spaces and line breaks in one survive.
        script.write("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; printf '\\036'; } >> \"" +
                     log.toLocal8Bit() + "\"\n");
        // The complaint goes to stderr, where the caller can pick it up:
        // noMailProgramOffersAddressesAndAFile expects its words in the message shown to the user.
        if (exitCode == 3)
            script.write("echo \"xdg-email: no method available for opening 'mailto:'\" >&2\n");
        script.write("exit " + QByteArray::number(exitCode) + "\n");
        script.close();
        // A newly written file has no execute permission, and without it the script could not be
        // started from PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments of each call, in order.
    QList<QStringList> calls() const {
        QFile f(log);
        // The log first appears with the first call, so a file that cannot be opened counts as no
        // calls.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> out;
        for (const QByteArray& call : f.readAll().split('\x1e')) {
            // The separator after the last call leaves an empty piece behind it. A call without
            // arguments would look the same and is skipped too.
            if (call.isEmpty())
                continue;
            QStringList args;
            for (const QByteArray& a : call.split('\0'))
                args << QString::fromUtf8(a);
            args.removeLast(); // after the last NUL
            out << args;
        }
        return out;
    }
    QString dir, log;
};

// Replaces PATH for the lifetime of the object. The old value is saved in the initialiser list,
// before the body overwrites it. Declare it ahead of the screen, so that the screen is destroyed
// while the changed PATH still holds.
struct PathSetting {
    explicit PathSetting(const QString& path) : saved(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathSetting() { qputenv("PATH", saved); }
    QByteArray saved;
};

// Writes a two-byte file into the scratch folder, replacing one of the same name, and returns its
// full path. The path comes back even if the file could not be opened.
QString attachment(const QString& name) {
    QString path = testsupport::scratchDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("ek");
    return path;
}

// Sets the institution's address, which the screen offers as sender, and adds three customers.
// They are added out of order, yet the tests expect a@ before b@. The third has no e-mail address
// and so must not appear among the recipients: the list starts with two entries.
void seed(MessagingFixture& f) {
    f.exec(u("UPDATE KOOPERATIF SET EMAIL = 'merkez@lavinta.com' WHERE BLGLKODU = 7"));
    f.dm->refreshInstitution();
    f.addCustomer(2, u("ŞULE"), u("ÖZ"), QString(), {}, u("b@ornek.com"));
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), QString(), {}, u("a@ornek.com"));
    f.addCustomer(3, u("İPEK"), u("GÜL"), QString());
}
} // namespace

// Qt Test runs each private slot as a test of its own. Those that need a screen build their own
// fixture, so none relies on what another left behind.
class MailSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blindCopiesOfTheTickedOnly();
    void batchesOfBlindCopies();
    void noMailProgramOffersAddressesAndAFile();
    void mailtoWithoutXdgEmail();
    void messageFile();
    void checks();
    void recipientList();
    void screenshot();
};

// Every ticked customer gets the e-mail as a blind copy (no one sees the others); an unticked one
// does not get it; the visible recipient is the sender.
void MailSend::blindCopiesOfTheTickedOnly() {
    MessagingFixture f;
    seed(f);
    FakeXdgEmail fake;
    // The fake's folder goes in front, so it is found before an installed xdg-email, while the
    // rest of PATH stays usable.
    PathSetting path(fake.dir + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    Tfrmmailsend screen(*f.dm);
    QCOMPARE(screen.sender()->text(), u("merkez@lavinta.com"));
    f.messages.answerText(u("c@ornek.com"));
    screen.addAddress();
    QCOMPARE(screen.recipientAddresses(),
             (QStringList{u("a@ornek.com"), u("b@ornek.com"), u("c@ornek.com")}));
    screen.recipients()->item(1)->setCheckState(Qt::Unchecked);
    QStringList files{attachment(u("fiyat listesi.pdf")), attachment(u("kampanya.jpg"))};
    f.messages.answerFiles(files);
    screen.addFiles();
    QCOMPARE(f.messages.fileQuestions().last().kind, FileQuestion::Kind::OpenSeveral);
    screen.subject()->setText(u("Yaz kampanyası"));
    screen.body()->setPlainText(u("Sayın müşterimiz,\nyaz indirimleri başladı & sizi bekliyoruz."));
    screen.send();
    // The script runs as a separate process, so its log is polled until the call shows up instead
    // of being read once.
    QTRY_COMPARE(fake.calls().size(), 1);
    // The whole list is compared, order included. The file name with a space and the body with its
    // line break and & must each arrive as one argument, unquoted and unescaped.
    QCOMPARE(fake.calls().first(),
             (QStringList{u("--utf8"), u("--subject"), u("Yaz kampanyası"), u("--body"),
                          u("Sayın müşterimiz,\nyaz indirimleri başladı & sizi bekliyoruz."), u("--attach"),
                          files.at(0), u("--attach"), files.at(1), u("--bcc"), u("a@ornek.com"), u("--bcc"),
                          u("c@ornek.com"), u("--to"), u("merkez@lavinta.com")}));
    // The address and the files asked for; nothing said.
    QCOMPARE(f.messages.texts(),
             (QStringList{u("Eklemek İstediğiniz Posta Adresini Giriniz:"), u("Dosya Ekle")}));
}

// A long list goes as several e-mails of at most kBlindCopiesPerMail blind copies, after a question.
void MailSend::batchesOfBlindCopies() {
    MessagingFixture f;
    seed(f);
    FakeXdgEmail fake;
    PathSetting path(fake.dir + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    Tfrmmailsend screen(*f.dm);
    // Drops the two seeded customers, so that the number of recipients is exactly what the loop
    // adds.
    screen.clearAddresses();
    // Two full batches and 7 more addresses: the smallest number of e-mails that holds them is 3,
    // with kBlindCopiesPerMail, kBlindCopiesPerMail and 7 blind copies.
    for (int i = 1; i <= 2 * kBlindCopiesPerMail + 7; ++i) {
        f.messages.answerText(u("musteri%1@ornek.com").arg(i));
        screen.addAddress();
    }
    screen.subject()->setText(u("Duyuru"));
    // Refused the first time: the question must have been asked once and nothing handed over. The
    // same screen can then send after a yes.
    f.messages.answerNext(false);
    screen.send();
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question).size(), 1);
    QVERIFY(f.messages.last().contains(u("3 e-postaya bölünecek")));
    QVERIFY(fake.calls().isEmpty());
    f.messages.answerNext(true);
    screen.send();
    QTRY_COMPARE(fake.calls().size(), 3);
    QList<int> sizes;
    QStringList all;
    for (const QStringList& call : fake.calls()) {
        sizes << int(call.count(u("--bcc")));
        // Gathers the value after each --bcc across the calls. The bound i + 1 keeps the look at
        // the next argument inside the list.
        for (qsizetype i = 0; i + 1 < call.size(); ++i)
            if (call.at(i) == u("--bcc"))
                all << call.at(i + 1);
    }
    QCOMPARE(sizes, (QList<int>{kBlindCopiesPerMail, kBlindCopiesPerMail, 7}));
    QCOMPARE(all.size(), 2 * kBlindCopiesPerMail + 7);
    QCOMPARE(all.first(), u("musteri1@ornek.com"));
    QCOMPARE(all.last(), u("musteri%1@ornek.com").arg(2 * kBlindCopiesPerMail + 7));
}

// xdg-email without a mail program (exit 3): said, and the addresses and the e-mail as a file offered.
void MailSend::noMailProgramOffersAddressesAndAFile() {
    MessagingFixture f;
    seed(f);
    FakeXdgEmail fake(3);
    PathSetting path(fake.dir + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    Tfrmmailsend screen(*f.dm);
    f.messages.answerFile(attachment(u("fiyat.pdf")));
    screen.addFiles();
    screen.subject()->setText(u("Yaz kampanyası"));
    screen.body()->setPlainText(u("Merhaba"));
    const QString eml = testsupport::scratchDir() + QStringLiteral("/kampanya.eml");
    // A file left by an earlier run would make the exists() check below pass without anything
    // being saved.
    QFile::remove(eml);
    // Forgets the file question of addFiles(), so that texts().first() below is the first thing
    // send() says.
    f.messages.clear();
    f.messages.answerFile(eml); // where the e-mail is saved
    QString shownAddresses;
    // Has to be set up before send(), during which the dialog appears. The addresses are copied
    // out while the dialog exists, and reject() closes it again.
    whenShown<MailFallback>([&](MailFallback* d) {
        shownAddresses = d->addresses()->toPlainText();
        QTest::mouseClick(d->copyButton(), Qt::LeftButton);
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        d->reject();
    });
    screen.send();
    QVERIFY(f.messages.texts().first().contains(u("no method available")));
    QCOMPARE(shownAddresses, u("a@ornek.com, b@ornek.com"));
    QCOMPARE(QGuiApplication::clipboard()->text(), u("a@ornek.com, b@ornek.com"));
    QVERIFY(QFile::exists(eml));
    // Qt may report the rights of the current user as well as those of the owner, so the User bits
    // are masked out. What remains must be read and write for the owner alone, since the file
    // lists every recipient.
    QCOMPARE(QFile::permissions(eml) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QFile file(eml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The Bcc header is folded after the comma, and the space that starts the second line marks it
    // as a continuation.
    QVERIFY(bytes.contains("Bcc: a@ornek.com,\r\n b@ornek.com\r\n"));
    QVERIFY(bytes.contains("X-Unsent: 1"));
    QVERIFY(bytes.contains("filename=\"fiyat.pdf\""));
}

// With no xdg-email to be found, the e-mail goes out as a mailto address through the function
// given to XdgEmailHandOver. Such an address carries no attachments, so the user must be told that
// the files are left out.
void MailSend::mailtoWithoutXdgEmail() {
    MessagingFixture f;
    seed(f);
    const QString empty = testsupport::scratchDir() + QStringLiteral("/no-tools");
    QDir().mkpath(empty);
    // Here the empty folder is the whole PATH, not an addition to it, so that an installed
    // xdg-email cannot be found either.
    PathSetting path(empty);
    QList<QUrl> opened;
    Tfrmmailsend screen(*f.dm);
    // The callback stands in for opening the address on the desktop and reports success. It refers
    // to the list above, which is declared before the screen and so outlives it.
    screen.setHandOver(std::make_unique<XdgEmailHandOver>([&](const QUrl& url) {
        opened << url;
        return true;
    }));
    f.messages.answerFile(attachment(u("a.pdf")));
    screen.addFiles();
    screen.subject()->setText(u("Konu & özet"));
    screen.body()->setPlainText(u("Merhaba"));
    screen.send();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().scheme(), u("mailto"));
    QCOMPARE(opened.first().path(), u("merkez@lavinta.com"));
    const QUrlQuery query(opened.first());
    // The & must be percent-encoded in the address. Left bare, it would end the subject after
    // "Konu " and start another query item.
    QCOMPARE(query.queryItemValue(u("subject"), QUrl::FullyDecoded), u("Konu & özet"));
    QCOMPARE(query.queryItemValue(u("body"), QUrl::FullyDecoded), u("Merhaba"));
    QCOMPARE(query.queryItemValue(u("bcc"), QUrl::FullyDecoded), u("a@ornek.com,b@ornek.com"));
    QVERIFY(!opened.first().toString().contains(u("a.pdf")));
    QCOMPARE(f.messages.entries().size(), 2); // the files asked for, then what was said
    QVERIFY(f.messages.last().contains(u("dosyalar olmadan")));
}

// The message file a mail program opens as a draft.
void MailSend::messageFile() {
    const MailMessage m{u("merkez@lavinta.com"),
                        u("merkez@lavinta.com"),
                        {u("a@ornek.com"), u("b@ornek.com")},
                        u("Yaz kampanyası"),
                        u("Sayın müşterimiz,\nindirim başladı.")};
    // The date, its offset and the boundary are passed in, which makes the output repeatable: 3 *
    // 3600 seconds is the +0300 of the Date header.
    const QByteArray eml =
        emlBytes(m, {{u("fiyat listesi.pdf"), QByteArray("%PDF-1.4 ek")}},
                 QDateTime(QDate(2025, 6, 1), QTime(10, 30), QTimeZone(3 * 3600)), "SINIR");
    QVERIFY(eml.startsWith("From: merkez@lavinta.com\r\nTo: merkez@lavinta.com\r\nBcc: a@ornek.com,\r\n "
                           "b@ornek.com\r\n"));
    QVERIFY(eml.contains("Subject: =?UTF-8?B?" + u("Yaz kampanyası").toUtf8().toBase64() + "?=\r\n"));
    QVERIFY(eml.contains("Date: Sun, 1 Jun 2025 10:30:00 +0300\r\n"));
    QVERIFY(eml.contains("Content-Type: multipart/mixed; boundary=\"SINIR\""));
    // The body is 39 bytes in UTF-8 and so 52 characters in Base64, short enough to stand on a
    // single line of the file and be found in one piece.
    QVERIFY(eml.contains(u("Sayın müşterimiz,\nindirim başladı.").toUtf8().toBase64()));
    QVERIFY(eml.contains("Content-Disposition: attachment; filename=\"fiyat listesi.pdf\""));
    QVERIFY(eml.contains(QByteArray("%PDF-1.4 ek").toBase64()));
    QVERIFY(eml.endsWith("--SINIR--\r\n"));
    // A single message keeps the chosen name; with several, a number from 1 goes before the
    // suffix.
    QCOMPARE(MailFallback::filePaths(u("/x/kampanya.eml"), 1), QStringList{u("/x/kampanya.eml")});
    QCOMPARE(MailFallback::filePaths(u("/x/kampanya.eml"), 2),
             (QStringList{u("/x/kampanya 1.eml"), u("/x/kampanya 2.eml")}));
}

void MailSend::checks() {
    MessagingFixture f;
    seed(f);
    // Takes the place of the real hand-over: it keeps each message and reports success, so the
    // test sees whether send() got past its checks.
    struct Recording : MailHandOver {
        HandOverResult handOver(const MailMessage& m) override {
            sent << m;
            return {true};
        }
        QList<MailMessage> sent;
    };
    auto* rec = new Recording;
    Tfrmmailsend screen(*f.dm);
    // The screen owns the recorder from here on. rec only looks at it and is valid as long as the
    // screen keeps this hand-over.
    screen.setHandOver(std::unique_ptr<MailHandOver>(rec));
    // Blanks alone count as no sender. Recipients and subject are in order here, so only the
    // sender can be what stops send().
    screen.sender()->setText(u("   "));
    screen.subject()->setText(u("Konu"));
    screen.send();
    QCOMPARE(f.messages.last(), u("Gönderenin Mail Adresi Girilmeli !..."));
    screen.sender()->setText(u("merkez@lavinta.com"));
    screen.clearAddresses();
    screen.send();
    QCOMPARE(f.messages.last(), u("E-Postanın Kime Gideceği Girilmeli !..."));
    // Entries that are all unticked reach nobody either.
    screen.addAllCustomers();
    for (int i = 0; i < screen.recipients()->count(); ++i)
        screen.recipients()->item(i)->setCheckState(Qt::Unchecked);
    // The same text was said just before, so without clearing, last() could match the old message.
    f.messages.clear();
    screen.send();
    QCOMPARE(f.messages.last(), u("E-Postanın Kime Gideceği Girilmeli !..."));
    // Both customers are still listed but unticked. This call must leave each address ticked once,
    // as the blind copies at the end show.
    screen.addAllCustomers();
    screen.subject()->setText(u("  "));
    screen.send();
    QCOMPARE(f.messages.last(), u("E-Postanın Konusu Girilmeli !..."));
    // None of the four refused attempts may have reached the hand-over.
    QVERIFY(rec->sent.isEmpty());
    screen.subject()->setText(u("Konu"));
    screen.send();
    QCOMPARE(rec->sent.size(), 1);
    QCOMPARE(rec->sent.first().from, u("merkez@lavinta.com"));
    QCOMPARE(rec->sent.first().to, u("merkez@lavinta.com"));
    QCOMPARE(rec->sent.first().bcc, (QStringList{u("a@ornek.com"), u("b@ornek.com")}));
}

void MailSend::recipientList() {
    MessagingFixture f;
    seed(f);
    Tfrmmailsend screen(*f.dm);
    // Two of the three seeded customers have an e-mail address.
    QCOMPARE(screen.total()->text(), u("Toplam : ( 2 )"));
    f.messages.answerText(u("c@ornek.com"));
    screen.addAddress();
    QCOMPARE(screen.total()->text(), u("Toplam : ( 3 )"));
    QCOMPARE(screen.recipients()->item(2)->checkState(), Qt::Checked);
    QCOMPARE(screen.recipientAddresses(),
             (QStringList{u("a@ornek.com"), u("b@ornek.com"), u("c@ornek.com")}));
    screen.recipients()->setCurrentRow(1);
    screen.removeAddress();
    QCOMPARE(screen.recipients()->currentRow(), 0);
    QCOMPARE(screen.recipientAddresses(), (QStringList{u("a@ornek.com"), u("c@ornek.com")}));
    screen.removeAddress();
    screen.removeAddress();
    // The last entry removed leaves one empty entry, which holds no address.
    QCOMPARE(screen.recipients()->count(), 1);
    QVERIFY(screen.recipientAddresses().isEmpty());
    // The total counts the rows, and the empty entry is one of them, although recipientAddresses()
    // leaves it out.
    QCOMPARE(screen.total()->text(), u("Toplam : ( 1 )"));
    // An empty recipient, blind copy list or body adds no option at all, and the sender x is not
    // passed on either.
    QVERIFY(XdgEmailHandOver::arguments({u("x"), QString(), {}, u("Konu"), QString()}) ==
            (QStringList{u("--utf8"), u("--subject"), u("Konu")}));
}
// Saves a picture of the filled screen. It checks that the window appears and that the file is
// saved, not what the picture shows.
void MailSend::screenshot() {
    MessagingFixture f;
    seed(f);
    Tfrmmailsend screen(*f.dm);
    screen.subject()->setText(u("Yaz kampanyası"));
    screen.body()->setPlainText(u("Sayın müşterimiz,\nyaz indirimleri başladı."));
    screen.show();
    // Waits until the window system has exposed the window, so that the picture is not taken
    // before then.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(ui::saveScreenshot(&screen, QStringLiteral(SCREENSHOT_DIR "/Tfrmmailsend.png")));
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(MailSend)
#include "tst_mailsend.moc"
