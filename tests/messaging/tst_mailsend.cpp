/*
 * Drives the mail screen from seeded customers to the hand-over of the finished message, and
 * catches that message in one of three ways: a fake xdg-email script found through PATH, a
 * callback that receives a mailto URL, or a recording MailHandOver. Customers are seeded before
 * the screen is constructed, because it starts with their addresses already listed. PATH belongs
 * to the whole process, so the tests that change it hold a guard that puts it back. The other
 * tests cover the input checks, editing the recipient list and saving a picture of the screen.
 */
#include "MessagingFixture.h"
#include "messaging/MailHandOver.h"
#include "messaging/Tfrmmailsend.h"
#include "ui/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace messaging;

namespace {
// Decodes as UTF-8 because the literals hold Turkish letters, which take more than one byte each.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A folder holding a fake xdg-email that writes its arguments, one per NUL-ended field.
struct FakeXdgEmail {
    FakeXdgEmail() {
        // Gives every instance its own folder, so a log left by an earlier one cannot end the wait
        // for the file too soon.
        static int n = 0;
        dir = testsupport::scratchDir() + QStringLiteral("/xdg%1").arg(++n);
        QDir().mkpath(dir);
        log = dir + QStringLiteral("/args");
        QFile script(dir + QStringLiteral("/xdg-email"));
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake xdg-email");
        // Writes to args.part and renames it at the end. The test waits for args to exist, so it
        // never reads a half-written list. The NUL after each argument keeps line breaks inside
        // the body intact.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + log.toLocal8Bit() +
                     ".part\"\nmv \"" + log.toLocal8Bit() + ".part\" \"" + log.toLocal8Bit() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Returns an empty list while the script has not run yet.
    QStringList arguments() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // "a", NUL, "b", NUL splits into "a", "b" and an empty piece, which is then dropped.
        for (const QByteArray& a : f.readAll().split('\0'))
            out << QString::fromUtf8(a);
        out.removeLast(); // after the last NUL
        return out;
    }
    QString dir, log;
};

// Replaces PATH for its own lifetime. The restoring is done in the destructor because a failed
// QCOMPARE returns from the test early, and later tests would otherwise inherit the changed value.
struct PathSetting {
    explicit PathSetting(const QString& path) : saved(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathSetting() { qputenv("PATH", saved); }
    QByteArray saved;
};

QString attachment(const QString& name) {
    QString path = testsupport::scratchDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("ek");
    return path;
}

void seed(MessagingFixture& f) {
    f.exec(u("UPDATE KOOPERATIF SET EMAIL = 'merkez@lavinta.com' WHERE BLGLKODU = 7"));
    // Must follow the update: the fixture has already loaded the institution, at that time without
    // an e-mail address.
    f.dm->refreshInstitution();
    // Customer 2 is inserted before customer 1, so the expected "a@…;b@…" shows that the screen
    // does not simply follow insertion order. Customer 3 has no address and stays off the list.
    f.addCustomer(2, u("ŞULE"), u("ÖZ"), QString(), {}, u("b@ornek.com"));
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), QString(), {}, u("a@ornek.com"));
    f.addCustomer(3, u("İPEK"), u("GÜL"), QString());
}
} // namespace

class MailSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recipientsAndAttachmentsReachXdgEmail();
    void mailtoWithoutXdgEmail();
    void checks();
    void recipientList();
    void screenshot();
};

void MailSend::recipientsAndAttachmentsReachXdgEmail() {
    MessagingFixture f;
    seed(f);
    FakeXdgEmail fake;
    // The fake's folder comes first so that it is found before an installed xdg-email. The old
    // PATH stays behind it because the script calls mv.
    PathSetting path(fake.dir + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    Tfrmmailsend screen(*f.dm);
    QCOMPARE(screen.sender()->text(), u("merkez@lavinta.com"));
    QCOMPARE(screen.recipientText(), u("a@ornek.com;b@ornek.com"));
    QStringList files{attachment(u("fiyat listesi.pdf")), attachment(u("kampanya.jpg")),
                      attachment(u("ek-3.txt"))};
    // Stands in for the file dialog, which would block the test.
    screen.chooseFiles = [&] { return files; };
    screen.addFiles();
    QVERIFY(screen.removeFileButton()->isEnabled());
    screen.subject()->setText(u("Yaz kampanyası"));
    screen.body()->setPlainText(u("Sayın müşterimiz,\nyaz indirimleri başladı & sizi bekliyoruz."));
    screen.send();
    // The script runs as a separate process, so its log may appear only after send() has returned.
    QTRY_VERIFY(QFile::exists(fake.log));
    // Spaces, the line break and "&" must arrive unchanged, each value as one argument. Every file
    // gets its own --attach, while the recipients share a single --to.
    QCOMPARE(fake.arguments(),
             (QStringList{u("--utf8"), u("--subject"), u("Yaz kampanyası"), u("--body"),
                          u("Sayın müşterimiz,\nyaz indirimleri başladı & sizi bekliyoruz."), u("--attach"),
                          files.at(0), u("--attach"), files.at(1), u("--attach"), files.at(2), u("--to"),
                          u("a@ornek.com;b@ornek.com")}));
    QVERIFY(f.messages.entries().isEmpty());
}

void MailSend::mailtoWithoutXdgEmail() {
    MessagingFixture f;
    seed(f);
    const QString empty = testsupport::scratchDir() + QStringLiteral("/no-tools");
    QDir().mkpath(empty);
    // An empty folder as the whole PATH hides any installed xdg-email, which leads the hand-over
    // to the mailto URL.
    PathSetting path(empty);
    QList<QUrl> opened;
    Tfrmmailsend screen(*f.dm);
    // The callback keeps a reference to opened, which is declared before the screen and so
    // outlives it.
    screen.setHandOver(std::make_unique<XdgEmailHandOver>([&](const QUrl& url) {
        opened << url;
        return true;
    }));
    screen.chooseFiles = [] { return QStringList{attachment(u("a.pdf"))}; };
    screen.addFiles();
    screen.subject()->setText(u("Konu & özet"));
    screen.body()->setPlainText(u("Merhaba"));
    screen.send();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().scheme(), u("mailto"));
    QCOMPARE(opened.first().path(), u("a@ornek.com;b@ornek.com"));
    const QUrlQuery query(opened.first());
    // An unescaped "&" would end the subject at "Konu " and start a new query item, so this also
    // checks the escaping.
    QCOMPARE(query.queryItemValue(u("subject"), QUrl::FullyDecoded), u("Konu & özet"));
    QCOMPARE(query.queryItemValue(u("body"), QUrl::FullyDecoded), u("Merhaba"));
    // The attachment is not carried in the URL, and the one message tells the user that the mail
    // goes without the files.
    QVERIFY(!opened.first().toString().contains(u("a.pdf")));
    QCOMPARE(f.messages.entries().size(), 1);
    QVERIFY(f.messages.last().contains(u("dosyalar olmadan")));
}

