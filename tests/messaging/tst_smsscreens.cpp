#include "MessagingFixture.h"
#include "db/Win1254.h"
#include "messaging/CustomerSms.h"
#include "messaging/OccasionScreen.h"
#include "messaging/OutboxStore.h"
#include "messaging/SendingPass.h"
#include "messaging/SmsRequests.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsText.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/Tfrmsmsgecmis.h"
#include "messaging/Tfrmsmshesaptanim.h"
#include "messaging/Tfrmtaksitsms.h"
#include "messaging/Tfrmteksms.h"
#include "messaging/Tfrmtoplusms.h"
#include "messaging/UnsentMessage.h"
#include "tests/ui/Typing.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormView.h"
#include "ui/RecordScreen.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#ifndef SCREENSHOT_DIR
#error "SCREENSHOT_DIR names the folder of the screenshots"
#endif

using namespace messaging;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// The fake serves all the gateways from one host, so these paths show which one a screen chose.
const QByteArray kCmfcell = "/httppost/requestxml.aspx";
const QByteArray kMobilus = "/com.mobilus";
const QByteArray kNetgsm = "/xmlbulkhttppost.asp";

// A failed QVERIFY in a helper marks the test as failed but returns from the helper alone, so the
// caller goes on. The picture is loaded again to prove that a readable image was written.
void shoot(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const QString path = QStringLiteral(SCREENSHOT_DIR "/") + name;
    QVERIFY(ui::saveScreenshot(w, path));
    const QImage shot(path);
    QVERIFY(!shot.isNull());
}

// Waiting for the exposed window matters for tests that send key events or ask whether the window
// or its dialog is visible.
void show(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Returns one entry per request, in the order of arrival, cut from the first pair of tags. For
// <no>905421111111</no> the cut starts at 4 and ends at 16, which leaves the twelve digits. Both
// tags must be in the body, because a search that finds nothing gives -1 and shifts the cut.
QStringList numbersIn(const QList<testsupport::FakeGateway::Request>& requests, const char* open,
                      const char* close) {
    QStringList out;
    for (const auto& r : requests) {
        const QString body = QString::fromUtf8(r.body);
        const qsizetype from = body.indexOf(QLatin1String(open)) + qsizetype(qstrlen(open));
        out << body.mid(from, body.indexOf(QLatin1String(close)) - from);
    }
    return out;
}

// What the next single SMS screen opens with: its numbers and its message. It is closed at once.
struct SeenSms {
    QStringList numbers;
    QString message;
};
// Call this before the action that opens the screen, and read the result after that action has
// returned. The callback and the caller share the result, so it stays alive whichever of them goes
// first. The reject() lets a screen that blocks its caller return.
std::shared_ptr<SeenSms> closeNextSingleSms() {
    auto seen = std::make_shared<SeenSms>();
    whenShown<Tfrmteksms>([seen](Tfrmteksms* sms) {
        seen->numbers = sms->numbers();
        seen->message = sms->message()->toPlainText();
        sms->reject();
    });
    return seen;
}

// The odd rows are deliberate: customer 2 has blanks around the number, and customer 4 has no last
// name, which keeps him off the bulk list but not off the birthday list.
void seedCustomers(MessagingFixture& f) {
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addCustomer(2, u("ŞULE"), u("ÖZTÜRK"), u(" 5422222222 "));
    f.addCustomer(3, u("İPEK"), u("GÜNEŞ"), u("5423333333"));
    f.addCustomer(4, u("ALİ"), QString(), u("5424444444"));
}
} // namespace

class SmsScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void singleRoutes_data();
    void singleRoutes();
    void singleOpeningAndList();
    void singleRefusesEmptyMessage();
    void openedFromTheCard();
    void singleWithoutAccount();
    void cancelFromTheProgress();
    void failureSummary_data();
    void failureSummary();
    void bulkRoutes_data();
    void bulkRoutes();
    void bulkUpperCasing_data();
    void bulkUpperCasing();
    void bulkFlagsWhatDoesNotArrive();
    void bulkFailedRowsStayTicked();
    void bulkClosedConnectionPostsOnce();
    void bulkStopsAfterTimeouts();
    void bulkAdditions();
    void bulkMessageField();
    void closingWithAnUnsentMessage();
    void reminders_data();
    void reminders();
    void reminderDayChosen();
    void occasionLists();
    void occasionListInPages();
    void listBuildOffTheWindowThread();
    void listBuildCancelled_data();
    void listBuildCancelled();
    void account();
    void legacyClearPasswordIsSealed();
    void statesAndSendingAgain();
    void singleShowsEachNumbersState();
    void history();
    void screenshots();
};

void SmsScreens::singleRoutes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QStringList>("sentTo");
    QTest::addColumn<QString>("text"); // as it reaches the gateway
    const QStringList three{u("5421111111"), u("5422222222"), u("5423333333")};
    QTest::newRow("CMFCELL") << u("CMFCELL") << kCmfcell << three
                             << u("<Mesgbody>Iyi gunler Sule</Mesgbody>");
    QTest::newRow("Kaynak Sms") << u("Kaynak Sms") << kNetgsm
                                << QStringList{u("905421111111"), u("905422222222"), u("905423333333")}
                                << u("<![CDATA[Iyi gunler Sule]]>");
    QTest::newRow("MOBİLDEV: Mobilus, every number, as typed")
        << u("MOBİLDEV") << kMobilus << three << u("<Mesgbody> İyi günler Şule</Mesgbody>");
}

void SmsScreens::singleRoutes() {
    QFETCH(QString, type);
    QFETCH(QByteArray, path);
    QFETCH(QStringList, sentTo);
    QFETCH(QString, text);
    MessagingFixture f;
    f.addAccount(type);
    f.dm->SmsRecipientPhone = u("0542 111 11 11"); // as the card holds it
    Tfrmteksms screen(*f.dm);
    show(screen);
    // Typed in the forms people write numbers in; the list takes the ten digits.
    for (const char* n : {"0542 222 22 22", "+90 (542) 333-33-33"}) {
        screen.numberField()->setText(u(n));
        QTest::keyClick(screen.numberField(), Qt::Key_Return);
    }
    QCOMPARE(screen.numbers(), (QStringList{u("0542 111 11 11"), u("5422222222"), u("5423333333")}));
    screen.message()->setPlainText(u(" İyi günler Şule"));
    screen.send();
    const auto requests = f.gateway.requests();
    QCOMPARE(requests.size(), sentTo.size());
    for (const auto& r : requests) {
        QCOMPARE(r.path, path);
        QVERIFY2(QString::fromUtf8(r.body).contains(text), r.body.constData());
    }
    const QStringList got = path == kNetgsm    ? numbersIn(requests, "<no>", "</no>")
                            : path == kCmfcell ? numbersIn(requests, "<Number>", "</Number>")
                                               : numbersIn(requests, "<Numbers>", "</Numbers>");
    QCOMPARE(got, sentTo);
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    // The reply box shows the gateway's last answer.
    QCOMPARE(screen.reply()->toPlainText(), QString::fromLatin1(testsupport::FakeGateway::success(path, 3)));
    // The list and the message stay for another pass; sent to every number, it closes unasked.
    QCOMPARE(screen.numbers().size(), 3);
    QCOMPARE(screen.message()->toPlainText(), u(" İyi günler Şule"));
    screen.reject();
    QVERIFY(!screen.isVisible());
    QVERIFY(f.messages.texts(Kind::Question).isEmpty());
}

