/*
 * Checks which customers the commercial message lists take, given each customer's recorded
 * consent, the setting for unknown consent and the channel of the list. Each test builds a fresh
 * fixture database, writes customers and consent changes through the stores, then builds a list or
 * opens a screen and reads back rows, counters and recorded messages. Reminders and service
 * messages are tested as the exceptions that refusal does not hold back. Settings, the data
 * module's recipient fields and prepared answers have to be in place before the screen or call
 * that uses them, since several screens act on them while being constructed or shown.
 */
#include "MessagingFixture.h"
#include "consent/ConsentStore.h"
#include "messaging/MobileNumber.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsTextEdit.h"
#include "messaging/Tfrmteksms.h"
#include "messaging/Tfrmtoplusms.h"
#include "messaging/WorkListModel.h"

#include <QLineEdit>
#include <QtTest>

using namespace messaging;
using consent::Channel;
using consent::State;

namespace {

// Travels through the test table as an int and is cast back in commercialLists().
enum class ListKind { Bulk, Occasion, Email };

// Records a change as the consent store does, so calling it twice for one customer and channel
// gives a history rather than a fixed state. A failed write aborts the whole run: a QVERIFY in
// here would only leave this helper and let the test go on with wrong data.
void setConsent(MessagingFixture& f, int customer, Channel channel, State state) {
    consent::Change c;
    c.customer = customer;
    c.channel = channel;
    c.state = state;
    c.source = QStringLiteral("Sözlü");
    const db::Outcome o = consent::recordChange(f.dm->database(), c);
    if (!o)
        qFatal("%s", qPrintable(o.error));
}

// Customer 1 with a mobile, a birth date and an e-mail address.
void addCustomer(MessagingFixture& f) {
    // The birthday falls on 1 January so that the birthday list built for 1 January 2025 finds
    // this customer.
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("5321112233"),
                  QDate(1990, 1, 1), QStringLiteral("ali@example.com"));
}

} // namespace

// The commercial work lists of the messaging screens, built by their own stores, against the
// consent states: Onaylı / Ret / Bilinmiyor × the setting × the list's channel.
class ConsentLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commercialLists_data();
    void commercialLists();
    void remindersIgnoreConsent();
    void leftOutCountOfTheBulkList();
    void singleSmsWarnsOnRefusal_data();
    void singleSmsWarnsOnRefusal();
    void bulkScreenSaysLeftOutAndAppendsRefusal();
    void typedNumbers_data();
    void typedNumbers();
};

// Crosses three lists, four consent states and both values of the setting into 24 rows. An empty
// state means that no consent row is written, which must give the same result as a row saying
// "Bilinmiyor".
void ConsentLists::commercialLists_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state"); // "" for no consent row
    QTest::addColumn<bool>("unknownIncluded");
    QTest::addColumn<bool>("included");
    const struct {
        ListKind kind;
        const char* name;
    } kinds[] = {
        {ListKind::Bulk, "bulk SMS"}, {ListKind::Occasion, "birthday SMS"}, {ListKind::Email, "bulk e-mail"}};
    for (const auto& k : kinds)
        for (const char* state : {"Onaylı", "Ret", "Bilinmiyor", ""})
            for (bool setting : {false, true}) {
                const QString s = QString::fromUtf8(state);
                // Approval is taken whatever the setting, refusal is never taken, and the rest
                // follows the setting: "Bilinmiyor" or no row is in with the setting on and out
                // with it off.
                const bool in = s == QStringLiteral("Onaylı") || (s != QStringLiteral("Ret") && setting);
                QTest::addRow("%s, %s, setting %s", k.name, state[0] ? state : "no row",
                              setting ? "on" : "off")
                    << int(k.kind) << s << setting << in;
            }
}