void MailSend::checks() {
    MessagingFixture f;
    seed(f);
    struct Recording : MailHandOver {
        HandOverResult handOver(const MailMessage& m) override {
            sent << m;
            return {true};
        }
        QList<MailMessage> sent;
    };
    // The screen takes ownership below; this plain pointer is only for looking at the result and
    // is valid as long as the screen keeps that hand-over.
    auto* rec = new Recording;
    Tfrmmailsend screen(*f.dm);
    screen.setHandOver(std::unique_ptr<MailHandOver>(rec));
    // Spaces alone count as an empty sender. Each later step repairs the field just reported and
    // spoils another, so every send() meets exactly one problem.
    screen.sender()->setText(u("   "));
    screen.subject()->setText(u("Konu"));
    screen.send();
    QCOMPARE(f.messages.last(), u("Gönderenin Mail Adresi Girilmeli !..."));
    screen.sender()->setText(u("merkez@lavinta.com"));
    screen.clearAddresses();
    screen.send();
    QCOMPARE(f.messages.last(), u("E-Postanın Kime Gideceği Girilmeli !..."));
    screen.addAllCustomers();
    screen.subject()->setText(u("  "));
    screen.send();
    QCOMPARE(f.messages.last(), u("E-Postanın Konusu Girilmeli !..."));
    // None of the three refused attempts may have reached the hand-over.
    QVERIFY(rec->sent.isEmpty());
    screen.subject()->setText(u("Konu"));
    screen.send();
    QCOMPARE(rec->sent.size(), 1);
    QCOMPARE(rec->sent.first().from, u("merkez@lavinta.com"));
    QCOMPARE(rec->sent.first().to, u("a@ornek.com;b@ornek.com"));
}

void MailSend::recipientList() {
    MessagingFixture f;
    seed(f);
    Tfrmmailsend screen(*f.dm);
    QCOMPARE(screen.total()->text(), u("Toplam : ( 2 )"));
    screen.askAddress = [] { return std::optional<QString>(u("c@ornek.com")); };
    screen.addAddress();
    QCOMPARE(screen.total()->text(), u("Toplam : ( 3 )"));
    QCOMPARE(screen.recipients()->item(2)->checkState(), Qt::Checked);
    QCOMPARE(screen.recipientText(), u("a@ornek.com;b@ornek.com;c@ornek.com"));
    screen.recipients()->setCurrentRow(1);
    screen.removeAddress();
    QCOMPARE(screen.recipients()->currentRow(), 0);
    QCOMPARE(screen.recipientText(), u("a@ornek.com;c@ornek.com"));
    screen.removeAddress();
    screen.removeAddress();
    // The last entry removed leaves one empty entry, which passes the recipient check.
    QCOMPARE(screen.recipients()->count(), 1);
    QVERIFY(screen.recipientText().isEmpty());
    QCOMPARE(screen.total()->text(), u("Toplam : ( 1 )"));
    // An empty recipient or body leaves out its option altogether instead of passing an empty
    // value, and the sender "x" is not passed on either.
    QVERIFY(XdgEmailHandOver::arguments({u("x"), QString(), u("Konu"), QString()}) ==
            (QStringList{u("--utf8"), u("--subject"), u("Konu")}));
}

void MailSend::screenshot() {
    MessagingFixture f;
    seed(f);
    Tfrmmailsend screen(*f.dm);
    screen.subject()->setText(u("Yaz kampanyası"));
    screen.body()->setPlainText(u("Sayın müşterimiz,\nyaz indirimleri başladı."));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    // SCREENSHOT_DIR must be a string literal, because it is joined to the file name at compile
    // time.
    QVERIFY(ui::saveScreenshot(&screen, QStringLiteral(SCREENSHOT_DIR "/Tfrmmailsend.png")));
}

// Creates the application object that the widgets need before the test slots run.
QTEST_MAIN(MailSend)
#include "tst_mailsend.moc"