void SmsScreens::singleOpeningAndList() {
    MessagingFixture f;
    f.dm->SmsRecipientPhone = QString(); // a card without a mobile number
    // With SmsOccasion at this value the screen opens with SmsText as its message and sets
    // SmsOccasion back to 0. That reset is what keeps the same text, still in SmsText, out of the
    // next screen.
    f.dm->SmsOccasion = -2;
    f.dm->SmsText = u("Doğum gününüz kutlu olsun");
    {
        Tfrmteksms screen(*f.dm);
        QCOMPARE(screen.sender()->text(), u("Lavinta Güzellik"));
        // An empty phone is still listed as one empty entry. It is dropped later, when the message
        // is sent.
        QCOMPARE(screen.numbers(), QStringList{QString()});
        QCOMPARE(screen.message()->toPlainText(), u("Doğum gününüz kutlu olsun"));
        QCOMPARE(f.dm->SmsOccasion, 0.0);
    }
    // Opened again by the card: the greeting does not come back.
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    show(screen);
    QVERIFY(screen.message()->toPlainText().isEmpty());
    screen.numberField()->setText(u("5422222222"));
    screen.addNumber();
    QVERIFY(screen.numberField()->text().isEmpty());
    screen.message()->setPlainText(u("Yazılan mesaj"));
    // Row 0 is the number that came from the card. Removing it must leave the typed number, the
    // message and the open window alone.
    screen.numberList()->setCurrentRow(0);
    screen.removeNumber();
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.numbers(), QStringList{u("5422222222")});
    QCOMPARE(screen.message()->toPlainText(), u("Yazılan mesaj"));
}

void SmsScreens::singleRefusesEmptyMessage() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    show(screen);
    screen.message()->setPlainText(u("  \n "));
    screen.send();
    QCOMPARE(f.gateway.count(), 0);
    QCOMPARE(f.messages.entries().last().kind, Kind::Warning);
    QVERIFY(f.messages.last().contains(u("boş")));

    // A blank number and one that is no mobile number are refused at "Ekle", by name; the typed
    // text stays in the field.
    screen.message()->setPlainText(u("Merhaba"));
    screen.numberField()->setText(u("   "));
    screen.addNumber();
    QVERIFY(f.messages.last().contains(u("boş")));
    screen.numberField()->setText(u("0312 444 55 66"));
    screen.addNumber();
    QVERIFY(f.messages.last().contains(u("\"0312 444 55 66\" bir cep telefonu numarası değil")));
    QCOMPARE(screen.numberField()->text(), u("0312 444 55 66"));
    QCOMPARE(screen.numbers(), QStringList{u("5421111111")});
    // A handed-over number that is no mobile number is left out and named in the summary.
    f.dm->SmsRecipientPhone = u("312 444 55 66");
    Tfrmteksms fromCard(*f.dm);
    fromCard.numberField()->setText(u("5422222222"));
    fromCard.addNumber();
    fromCard.message()->setPlainText(u("Merhaba"));
    fromCard.send();
    QCOMPARE(f.gateway.count(), 1);
    QVERIFY(f.messages.last() != ui::texts::smsDone());
    QVERIFY2(f.messages.last().contains(u("geçersiz olduğu için gönderilmeyen: 1 (312 444 55 66)")),
             qPrintable(f.messages.last()));
}

// Opening from a customer card must clear what an earlier screen left in the shared data module.
// Otherwise an old name or greeting would be carried over to this customer.
void SmsScreens::openedFromTheCard() {
    MessagingFixture f;
    f.dm->SmsRecipientName = u("ESKİ");
    f.dm->SmsRecipientExtra = u("x");
    f.dm->SmsText = u("Önceki kutlama"); // left by an occasion list; the card starts empty
    // Has to be armed before openSmsForCustomer, which returns once the screen has been closed.
    const auto seen = closeNextSingleSms();
    openSmsForCustomer(*f.dm, u("5421112233"), nullptr);
    QCOMPARE(seen->numbers, QStringList{u("5421112233")});
    QVERIFY(seen->message.isEmpty());
    QVERIFY(f.dm->SmsRecipientName.isEmpty());
    QVERIFY(f.dm->SmsRecipientExtra.isEmpty());
}

// No account is added here, so sending stops with the matching message and no request goes out.
void SmsScreens::singleWithoutAccount() {
    MessagingFixture f;
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    screen.message()->setPlainText(u("Merhaba"));
    screen.send();
    QCOMPARE(f.gateway.requests().size(), 0);
    QCOMPARE(f.messages.last(), noAccountMessage());
}

void SmsScreens::cancelFromTheProgress() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.gateway.stayAliveSilently(kCmfcell); // every message waits for its timeout
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    show(screen);
    for (const char* n : {"5422222222", "5423333333"}) {
        screen.numberField()->setText(u(n));
        screen.addNumber();
    }
    screen.message()->setPlainText(u("Merhaba"));
    bool responsive = false;
    QTimer::singleShot(300, [&] {
        auto* progress = screen.findChild<QProgressDialog*>();
        responsive = progress && progress->isVisible() && progress->labelText().contains(u("Kalan: 3"));
        if (progress)
            progress->cancel();
    });
    QElapsedTimer timer;
    timer.start();
    screen.send();
    QVERIFY(responsive);             // the screen took events while the first request waited
    QVERIFY(timer.elapsed() < 1900); // the waiting request was abandoned, not sat out
    QCOMPARE(f.gateway.count(), 1);
    // The one that waited went out and may have arrived; the other two never left.
    QVERIFY2(f.messages.last().contains(u("İptal edildiği için gönderilmeyen: 2")),
             qPrintable(f.messages.last()));
    QVERIFY(f.messages.last().contains(u("Cevap alınamayan (ulaşmış olabilir): 1")));
}

// No false success: every answer but the gateway's own success answer ends in the failure summary,
// with the answer's text. Each message was posted once, except that an HTTP 5xx answer (the gateway
// failed and may take the message later) is tried again the settings' number of times (3) first.
void SmsScreens::failureSummary_data() {
    using G = testsupport::FakeGateway;
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("line"); // the count line of the summary
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("posts");
    const int reply = int(G::Kind::Reply);
    const QString failed = u("Gönderilemeyen: 1"), unknown = u("Cevap alınamayan (ulaşmış olabilir): 1");
    QTest::newRow("CMFCell 500") << u("CMFCELL") << kCmfcell << reply << 500 << QByteArray() << failed
                                 << u("HTTP 500") << 4;
    QTest::newRow("NetGSM error 30 in a 200")
        << u("Kaynak Sms") << kNetgsm << reply << 200 << QByteArray("30") << failed << u("\"30\"") << 1;
    QTest::newRow("CMFCell garbage in a 200")
        << u("CMFCELL") << kCmfcell << reply << 200 << QByteArray("<?xml?><x>?</x>") << failed
        << u("\"<?xml?><x>?</x>\"") << 1;
    QTest::newRow("NetGSM body cut short") << u("Kaynak Sms") << kNetgsm << int(G::Kind::CutBody) << 200
                                           << QByteArray("00 1") << unknown << u("yarıda kesildi") << 1;
    QTest::newRow("CMFCell closed without an answer")
        << u("CMFCELL") << kCmfcell << int(G::Kind::CloseWithoutAnswer) << 0 << QByteArray() << unknown
        << u("cevap vermeden kapattı") << 1;
    QTest::newRow("NetGSM silent") << u("Kaynak Sms") << kNetgsm << int(G::Kind::Hang) << 0 << QByteArray()
                                   << unknown << u("cevap vermedi") << 1;
    QTest::newRow("Mobilus 503") << u("MOBİLDEV") << kMobilus << reply << 503 << QByteArray() << failed
                                 << u("HTTP 503") << 4;
}