void ConsentLists::commercialLists() {
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(bool, unknownIncluded);
    QFETCH(bool, included);
    MessagingFixture f;
    addCustomer(f);
    const ListKind k = ListKind(kind);
    const Channel channel = k == ListKind::Email ? Channel::Email : Channel::Sms;
    const Channel other = channel == Channel::Sms ? Channel::Email : Channel::Sms;
    const bool approved = state == QStringLiteral("Onaylı");
    // The other channel gets a contrary state, so reading the wrong channel shows up: a customer
    // with "Ret" for SMS is approved for e-mail and would wrongly be taken.
    setConsent(f, 1, other, approved ? State::Refused : State::Approved); // the other channel does not count
    if (!state.isEmpty())
        setConsent(f, 1, channel, consent::stateFromText(state));
    consent::WorkListCounts counts;
    // The filter holds a pointer to counts, which the list builders fill while they work, so
    // counts must outlive the filter's use.
    const ConsentFilter filter{unknownIncluded, &counts};
    // Starts at a value no row expects, so a builder that leaves it untouched fails the comparison
    // below.
    int taken = -1;
    switch (k) {
    case ListKind::Bulk: {
        WorkListStore store(f.dm->database(), QStringLiteral("MASA-1"));
        QVERIFY(store.rebuildFromCustomers(filter, &taken));
        break;
    }
    case ListKind::Occasion:
        QVERIFY(rebuildOccasionList(f.dm->database(), QStringLiteral("MASA-1"),
                                    occasionKind(Occasion::Birthday), QDate(2025, 1, 1), {}, &taken,
                                    &filter));
        // The reported number must also match the rows really written for the customer, not just
        // the counter.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPKART WHERE KARTID = 1")).toInt(), taken);
        break;
    case ListKind::Email: {
        QStringList addresses;
        QVERIFY(customerEmails(f.dm->database(), addresses, &filter));
        taken = int(addresses.size());
        break;
    }
    }
    // With a single customer the counters are complementary: exactly one of included and left out
    // is 1. Refused is 1 for "Ret" alone; a customer left out as unknown must not be counted
    // there.
    QCOMPARE(taken, included ? 1 : 0);
    QCOMPARE(counts.included, included ? 1 : 0);
    QCOMPARE(counts.leftOut(), included ? 0 : 1);
    QCOMPARE(counts.refused, state == QStringLiteral("Ret") ? 1 : 0);
}

// Sets up the strictest case, a refusal with unknown consent left out as well, and still expects
// the appointment's reminder in the list. Reminders and single messages have no consent channel at
// all, which is what the two nullopt checks pin down.
void ConsentLists::remindersIgnoreConsent() {
    MessagingFixture f;
    f.settings->setValue(QStringLiteral("izin/bilinmiyor_dahil"), QStringLiteral("false"));
    addCustomer(f);
    setConsent(f, 1, Channel::Sms, State::Refused);
    const QDate day(2025, 6, 2);
    f.addAppointment(1, day, QStringLiteral("ALİ KAYA"), QStringLiteral("5321112233"), QStringLiteral("255"));
    WorkListStore store(f.dm->database(), QStringLiteral("MASA-1"));
    int n = 0;
    QVERIFY(store.rebuildReminders(day, QStringLiteral("Lavinta Güzellik"), &n));
    QCOMPARE(n, 1);
    QCOMPARE(consent::consentChannel(consent::WorkListKind::Reminder), std::nullopt);
    QCOMPARE(consent::consentChannel(consent::WorkListKind::SingleSms), std::nullopt);
}

// Six customers can be listed: 1 and 2 are approved, 3 and 4 refused, 5 and 6 unknown. With
// unknown left out, two are taken and four are reported, split into two refusals and two unknowns.
void ConsentLists::leftOutCountOfTheBulkList() {
    MessagingFixture f;
    for (int i = 1; i <= 6; ++i)
        f.addCustomer(i, QStringLiteral("MÜŞTERİ"), QStringLiteral("NO %1").arg(i),
                      QStringLiteral("53200000%1").arg(i));
    // Has no first name, so the list skips this customer before consent is looked at. The refusal
    // recorded below must therefore not raise the refused count from 2 to 3.
    f.addCustomer(7, QString(), QStringLiteral("ADSIZ"), QStringLiteral("5329999999")); // never in the list
    setConsent(f, 1, Channel::Sms, State::Approved);
    setConsent(f, 2, Channel::Sms, State::Approved);
    setConsent(f, 3, Channel::Sms, State::Refused);
    // These two calls must stay in this order, because the later change is the one that counts.
    setConsent(f, 4, Channel::Sms, State::Approved);
    setConsent(f, 4, Channel::Sms, State::Refused); // changed their mind
    setConsent(f, 7, Channel::Sms, State::Refused);
    setConsent(f, 5, Channel::Email, State::Refused); // another channel: unknown for SMS
    consent::WorkListCounts counts;
    WorkListStore store(f.dm->database(), QStringLiteral("MASA-1"));
    int taken = 0;
    QVERIFY(store.rebuildFromCustomers(ConsentFilter{false, &counts}, &taken));
    QCOMPARE(taken, 2);
    QCOMPARE(counts.included, 2);
    QCOMPARE(counts.refused, 2);
    QCOMPARE(counts.unknown, 2);
    QCOMPARE(
        consent::leftOutSummary(counts),
        QStringLiteral("4 müşteri listeye alınmadı: 2 müşteri ileti iznini reddetti, 2 müşterinin ileti izni "
                       "bilinmiyor."));
    // The inner query sorts by list position before LIST joins the ids, so this checks the order
    // of the rows as well as who is in them.
    QCOMPARE(
        f.scalar(QStringLiteral("SELECT LIST(UYENO, ',') FROM (SELECT UYENO FROM TEMPSMS ORDER BY SIRA)"))
            .toString(),
        QStringLiteral("1,2"));
}