void SmsScreens::failureSummary() {
    QFETCH(QString, type);
    QFETCH(QByteArray, path);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(int, posts);
    MessagingFixture f;
    f.settings->setValue(u("sms/zaman_asimi_ms"), u("300"));
    f.addAccount(type);
    f.gateway.answer(path, {testsupport::FakeGateway::Kind(kind), status, body, 0});
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    show(screen);
    screen.message()->setPlainText(u("Merhaba"));
    screen.send();
    QVERIFY(!f.messages.texts().contains(ui::texts::smsDone()));
    QCOMPARE(f.messages.entries().last().kind, Kind::Warning);
    QVERIFY2(f.messages.last().contains(line), qPrintable(f.messages.last()));
    QVERIFY(f.messages.last().contains(u("5421111111")));
    QVERIFY2(f.messages.last().contains(reason), qPrintable(f.messages.last()));
    QVERIFY(!f.messages.last().contains(u("gizli"))); // the password never shows
    QTest::qWait(100);
    QCOMPARE(f.gateway.count(), posts); // never again on its own after the pass
}

void SmsScreens::bulkRoutes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("CMFCELL") << u("CMFCELL") << kCmfcell;
    QTest::newRow("Kaynak Sms") << u("Kaynak Sms") << kNetgsm;
    QTest::newRow("KAYNAKSMS") << u("KAYNAKSMS") << kNetgsm;
    QTest::newRow("MOBİLDEV") << u("MOBİLDEV") << kMobilus;
}

// The bulk pass: the count is asked first; the ticked rows go through the account's gateway; the
// rows that went are unticked, so a second press sends nothing again.
void SmsScreens::bulkRoutes() {
    QFETCH(QString, type);
    QFETCH(QByteArray, path);
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(type);
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QCOMPARE(screen.model()->rowCount(), 3); // ALİ has no last name
    QVERIFY(screen.model()->setData(screen.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    typeText(screen.message(), u("kampanya başladı"));
    QCOMPARE(screen.message()->toPlainText(), u("KAMPANYA BAŞLADI"));
    f.messages.answerNext(false);
    screen.send();
    QCOMPARE(f.messages.texts(Kind::Question),
             QStringList{u("2 kişiye SMS gönderilecek. Devam edilsin mi?")});
    QCOMPARE(f.gateway.count(), 0); // "Hayır": nothing goes
    f.messages.answerNext(true);
    screen.send();
    const auto requests = f.gateway.requests();
    QCOMPARE(requests.size(), 2);
    for (const auto& r : requests) {
        QCOMPARE(r.path, path);
        QVERIFY(r.body.contains("KAMPANYA BASLADI"));
    }
    const QStringList numbers = path == kNetgsm    ? numbersIn(requests, "<no>", "</no>")
                                : path == kCmfcell ? numbersIn(requests, "<Number>", "</Number>")
                                                   : numbersIn(requests, "<Numbers>", "</Numbers>");
    QCOMPARE(numbers, path == kNetgsm ? (QStringList{u("905421111111"), u("905423333333")})
                                      : (QStringList{u("5421111111"), u("5423333333")}));
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    QCOMPARE(screen.reply()->toPlainText(), QString::fromLatin1(testsupport::FakeGateway::success(path, 2)));
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPSMS WHERE SMS = 'True'")).toInt(), 0);
    QCOMPARE(screen.model()->workRow(0).ticked, false);
    QCOMPARE(screen.model()->workRow(2).ticked, false);
    // A second press: nobody is ticked, nothing goes and nothing is asked.
    f.messages.clear();
    screen.send();
    QCOMPARE(f.gateway.count(), 2);
    QCOMPARE(f.messages.texts(), QStringList{noRecipientMessage()});
}

// The bulk field raises letters by the Turkish rules as they are typed; the route then folds them.
void SmsScreens::bulkUpperCasing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("dotless and dotted")
        << u("cilt bakımı ışık") << u("CİLT BAKIMI IŞIK") << u("CILT BAKIMI ISIK");
    QTest::newRow("ç ğ") << u("çiçek ığdır") << u("ÇİÇEK IĞDIR") << u("CICEK IGDIR");
    QTest::newRow("capitals stay") << u("İzmir Istanbul") << u("İZMİR ISTANBUL") << u("IZMIR ISTANBUL");
    QTest::newRow("ö ü ş and signs") << u("ödül & şans %50") << u("ÖDÜL & ŞANS %50")
                                     << u("ODUL &amp; SANS %50");
    QTest::newRow("digits and Latin") << u("yaz 2025 spa") << u("YAZ 2025 SPA") << u("YAZ 2025 SPA");
}

void SmsScreens::bulkUpperCasing() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    MessagingFixture f;
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addAccount(u("CMFCELL"));
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    typeText(screen.message(), typed);
    QCOMPARE(screen.message()->toPlainText(), shown);
    QCOMPARE(screen.info()->text(), u("Uzunluk: %1 karakter · 1 SMS").arg(shown.size()));
    f.messages.answerNext(true);
    screen.send();
    QCOMPARE(f.gateway.count(), 1);
    QVERIFY2(f.gateway.requests().first().body.contains((u("<Mesgbody>") + sent + u("</Mesgbody>")).toUtf8()),
             f.gateway.requests().first().body.constData());
}

// A character no gateway carries is shown as the user types it, and asked about before sending.
void SmsScreens::bulkFlagsWhatDoesNotArrive() {
    MessagingFixture f;
    f.addCustomer(1, u("AYŞE"), u("ÇELİK"), u("5421111111"));
    f.addAccount(u("CMFCELL"));
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    typeText(screen.message(), u("gül 🌹"));
    QVERIFY(screen.info()->text().contains(u("SMS alfabesinde olmayan karakterler: 🌹")));
    f.messages.answerNext(false);
    screen.send();
    QCOMPARE(f.messages.texts(Kind::Question), QStringList{unsupportedQuestion(u("🌹"))});
    QCOMPARE(f.gateway.count(), 0);
    QCOMPARE(screen.message()->toPlainText(), u("GÜL 🌹")); // kept as typed
    // Beyond one SMS the parts are counted.
    screen.message()->clear();
    QTest::keyClicks(screen.message(), QString(161, QLatin1Char('a')));
    QCOMPARE(screen.info()->text(), u("Uzunluk: 161 karakter · 2 SMS"));
}

void SmsScreens::bulkFailedRowsStayTicked() {
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(u("CMFCELL"));
    f.gateway.failWhenBodyHolds("5422222222", 500);
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QTest::keyClicks(screen.message(), u("x"));
    f.messages.answerNext(true);
    screen.send();
    QVERIFY(f.messages.last().contains(u("Gönderilemeyen: 1")));
    QVERIFY(f.messages.last().contains(u("ŞULE ÖZTÜRK (5422222222)")));
    QCOMPARE(f.scalar(u("SELECT UYENO FROM TEMPSMS WHERE SMS = 'True'")).toString(), u("2"));
    QCOMPARE(screen.model()->workRow(1).ticked, true);
    QCOMPARE(screen.model()->workRow(0).ticked, false);

    f.gateway.clear();
    f.gateway.clearFailures();
    f.messages.answerNext(true);
    screen.send(); // only the one that failed goes again
    QCOMPARE(f.messages.texts(Kind::Question).last(), u("1 kişiye SMS gönderilecek. Devam edilsin mi?"));
    QCOMPARE(f.gateway.count(), 1);
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
}

// A gateway that closes the connection without an answer: each message is posted once; the
// rows stay ticked and the summary says they may have arrived.
void SmsScreens::bulkClosedConnectionPostsOnce() {
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(u("Kaynak Sms"));
    f.gateway.answer(kNetgsm, testsupport::FakeGateway::closeWithoutAnswer());
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QTest::keyClicks(screen.message(), u("x"));
    f.messages.answerNext(true);
    screen.send();
    QTest::qWait(100);
    QCOMPARE(f.gateway.count(), 3);
    QVERIFY(f.messages.last().contains(u("Cevap alınamayan (ulaşmış olabilir): 3")));
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPSMS WHERE SMS = 'True'")).toInt(), 3);
}

// A gateway that hangs: after three time-outs in a row the pass asks; "Hayır" stops it.
void SmsScreens::bulkStopsAfterTimeouts() {
    MessagingFixture f;
    for (int i = 1; i <= 8; ++i)
        f.addCustomer(i, u("MÜŞTERİ"), u("NO %1").arg(i), u("54200000%1").arg(i, 2, 10, QLatin1Char('0')));
    f.addAccount(u("CMFCELL"));
    f.settings->setValue(u("sms/zaman_asimi_ms"), u("150"));
    f.gateway.answer(kCmfcell, testsupport::FakeGateway::hang());
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QTest::keyClicks(screen.message(), u("x"));
    f.messages.answerNext(true);  // 8 kişiye ...
    f.messages.answerNext(false); // after three time-outs: stop
    screen.send();
    const QStringList questions = f.messages.texts(Kind::Question);
    QCOMPARE(questions.size(), 2);
    QVERIFY(questions.last().contains(u("art arda 3 mesaja cevap vermedi")));
    QVERIFY(questions.last().contains(u("Kalan 5 mesajın")));
    QCOMPARE(f.gateway.count(), 3);
    QVERIFY(f.messages.last().contains(u("cevap vermediği için gönderilmeyen: 5")));
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPSMS WHERE SMS = 'True'")).toInt(), 8);
}

void SmsScreens::bulkAdditions() {
    MessagingFixture f;
    seedCustomers(f);
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    f.messages.answerText(u(" 5559998877 "));
    screen.addPhone();
    QCOMPARE(f.messages.textQuestions().last().title, u("Telefon Ekle"));
    QCOMPARE(screen.model()->rowCount(), 4);
    QCOMPARE(screen.model()->workRow(3).ceptel, u("5559998877"));
    QVERIFY(screen.model()->workRow(3).ticked);
    f.messages.answerText(u("  "));
    screen.addPhone();
    QCOMPARE(screen.model()->rowCount(), 4);
    f.messages.answerText(u("0312 444 55 66"));
    screen.addPhone();
    QCOMPARE(screen.model()->rowCount(), 4);
    QVERIFY(f.messages.last().contains(u("\"0312 444 55 66\" bir cep telefonu numarası değil")));
    f.messages.clear();
    f.messages.answerText(std::nullopt); // called off: nothing added, nothing said
    screen.addPhone();
    QCOMPARE(screen.model()->rowCount(), 4);
    QCOMPARE(f.messages.texts(), QStringList{u("Eklemek İstediğiniz Telefon Numarasını Giriniz:")});

    f.messages.answerChoice(std::nullopt); // called off: the message stays as it was
    screen.addStoredText();
    QVERIFY(screen.message()->toPlainText().isEmpty());
    f.messages.answerChoice(0);
    screen.addStoredText();
    QCOMPARE(f.messages.offeredChoices().last().size(), 2);
    QVERIFY(screen.message()->toPlainText().startsWith(u("BUGÜN BİR YAŞINI")));

    // "Tüm Üyeleri Sil" empties the list of this desk only.
    WorkListStore other(f.other(), u("MASA-2"));
    QVERIFY(other.rebuildFromCustomers());
    screen.clearList();
    QCOMPARE(screen.model()->rowCount(), 0);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM TEMPSMS")).toInt(), 3);

    // On a list longer than the pages the grid has read, the number added is shown at its end.
    QVERIFY(db::runUnit(f.dm->database(), [](db::Work& w) {
        for (int i = 10; i < 10 + 2 * WorkListModel::kPage; ++i)
            w.exec(u("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP) VALUES (?, ?, 'AD', 'SOYAD', ?)"),
                   {i, i, QStringLiteral("5%1").arg(i, 9, 10, QLatin1Char('0'))});
    }));
    screen.addAllCustomers();
    const int listed = screen.model()->total();
    QCOMPARE(listed, 3 + 2 * WorkListModel::kPage);
    QVERIFY(screen.model()->rowCount() < listed);
    f.messages.answerText(u("5551234567"));
    screen.addPhone();
    QCOMPARE(screen.model()->rowCount(), listed + 1);
    QCOMPARE(screen.grid()->currentIndex().row(), listed);
    QCOMPARE(screen.model()->workRow(listed).ceptel, u("5551234567"));
    QCOMPARE(screen.model()->workRow(listed - 1).ceptel,
             QStringLiteral("5%1").arg(9 + 2 * WorkListModel::kPage, 9, 10, QLatin1Char('0')));
    QVERIFY(!screen.model()->canFetchMore({}));
}

// A typed message that was not sent is not lost without a question, on the single and the bulk
// screen; an ending session closes them unasked.
void SmsScreens::closingWithAnUnsentMessage() {
    MessagingFixture f;
    Tfrmteksms single(*f.dm);
    Tfrmtoplusms bulk(*f.dm);
    // Both screens have to follow the same closing rules, so one loop runs through them as plain
    // dialogs. Just the message field is reached through the concrete type.
    for (QDialog* screen : {static_cast<QDialog*>(&single), static_cast<QDialog*>(&bulk)}) {
        QPlainTextEdit* message = screen == &single ? single.message() : bulk.message();
        show(*screen);
        screen->reject(); // nothing typed: closes at once
        QVERIFY(!screen->isVisible());
        QVERIFY(f.messages.texts(Kind::Question).isEmpty());
        show(*screen);
        typeText(message, u("Kampanya başladı"));
        // The answer is set before reject(), because the question is asked and answered inside
        // that call.
        f.messages.answerNext(false);
        screen->reject();
        QCOMPARE(f.messages.texts(Kind::Question), QStringList{messaging::unsentMessageQuestion()});
        QVERIFY(screen->isVisible()); // "Hayır": stays with the message
        QVERIFY(!message->toPlainText().isEmpty());
        f.messages.answerNext(true);
        screen->reject();
        QVERIFY(!screen->isVisible());
        show(*screen);
        // Without this the question asked above would still be recorded and would spoil the check
        // below, and also the check at the start of the next round that nothing was asked.
        f.messages.clear();
        // This property tells the screen to close without asking, even though the message typed
        // above is still in the field.
        screen->setProperty(ui::kClosingUnasked, true);
        screen->reject();
        QVERIFY(!screen->isVisible());
        QVERIFY(f.messages.texts(Kind::Question).isEmpty());
        // The property is taken back and the field emptied, so no unsent text is left on this
        // screen.
        screen->setProperty(ui::kClosingUnasked, false);
        message->clear();
    }
}