// The state is that of customer 1, whose number is 5321112233. The last two rows keep the refusal
// but open the screen with a number that is not the customer's, or with none, and so expect
// silence.
void ConsentLists::singleSmsWarnsOnRefusal_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("state"); // -1: no consent row
    QTest::addColumn<bool>("warned");
    QTest::newRow("refused") << "5321112233" << int(State::Refused) << true;
    QTest::newRow("approved") << "5321112233" << int(State::Approved) << false;
    QTest::newRow("no row") << "5321112233" << -1 << false;
    QTest::newRow("another number") << "5550000000" << int(State::Refused) << false;
    QTest::newRow("no number") << "" << int(State::Refused) << false;
}

void ConsentLists::singleSmsWarnsOnRefusal() {
    QFETCH(QString, phone);
    QFETCH(int, state);
    QFETCH(bool, warned);
    MessagingFixture f;
    addCustomer(f);
    if (state >= 0)
        setConsent(f, 1, Channel::Sms, State(state));
    // Set before the screen is constructed: the constructor itself looks the number up and warns,
    // which is why the screen is never shown here.
    f.dm->SmsRecipientPhone = phone;
    Tfrmteksms screen(*f.dm);
    const QStringList warnings = f.messages.texts(testsupport::RecordingMessages::Kind::Warning);
    QCOMPARE(warnings.size(), warned ? 1 : 0);
    if (warned)
        QVERIFY(warnings.first().contains(QStringLiteral("reddetmiştir (Ret)")));
}

// Follows one bulk pass from list to gateway. Of three customers one is approved, one refused and
// one has no consent row, so with unknown left out a single row remains and a single request may
// go out.
void ConsentLists::bulkScreenSaysLeftOutAndAppendsRefusal() {
    MessagingFixture f;
    // Overrides the fixture, which takes unknown customers in and leaves the refusal text empty.
    f.settings->setValue(QStringLiteral("izin/bilinmiyor_dahil"), QStringLiteral("false"));
    const QString refusal = QStringLiteral("RET ICIN 08501234567");
    f.settings->setValue(QStringLiteral("izin/ret_metni"), refusal);
    f.addCustomer(1, QStringLiteral("AYSE"), QStringLiteral("CELIK"), QStringLiteral("5421111111"));
    f.addCustomer(2, QStringLiteral("VELI"), QStringLiteral("TAS"), QStringLiteral("5422222222"));
    f.addCustomer(3, QStringLiteral("CAN"), QStringLiteral("ER"), QStringLiteral("5423333333"));
    setConsent(f, 1, Channel::Sms, State::Approved);
    setConsent(f, 2, Channel::Sms, State::Refused);
    f.addAccount(QStringLiteral("CMFCELL"));
    f.gateway.answer("/httppost/requestxml.aspx", 200, "00 REF");
    Tfrmtoplusms screen(*f.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.model()->rowCount(), 1);
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Information),
             QStringList{QStringLiteral(
                 "2 müşteri listeye alınmadı: 1 müşteri ileti iznini reddetti, 1 müşterinin ileti "
                 "izni bilinmiyor.")});
    // The refusal text counts in the message's length.
    QCOMPARE(screen.message()->maxLength(), 165 - int(refusal.size()) - 1);
    QTest::keyClicks(screen.message(), QStringLiteral("KAMPANYA"));
    // Answers the question send() asks, so it has to be queued before the call. The request is
    // counted right after send() returns, without waiting.
    f.messages.answerNext(true);
    screen.send();
    const auto requests = f.gateway.requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY2(requests.first().body.contains("KAMPANYA RET ICIN 08501234567"),
             requests.first().body.constData());
    QVERIFY(requests.first().body.contains("5421111111"));
    // The refusal text is added to the outgoing message only. If it were written into the field, a
    // second send would append it again.
    QCOMPARE(screen.message()->toPlainText(), QStringLiteral("KAMPANYA")); // the field keeps what was typed
}