void SmsScreens::bulkMessageField() {
    MessagingFixture f;
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QTest::keyClicks(screen.message(), QString(165, QLatin1Char('a')));
    QTest::keyClicks(screen.message(), u("b"));
    QCOMPARE(screen.message()->toPlainText(), QString(165, QLatin1Char('A')));
    screen.message()->clear();
    typeText(screen.message(), u("çiçek ığdır"));
    QCOMPARE(screen.message()->toPlainText(), u("ÇİÇEK IĞDIR"));
    // A paste that does not fit is refused whole, with a message.
    f.messages.clear();
    screen.message()->insertPlainText(QString(160, QLatin1Char('x')));
    QCOMPARE(screen.message()->toPlainText(), u("ÇİÇEK IĞDIR"));
    QCOMPARE(f.messages.entries().size(), 1);
    QVERIFY(f.messages.last().contains(u("165")));
}

// Reminders go through the account's own gateway, to the appointment's number read by the number
// rule, with their text unfolded.
void SmsScreens::reminders_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("part"); // of the request, in the gateway's encoding
    const QString text =
        u("Sayın AYŞE ÇELİK 01.06.2025 tarihinde randevunuz bulunmaktadır. Bilginize Lavinta Güzellik");
    QTest::newRow("CMFCELL")
        << u("CMFCELL") << kCmfcell
        << (u("<Mesgbody>") + text + u("</Mesgbody><Number>5421111111</Number>")).toUtf8();
    QTest::newRow("Kaynak Sms") << u("Kaynak Sms") << kNetgsm
                                << db::toWin1254(u("<![CDATA[") + text + u("]]></msg><no>905421111111</no>"));
    QTest::newRow("MOBİLDEV")
        << u("MOBİLDEV") << kMobilus
        << (u("<Mesgbody>") + text + u("</Mesgbody><Numbers>5421111111</Numbers>")).toUtf8();
    QTest::newRow("unknown type") << u("BAŞKA") << QByteArray() << QByteArray();
}

void SmsScreens::reminders() {
    QFETCH(QString, type);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, part);
    MessagingFixture f;
    f.addAccount(type);
    const QDate today(2025, 5, 31);
    f.addAppointment(1, QDate(2025, 6, 1), u("AYŞE ÇELİK"), u(" 0542 111 11 11"), u("536870912"), u("Lazer"));
    f.addAppointment(2, QDate(2025, 6, 1), u("ETİKETSİZ"), u("5422222222"), QString());
    f.addAppointment(3, QDate(2025, 6, 1), u("ŞULE ÖZ"), u("5423333333"), u("255"));
    f.addAppointment(4, QDate(2025, 5, 31), u("BUGÜN"), u("5424444444"), u("255"));
    Tfrmtaksitsms screen(*f.dm);
    screen.today = today;
    show(screen);
    QCOMPARE(screen.model()->rowCount(), 2);
    QCOMPARE(screen.countLine()->text(), u("Kayıt Sayısı : 2 "));
    QVERIFY(screen.model()->setData(screen.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    f.messages.answerNext(true);
    screen.send();
    if (path.isEmpty()) {
        QCOMPARE(f.gateway.count(), 0);
        QCOMPARE(f.messages.last(), unknownTypeMessage(type));
        return;
    }
    QCOMPARE(f.messages.texts(Kind::Question),
             QStringList{u("1 kişiye SMS gönderilecek. Devam edilsin mi?")});
    QCOMPARE(f.gateway.count(), 1);
    const auto r = f.gateway.requests().first();
    QCOMPARE(r.path, path);
    QVERIFY2(r.body.contains(part), r.body.constData());
    QCOMPARE(screen.reply()->toPlainText(), QString::fromLatin1(testsupport::FakeGateway::success(path, 1)));
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    QCOMPARE(screen.model()->workRow(0).ticked, false); // sent
    screen.clearList();
    QCOMPARE(screen.model()->rowCount(), 0);
    QVERIFY(screen.countLine()->text().isEmpty());
}

void SmsScreens::reminderDayChosen() {
    MessagingFixture f;
    // On a Friday the desk reminds Monday's customers.
    const QDate friday(2025, 5, 30);
    f.addAppointment(1, QDate(2025, 5, 31), u("CUMARTESİ"), u("5421111111"), u("255"));
    f.addAppointment(2, QDate(2025, 6, 2), u("PAZARTESİ"), u("5422222222"), u("255"));
    Tfrmtaksitsms screen(*f.dm);
    screen.today = friday;
    show(screen);
    QCOMPARE(screen.dayField()->text(), u("31.05.2025")); // tomorrow unless the desk chooses
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(screen.model()->data(screen.model()->index(0, 1)).toString(), u("CUMARTESİ"));
    retypeText(screen.dayField()->editor(), u("02.06.2025"));
    QTest::keyClick(screen.dayField()->editor(), Qt::Key_Return);
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(screen.model()->data(screen.model()->index(0, 1)).toString(), u("PAZARTESİ"));
    QVERIFY(screen.model()->data(screen.model()->index(0, 4)).toString().contains(u("02.06.2025")));
    // A day that does not exist is refused by name, and the list stays as it was.
    retypeText(screen.dayField()->editor(), u("31.06.2025"));
    screen.listAppointments();
    QCOMPARE(f.messages.texts(Kind::Warning).size(), 1);
    QVERIFY(f.messages.last().contains(u("Randevu Tarihi")));
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(screen.dayField()->text(), u("31.06.2025"));
}

// The list is sorted by the days left, with customers who have no date at the end. Customer 2 was
// entered second but comes first, because the birthday is today.
void SmsScreens::occasionLists() {
    MessagingFixture f;
    const QDate today(2025, 6, 15);
    f.addCustomer(1, u("YARIN"), u("DOĞAN"), u("5421111111"), QDate(1995, 6, 16));
    f.addCustomer(2, u("BUGÜN"), u("DOĞAN"), u("5422222222"), QDate(1985, 6, 15));
    f.addCustomer(3, u("TARİHSİZ"), u("KİŞİ"), u("5423333333"));
    // The second screen counts from this column instead of the birth date. 14 June was yesterday,
    // so the next one is 364 days away.
    f.exec(u("UPDATE KART SET KABULTARIHI = '2015-06-14' WHERE SIRA = 2"));
    {
        Tfrmsmsdogum screen(*f.dm);
        screen.today = today;
        show(screen);
        QCOMPARE(screen.windowTitle(), u("Doğum Günü Yaklaşan Müşteriler"));
        QCOMPARE(screen.dataset().rowCount(), 3);
        QCOMPARE(screen.grid()->cellText(0, u("AD")), u("BUGÜN"));
        QCOMPARE(screen.grid()->cellText(0, u("GUN")), u("0"));
        QCOMPARE(screen.grid()->cellText(1, u("GUN")), u("1"));
        QCOMPARE(screen.grid()->cellText(2, u("AD")), u("TARİHSİZ"));
        QVERIFY(screen.grid()->cellText(2, u("GUN")).isEmpty());
        QCOMPARE(screen.dayLabel()->text(), u("Doğum Gününe 0 Gün Kaldı"));
        // Moving to the next record must refresh the line with the days left. It also decides who
        // gets the greeting below, namely YARIN with one day to go.
        screen.dataset().next();
        QCOMPARE(screen.dayLabel()->text(), u("Doğum Gününe 1 Gün Kaldı"));
        QVERIFY(
            screen.greeting()->toPlainText().startsWith(u("Bugün bir yaşını daha doldurmanın mutluluğunu")));
        // The changed text has to reach the single SMS screen, not the default greeting.
        screen.greeting()->setPlainText(u("Nice mutlu yıllara!"));
        // Armed before sendGreeting(), which opens the single SMS screen and comes back when that
        // is closed.
        const auto seen = closeNextSingleSms();
        screen.sendGreeting();
        QCOMPARE(seen->numbers, QStringList{u("5421111111")});
        QCOMPARE(seen->message, u("Nice mutlu yıllara!"));
        QCOMPARE(f.dm->SmsRecipientName, u("YARIN"));
        QCOMPARE(f.dm->SmsOccasion, 0.0); // the single SMS screen took it
    }
    Tfrmsmsevlilik screen(*f.dm);
    screen.today = today;
    show(screen);
    // Customer 2 is the one with a date in this column, so that row leads the list here as well.
    QCOMPARE(screen.grid()->cellText(0, u("AD")), u("BUGÜN"));
    QCOMPARE(screen.grid()->cellText(0, u("GUN")), u("364"));
    QVERIFY(screen.dayLabel()->text().startsWith(u("Evlilik Gününe ")));
    QVERIFY(screen.greeting()->toPlainText().endsWith(u("dileriz. Mutluluklar")));
    shoot(&screen, u("Tfrmsmsevlilik.png"));
}

// A list longer than a page: the grid starts with the first page, and the record commands read on
// so that "Sonraki Kayıt" passes the end of a page and "Son Kayıt" reaches the last customer.
void SmsScreens::occasionListInPages() {
    MessagingFixture f;
    // Fifty more than a page forces a second read. The years after 1 March 1990 and after 1 March
    // 2025 hold no 29 February, so customer i is exactly i days away as long as kDated stays below
    // 365.
    constexpr int kDated = messaging::OccasionScreen::kPageRows + 50;
    // Customer i has the birthday i days after today; one more has no date and comes last.
    f.exec(u("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
             "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, EVCEP, DOGUMTARIHI) VALUES (:i, :i, 'AD', "
             "'SOYAD', '5420000000', DATEADD(:i DAY TO DATE '1990-03-01')); i = i + 1; END END")
               .arg(kDated));
    f.addCustomer(kDated + 1, u("TARİHSİZ"), u("KİŞİ"), u("5423333333"));
    Tfrmsmsdogum screen(*f.dm);
    screen.today = QDate(2025, 3, 1);
    show(screen);
    QCOMPARE(screen.dataset().rowCount(), messaging::OccasionScreen::kPageRows);
    QVERIFY(screen.rangeNote()->text().isEmpty());
    // Row indexes start at 0 and the days at 1, so the last row of the first page shows a GUN
    // equal to kPageRows.
    QVERIFY(screen.dataset().moveTo(messaging::OccasionScreen::kPageRows - 1));
    QCOMPARE(screen.dataset().value(u("GUN")).toInt(), messaging::OccasionScreen::kPageRows);
    // Stepping past the last loaded row has to fetch the next page first; otherwise the command
    // would stay where it is.
    screen.nextRecord();
    QCOMPARE(screen.dataset().currentRow(), messaging::OccasionScreen::kPageRows);
    QCOMPARE(screen.dataset().value(u("GUN")).toInt(), messaging::OccasionScreen::kPageRows + 1);
    QCOMPARE(screen.dayLabel()->text(),
             u("Doğum Gününe %1 Gün Kaldı").arg(messaging::OccasionScreen::kPageRows + 1));
    // Going to the last record reads all the remaining pages, so the row count becomes the full
    // kDated + 1, with the undated customer at the end.
    screen.lastRecord();
    QCOMPARE(screen.dataset().rowCount(), kDated + 1);
    QCOMPARE(screen.dataset().value(u("AD")).toString(), u("TARİHSİZ"));
    screen.nextRecord(); // at the end it stays
    QCOMPARE(screen.dataset().currentRow(), kDated);
}

// The bulk list built through the screen (on its own attachment, off this thread) is the list the
// store builds on the session's own connection, row for row.
void SmsScreens::listBuildOffTheWindowThread() {
    MessagingFixture f;
    seedCustomers(f);
    // This customer has a last name but no phone and is listed all the same, so three seeded
    // customers plus this one give 4.
    f.addCustomer(5, u("ZEYNEP"), u("AK"), QString());
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QCOMPARE(screen.model()->total(), 4);
    // Builds the same list for MASA-2 in this thread, as the measure for the one the screen built
    // for MASA-1.
    QVERIFY(WorkListStore(f.dm->database(), u("MASA-2")).rebuildFromCustomers(ConsentFilter{true}));
    const QString list =
        u("SELECT SIRA, SMS, UYENO, AD, SOYAD, CEPTEL, GRUBU FROM TEMPSMS WHERE LAV_MASA = ? ORDER BY SIRA");
    // The workstation name is left out of the selected columns, since it is the one value that
    // must differ between the two lists.
    QCOMPARE(f.rows(list, {u("MASA-1")}), f.rows(list, {u("MASA-2")}));
    QCOMPARE(screen.model()->workRow(0).ad, u("AYŞE"));
    QVERIFY(f.messages.texts().isEmpty());
}

void SmsScreens::listBuildCancelled_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("bulk") << u("TEMPSMS");
    QTest::newRow("birthdays") << u("TEMPKART");
}

// While a build waits (here for a row of this workstation's list that another transaction holds)
// the window keeps handling events, the progress dialog offers İptal, and İptal ends the build at
// once with the earlier list left whole.
void SmsScreens::listBuildCancelled() {
    QFETCH(QString, table);
    MessagingFixture f;
    seedCustomers(f);
    const bool bulk = table == u("TEMPSMS");
    std::unique_ptr<QDialog> screen;
    // The two screens start their build through different methods, so the call is wrapped here.
    // The lambda holds a plain pointer to the dialog that screen owns, so it must not be called
    // after screen is gone.
    std::function<void()> rebuild;
    if (bulk) {
        auto* s = new Tfrmtoplusms(*f.dm);
        rebuild = [s] { s->addAllCustomers(); };
        screen.reset(s);
    } else {
        auto* s = new Tfrmsmsdogum(*f.dm);
        rebuild = [s] { s->rebuild(); };
        screen.reset(s);
    }
    // Showing the screen builds its first list, which is the state that must survive the cancel.
    show(*screen);
    const QString listed =
        u("SELECT SIRA, AD, SOYAD, CEPTEL FROM %1 WHERE LAV_MASA = 'MASA-1' ORDER BY SIRA").arg(table);
    const QList<db::Row> before = f.rows(listed);
    QCOMPARE(before.size(), bulk ? 3 : 4);             // the bulk list wants a last name
    // Added after the first build, so a rebuild that finished would show one row more. That is how
    // the later checks tell an untouched list from a rebuilt one.
    f.addCustomer(5, u("ZEYNEP"), u("AK"), QString()); // a finished rebuild lists one more

    QSqlDatabase holder = f.other();
    QVERIFY(holder.transaction());
    {
        QSqlQuery hold(holder);
        // Setting AD to itself changes nothing, but the open transaction now holds the row, so a
        // rebuild that needs it has to wait.
        QVERIFY(hold.exec(u("UPDATE %1 SET AD = AD WHERE LAV_MASA = 'MASA-1' AND SIRA = 1").arg(table)));
    }
    int ticks = 0;
    QTimer tick;
    // Counts how often the event loop comes round during the build. In the 600 ms before the
    // cancel about 30 ticks fit, and asking for 10 leaves room for a slow machine.
    tick.setInterval(20);
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    bool progressShown = false;
    int ticksBeforeCancel = 0;
    // Queued before rebuild(), which does not return until the build has ended or been cancelled.
    // The dialog is looked up at that moment because it exists just while the build runs.
    QTimer::singleShot(600, [&] {
        auto* progress = screen->findChild<QProgressDialog*>();
        progressShown = progress && progress->isVisible();
        ticksBeforeCancel = ticks;
        if (progress)
            progress->cancel();
    });
    // Should İptal not end the build, the row is let go later and the build would finish.
    bool released = false;
    QTimer release;
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, [&] { released = holder.rollback(); });
    release.start(5000);
    rebuild();
    release.stop();
    tick.stop();
    QVERIFY(!released);
    // The row has to be given back before the second rebuild, which would otherwise wait for it
    // again.
    QVERIFY(holder.rollback());
    QVERIFY(progressShown);
    QVERIFY2(ticksBeforeCancel >= 10, qPrintable(QString::number(ticksBeforeCancel))); // the loop ran on
    QCOMPARE(f.rows(listed), before);
    QVERIFY(f.messages.texts().isEmpty()); // a cancel is no error

    // The cancelled build must leave nothing behind that blocks the next one. The list now
    // includes customer 5, hence one row more than before.
    rebuild(); // with the row free again the list is rebuilt
    QCOMPARE(f.rows(listed).size(), before.size() + 1);
}