// A number typed into a commercial pass ("Telefon Ekle" on the bulk screen, "Ekle" on the single
// screen opened with a greeting) is checked against every customer with that number, however the
// card writes it; a refusal is told and the number left out unless the user says it is not theirs.
// The single screen opened from the card sends about a service and takes the number.
void ConsentLists::typedNumbers_data() {
    // The columns answer, asked and added belong together: answer matters only where a question is
    // expected, and a number is added either when nothing is asked or when the question is
    // answered with yes.
    QTest::addColumn<int>("screen"); // 0 bulk, 1 single with a greeting, 2 single from the card
    QTest::addColumn<int>("state");  // of customer 1 (mobile "0532 111 22 33"); -1: no consent row
    QTest::addColumn<bool>("unknownIncluded");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");
    const int refused = int(State::Refused), approved = int(State::Approved);
    // Written unlike either card on purpose. This form, "0532 111 22 33" and "5321112233" all
    // stand for the same ten digits, 5321112233.
    const QString same = QStringLiteral("+90 532 111 22 33");
    QTest::newRow("bulk, refused, No") << 0 << refused << true << same << false << true << false;
    QTest::newRow("bulk, refused, not theirs") << 0 << refused << true << same << true << true << true;
    QTest::newRow("bulk, approved") << 0 << approved << false << same << false << false << true;
    QTest::newRow("bulk, unknown while left out") << 0 << -1 << false << same << false << true << false;
    QTest::newRow("bulk, unknown while taken") << 0 << -1 << true << same << false << false << true;
    // Customer 1 has refused and unknown consent is left out, yet a number on no card raises no
    // question.
    QTest::newRow("bulk, nobody's number")
        << 0 << refused << false << QStringLiteral("5559998877") << false << false << true;
    QTest::newRow("greeting, refused, No")
        << 1 << refused << true << QStringLiteral("05321112233") << false << true << false;
    QTest::newRow("greeting, approved") << 1 << approved << false << same << false << false << true;
    // Same refusal and same number as the first row, but opened from the card, so it is taken
    // without a question.
    QTest::newRow("card, refused: a service message")
        << 2 << refused << true << same << false << false << true;
}

void ConsentLists::typedNumbers() {
    QFETCH(int, screen);
    QFETCH(int, state);
    QFETCH(bool, unknownIncluded);
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);
    MessagingFixture f;
    f.settings->setValue(QStringLiteral("izin/bilinmiyor_dahil"),
                         unknownIncluded ? QStringLiteral("true") : QStringLiteral("false"));
    // Two cards share one number in different spellings. Customer 2 is approved, so a check that
    // stopped at the first match, or compared the text as written, could miss customer 1's
    // refusal.
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("0532 111 22 33"));
    f.addCustomer(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("5321112233"));
    setConsent(f, 2, Channel::Sms, State::Approved); // shares the number, may get it
    if (state >= 0)
        setConsent(f, 1, Channel::Sms, State(state));
    // Queued ahead of the screens. Where a question is expected, the check below allows exactly
    // one, so this answer cannot have been used up by another.
    f.messages.answerNext(answer);
    QStringList list;
    if (screen == 0) {
        Tfrmtoplusms bulk(*f.dm);
        bulk.addAllCustomers();
        f.messages.answerText(typed);
        // Counted after the customers are in, since how many are listed depends on the row's
        // consent state and setting.
        const int before = bulk.model()->rowCount();
        bulk.addPhone();
        QCOMPARE(bulk.model()->rowCount(), before + (added ? 1 : 0));
        // The new row goes to the end, so its index equals the old row count. It must hold the
        // plain ten digits, not the text as typed.
        if (added) // the ten digits of the number rule
            QCOMPARE(bulk.model()->workRow(before).ceptel, *mobileNumber(typed));
    } else {
        // The occasion decides how the single screen treats the number: -2 opens it with a
        // greeting, which is checked for consent, and 0 opens it as from the card. It must be set
        // before the constructor runs.
        f.dm->SmsOccasion = screen == 1 ? -2 : 0;
        f.dm->SmsText = QStringLiteral("İyi ki doğdunuz");
        // This recipient is already in the screen's list, hence the expected size of 1 when the
        // typed number is turned down and 2 when it is added.
        f.dm->SmsRecipientPhone = QStringLiteral("5550001122");
        Tfrmteksms single(*f.dm);
        single.numberField()->setText(typed);
        single.addNumber();
        QCOMPARE(single.numbers().size(), added ? 2 : 1);
    }
    // Only questions are picked out, so a notice about customers left out of the bulk list does
    // not disturb the count.
    const QStringList questions = f.messages.texts(testsupport::RecordingMessages::Kind::Question);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        // The question shows the number as ten digits whichever way it was typed, and names only
        // the customer who stands in the way. Approved AYŞE must not appear although she has the
        // same number.
        QVERIFY2(
            questions.first().startsWith(QStringLiteral("5321112233 numarası ALİ KAYA müşterisine kayıtlı")),
            qPrintable(questions.first()));
        QVERIFY(!questions.first().contains(QStringLiteral("AYŞE")));
        // The reason given has to fit the state: a recorded refusal is told as such, and a missing
        // consent row as unknown.
        QVERIFY(questions.first().contains(state == int(State::Refused) ? QStringLiteral("reddetmiştir (Ret)")
                                                                        : QStringLiteral("izni bilinmiyor")));
    }
}

QTEST_MAIN(ConsentLists)
#include "tst_consentlists.moc"