void SmsScreens::account() {
    MessagingFixture f;
    Tfrmsmshesaptanim screen(*f.dm);
    show(screen);
    QCOMPARE(screen.dataset().state(), ui::Dataset::State::Insert); // empty table: a new row at once
    QCOMPARE(screen.dataset().value(u("SIRA")).toInt(), 1);
    QLineEdit* password = screen.passwordEdit();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    screen.dataset().setValue(u("KULLANICI"), u("lavuser"));
    screen.dataset().setValue(u("ORGIN"), u("CMFCELL"));
    typeText(password, u("gizli"));
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(u("SELECT SIRA FROM SMSCONNECT")).toInt(), 1);
    // Sealed, never in clear: SIFRE holds nothing; the field starts empty again.
    QVERIFY(f.scalar(u("SELECT SIFRE FROM SMSCONNECT")).isNull());
    const QString sealed = f.scalar(u("SELECT DEGER FROM LAV_GIZLI WHERE KAPSAM = 'SMS 1'")).toString();
    QVERIFY(!sealed.isEmpty());
    QVERIFY(!sealed.contains(u("gizli")));
    QVERIFY(password->text().isEmpty());
    QCOMPARE(screen.passwordState()->text(), u("Parola kayıtlı; değiştirmek için yenisini yazınız."));
    // The list beside the form leaves the password out.
    auto* grid = screen.findChild<QTableView*>();
    QVERIFY(grid);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        QVERIFY(grid->model()->headerData(c, Qt::Horizontal).toString() != u("Password"));
    // The senders send with it.
    f.dm->SmsRecipientPhone = u("5421111111");
    {
        Tfrmteksms sms(*f.dm);
        sms.message()->setPlainText(u("Merhaba"));
        sms.send();
    }
    QCOMPARE(f.gateway.count(), 1);
    QVERIFY(f.gateway.requests().first().body.contains("<PassWord>gizli</PassWord>"));
    // The fake gateway speaks plain HTTP: the screen says so.
    QTRY_VERIFY(
        screen.connection()->text().startsWith(u("Uyarı: CMFCell sunucusuna düz HTTP ile ulaşılıyor")));
    // A gateway over HTTPS is said to be one.
    testsupport::FakeGateway secure(testsupport::FakeGateway::Tls::On);
    f.settings->setValue(u("sms/cmfcell"), secure.host());
    screen.extraCertificates = {testsupport::FakeGateway::certificate()};
    screen.showConnection();
    QTRY_VERIFY(screen.connection()->text().startsWith(
        u("CMFCell sunucusuna şifreli bağlantı (HTTPS) ile ulaşılıyor")));

    screen.newRecord();
    QCOMPARE(screen.dataset().value(u("SIRA")).toInt(), 2);
    screen.dataset().setValue(u("KULLANICI"), u("ikinci"));
    QVERIFY(screen.save());
    QCOMPARE(f.scalar(u("SELECT SIRA FROM SMSCONNECT WHERE KULLANICI = 'ikinci'")).toInt(), 2);
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = 'SMS 2'")).toInt(), 0);
}

// An account saved before passwords were sealed: its clear SIFRE is still sent with, and is sealed
// and emptied by the first pass (and by a save of the account).
void SmsScreens::legacyClearPasswordIsSealed() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL")); // SIFRE "gizli" in clear
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms sms(*f.dm);
    sms.message()->setPlainText(u("Merhaba"));
    sms.send();
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    QVERIFY(f.gateway.requests().first().body.contains("<PassWord>gizli</PassWord>"));
    QVERIFY(f.scalar(u("SELECT SIFRE FROM SMSCONNECT")).isNull());
    QCOMPARE(f.scalar(u("SELECT COUNT(*) FROM LAV_GIZLI WHERE KAPSAM = 'SMS 1'")).toInt(), 1);
    sms.send(); // and read back from its copy
    QCOMPARE(f.gateway.count(), 2);
    QVERIFY(f.gateway.requests().last().body.contains("<PassWord>gizli</PassWord>"));
}

// After a pass the bulk grid shows each row's message as the outbox has it, the pass's line says
// how it went, and "Başarısızları Yeniden Gönder" sends the failed ones again: the one whose outcome
// is unknown only after its own question.
void SmsScreens::statesAndSendingAgain() {
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(u("CMFCELL"));
    f.gateway.failWhenBodyHolds("5422222222", 404);
    f.gateway.answerWhenBodyHolds("5423333333", testsupport::FakeGateway::closeWithoutAnswer());
    Tfrmtoplusms screen(*f.dm);
    show(screen);
    QVERIFY(!screen.sendAgainButton()->isEnabled());
    typeText(screen.message(), u("kampanya"));
    f.messages.answerNext(true);
    screen.send();
    const int state = screen.model()->columnCount() - 1;
    QCOMPARE(screen.model()->headerData(state, Qt::Horizontal).toString(), u("Durum"));
    QCOMPARE(screen.model()->data(screen.model()->index(0, state)).toString(), u("gönderildi"));
    QCOMPARE(screen.model()->data(screen.model()->index(1, state)).toString(), u("başarısız"));
    QCOMPARE(screen.model()->data(screen.model()->index(2, state)).toString(), u("durumu bilinmiyor"));
    QCOMPARE(screen.passLine()->text(), u("Son gönderim: 1 gönderildi · 1 başarısız · 1 durumu bilinmiyor"));
    QVERIFY(screen.sendAgainButton()->isEnabled());

    f.gateway.clearFailures();
    f.gateway.clear();
    f.messages.clear();
    f.messages.answerNext(false); // the unknown one: not again
    QTest::mouseClick(screen.sendAgainButton(), Qt::LeftButton);
    QCOMPARE(f.messages.texts(Kind::Question), QStringList{unknownAgainQuestion(1)});
    QCOMPARE(f.gateway.count(), 1);
    QVERIFY(f.gateway.requests().first().body.contains("5422222222"));
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    QCOMPARE(screen.model()->data(screen.model()->index(1, state)).toString(), u("gönderildi"));
    QCOMPARE(screen.model()->workRow(1).ticked, false);
    QCOMPARE(screen.model()->workRow(2).ticked, true); // unknown: it stays ticked
    QVERIFY(!screen.sendAgainButton()->isEnabled());
    // A list built again forgets the pass.
    screen.addAllCustomers();
    QVERIFY(screen.passLine()->text().isEmpty());
    QVERIFY(screen.model()->data(screen.model()->index(1, state)).toString().isEmpty());
}

void SmsScreens::singleShowsEachNumbersState() {
    MessagingFixture f;
    f.addAccount(u("CMFCELL"));
    f.gateway.failWhenBodyHolds("5422222222", 404);
    f.dm->SmsRecipientPhone = u("5421111111");
    Tfrmteksms screen(*f.dm);
    show(screen);
    screen.numberField()->setText(u("5422222222"));
    screen.addNumber();
    screen.message()->setPlainText(u("Merhaba"));
    screen.send();
    QCOMPARE(screen.numberList()->item(0)->text(), u("5421111111   — gönderildi"));
    QCOMPARE(screen.numberList()->item(1)->text(), u("5422222222   — başarısız"));
    QCOMPARE(screen.numbers(), (QStringList{u("5421111111"), u("5422222222")}));
    QVERIFY(screen.sendAgainButton()->isEnabled());
    f.gateway.clearFailures();
    f.gateway.clear();
    QTest::mouseClick(screen.sendAgainButton(), Qt::LeftButton);
    QCOMPARE(f.gateway.count(), 1);
    QCOMPARE(screen.numberList()->item(0)->text(), u("5421111111   — gönderildi"));
    QCOMPARE(screen.numberList()->item(1)->text(), u("5422222222   — gönderildi"));
    QCOMPARE(f.scalar(u("SELECT EKRAN FROM LAV_SMS_GONDERIM ORDER BY SIRA")).toString(),
             outbox::singleScreen());
}

// "SMS Geçmişi": the outbox newest first, narrowed by the days, a customer, the state and the screen;
// "Başarısızları Yeniden Gönder" over what it lists.
void SmsScreens::history() {
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(u("CMFCELL"));
    f.gateway.failWhenBodyHolds("5421111111", 404);
    f.gateway.answerWhenBodyHolds("5423333333", testsupport::FakeGateway::closeWithoutAnswer());
    {
        Tfrmtoplusms bulk(*f.dm);
        show(bulk);
        typeText(bulk.message(), u("kampanya"));
        f.messages.answerNext(true);
        bulk.send();
    }
    f.dm->SmsRecipientPhone = u("5429999999");
    {
        Tfrmteksms single(*f.dm);
        single.message()->setPlainText(u("Merhaba"));
        single.send();
    }
    Tfrmsmsgecmis screen(*f.dm);
    show(screen);
    QCOMPARE(screen.model()->rowCount(), 4);
    QCOMPARE(screen.model()->historyRow(0).number, u("5429999999")); // newest first
    QCOMPARE(screen.model()->historyRow(0).screen, outbox::singleScreen());
    QCOMPARE(screen.countLine()->text(), u("Mesaj Sayısı : 4"));
    const auto count = [&] { return screen.model()->rowCount(); };
    screen.stateField()->setCurrentIndex(screen.stateField()->findText(u("başarısız")));
    QVERIFY(screen.list());
    QCOMPARE(count(), 1);
    QCOMPARE(screen.model()->historyRow(0).name, u("AYŞE ÇELİK"));
    QVERIFY(screen.model()->data(screen.model()->index(0, 9)).toString().contains(u("HTTP 404")));
    screen.stateField()->setCurrentIndex(0);
    screen.screenField()->setCurrentIndex(screen.screenField()->findText(outbox::bulkScreen()));
    QVERIFY(screen.list());
    QCOMPARE(count(), 3);
    screen.screenField()->setCurrentIndex(0);
    screen.askCustomer = [] { return 2; };
    screen.chooseCustomer();
    QCOMPARE(count(), 1);
    QCOMPARE(screen.model()->historyRow(0).number, u("5422222222"));
    QVERIFY(screen.customerField()->text().contains(u("ŞULE ÖZTÜRK")));
    screen.clearCustomer();
    QCOMPARE(count(), 4);
    // Days before the first message: none; a day that is no date is refused by name.
    retypeText(screen.toField()->editor(), QDate::currentDate().addDays(-1).toString(u("dd.MM.yyyy")));
    QVERIFY(screen.list());
    QCOMPARE(count(), 0);
    retypeText(screen.toField()->editor(), u("32.13.2025"));
    QVERIFY(!screen.list());
    QVERIFY(f.messages.last().contains(u("Bitiş Tarihi")));
    retypeText(screen.toField()->editor(), QDate::currentDate().toString(u("dd.MM.yyyy")));

    // Sending again what it lists: the refused one, and the unknown one after its question.
    f.gateway.clearFailures();
    f.gateway.clear();
    f.messages.clear();
    f.messages.answerNext(true);
    screen.sendFailedAgain();
    QCOMPARE(f.messages.texts(Kind::Question), QStringList{unknownAgainQuestion(1)});
    QCOMPARE(f.gateway.count(), 2);
    QCOMPARE(f.messages.last(), ui::texts::smsDone());
    QCOMPARE(count(), 6);
    QCOMPARE(screen.model()->historyRow(0).screen, outbox::resendScreen());
    bool marked = false;
    for (int r = 0; r < count(); ++r)
        marked =
            marked ||
            screen.model()->data(screen.model()->index(r, 6)).toString().contains(u("yeniden gönderildi"));
    QVERIFY(marked);
    // Nothing is sent a third time.
    f.messages.clear();
    screen.sendFailedAgain();
    QCOMPARE(f.messages.texts(), QStringList{nothingToSendAgainMessage()});
    QCOMPARE(f.gateway.count(), 2);
}

void SmsScreens::screenshots() {
    MessagingFixture f;
    seedCustomers(f);
    f.addAccount(u("CMFCELL"));
    f.addAppointment(1, QDate::currentDate().addDays(1), u("AYŞE ÇELİK"), u("5421111111"), u("255"),
                     u("Lazer"));
    {
        f.dm->SmsRecipientPhone = u("5421111111");
        Tfrmteksms s(*f.dm);
        s.message()->setPlainText(u("Randevunuzu hatırlatırız."));
        show(s);
        shoot(&s, u("Tfrmteksms.png"));
    }
    {
        Tfrmtoplusms s(*f.dm);
        show(s);
        typeText(s.message(), u("yeni sezon kampanyası"));
        shoot(&s, u("Tfrmtoplusms.png"));
    }
    {
        Tfrmtaksitsms s(*f.dm);
        show(s);
        shoot(&s, u("Tfrmtaksitsms.png"));
    }
    {
        Tfrmsmshesaptanim s(*f.dm);
        show(s);
        shoot(&s, u("Tfrmsmshesaptanim.png"));
    }
    {
        f.gateway.failWhenBodyHolds("5422222222", 404);
        Tfrmtoplusms bulk(*f.dm);
        show(bulk);
        typeText(bulk.message(), u("kampanya"));
        f.messages.answerNext(true);
        bulk.send();
        shoot(&bulk, u("Tfrmtoplusms-gonderim.png"));
        Tfrmsmsgecmis s(*f.dm);
        show(s);
        shoot(&s, u("Tfrmsmsgecmis.png"));
    }
    {
        f.exec(u("UPDATE KART SET DOGUMTARIHI = ? WHERE SIRA = 1"),
               {QDate::currentDate().addDays(3).addYears(-30)});
        Tfrmsmsdogum s(*f.dm);
        show(s);
        shoot(&s, u("Tfrmsmsdogum.png"));
    }
}

// These tests show real widgets, so they need the main function that creates a QApplication.
QTEST_MAIN(SmsScreens)
#include "tst_smsscreens.moc"
