/*
 * Checks the consent rules below the user interface: how changes pile up into a history, how that
 * history decides who gets onto a work list, and which changes are turned down. Most tests write
 * through the fixture and read back through f.other(). The work list rule is tested on two paths,
 * a split of given customer numbers and an SQL condition or count, and both must give the same
 * answer.
 */
#include "ConsentFixture.h"
#include "consent/ConsentSettings.h"

#include <QtTest>

using namespace consent;

class ConsentStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void historyKeptOverThreeChanges();
    // Qt Test pairs this with workLists() by the _data suffix and runs that test once per row,
    // here 4 kinds x 4 states x 2 settings = 32 times.
    void workLists_data();
    void workLists();
    void leftOutCount();
    void settingsDefaults();
    void faultyChangeStoresNothing();
};

void ConsentStoreTest::historyKeptOverThreeChanges() {
    ConsentFixture f;
    f.addCustomer(4, QStringLiteral("AYŞE"), QStringLiteral("ÇELİK"));
    // Has no fraction of a second, and h[0].at must come back equal to it.
    const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0));
    f.setConsent(4, Channel::Sms, State::Approved, QStringLiteral("Islak imzalı form"), t0);
    f.setConsent(4, Channel::Sms, State::Refused, QString(), t0.addDays(10));
    f.setConsent(4, Channel::Sms, State::Approved, QStringLiteral("Elektronik"), t0.addDays(20));
    f.setConsent(4, Channel::Email, State::Refused, QString(), t0.addDays(21));
    QList<Change> h;
    QVERIFY(history(f.other(), 4, h));
    // The history holds all channels in one list, oldest first: indexes 0 to 2 are the SMS
    // changes, index 3 is the e-mail refusal.
    QCOMPARE(h.size(), 4);
    QCOMPARE(h[0].state, State::Approved);
    QCOMPARE(h[0].source, QStringLiteral("Islak imzalı form"));
    QCOMPARE(h[0].at, t0);
    QCOMPARE(h[1].state, State::Refused);
    QCOMPARE(h[2].source, QStringLiteral("Elektronik"));
    QCOMPARE(h[2].user, QStringLiteral("Deniz Yönetici"));
    // Works on the list already read: the last entry of a channel wins, and a channel without
    // entries, such as Call, is Unknown. stateOf() below gets the same answer from the database.
    QCOMPARE(currentState(h, Channel::Sms), State::Approved);
    QCOMPARE(currentState(h, Channel::Email), State::Refused);
    QCOMPARE(currentState(h, Channel::Call), State::Unknown);
    // Every change is its own row; nothing was overwritten.
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN"), QStringLiteral("KARTID = 4 AND KANAL = 'SMS'")), 3);
    // What the single-message screen asks before it warns.
    QCOMPARE(stateOf(f.other(), 4, Channel::Email), State::Refused);
    QCOMPARE(stateOf(f.other(), 4, Channel::Sms), State::Approved);
    // Another customer's history stays apart.
    QVERIFY(history(f.other(), 5, h));
    // h still held four entries, so history() has to replace the list and not append to it.
    QVERIFY(h.isEmpty());
}

void ConsentStoreTest::workLists_data() {
    // The order of the columns must match the order of the << values at the end of the loop.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state"); // on the list's channel; "" for no row
    QTest::addColumn<bool>("unknownIncluded");
    QTest::addColumn<bool>("included");
    const struct {
        WorkListKind kind;
        const char* name;
    } kinds[] = {{WorkListKind::BulkSms, "bulk SMS"},
                 {WorkListKind::OccasionSms, "occasion SMS"},
                 {WorkListKind::BulkEmail, "bulk e-mail"},
                 {WorkListKind::Reminder, "reminder"}};
    for (const auto& k : kinds) {
        // Reminders are not filtered by consent, so every state is expected on that list.
        const bool filtered = k.kind != WorkListKind::Reminder;
        for (const char* state : {"Onaylı", "Ret", "Bilinmiyor", ""})
            for (bool setting : {false, true}) {
                const QString s = QString::fromUtf8(state);
                bool in = true;
                // Approved is in and refused is out whatever the setting. The setting decides only
                // for the rest: "Bilinmiyor" and "" are both in when it is on and out when it is
                // off.
                if (filtered)
                    in = s == QStringLiteral("Onaylı") || (s != QStringLiteral("Ret") && setting);
                // The format takes C strings, so the raw state is used here; an empty one is named
                // "no row" to keep the row names readable.
                QTest::addRow("%s, %s, setting %s", k.name, state[0] ? state : "no row",
                              setting ? "on" : "off")
                    << int(k.kind) << s << setting << in;
            }
    }
}

// The customer holds the opposite state on the other channel, so a list that read the wrong
// channel would give the wrong answer.
void ConsentStoreTest::workLists() {
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(bool, unknownIncluded);
    QFETCH(bool, included);
    ConsentFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("5321112233"),
                  QStringLiteral("ali@example.com"));
    const WorkListKind k = WorkListKind(kind);
    // A kind without a consent channel falls back to SMS, so that there are still rows to write
    // for it.
    const Channel channel = consentChannel(k).value_or(Channel::Sms);
    const Channel otherChannel = channel == Channel::Sms ? Channel::Email : Channel::Sms;
    const bool approved = state == QStringLiteral("Onaylı");
    // Example for bulk SMS with "Ret": e-mail becomes approved, SMS approved and then refused, and
    // the customer must be left out. With "" only the e-mail row exists.
    f.setConsent(1, otherChannel, approved ? State::Refused : State::Approved);
    if (!state.isEmpty()) {
        // An earlier, opposite change first: only the latest counts.
        f.setConsent(1, channel, approved ? State::Refused : State::Approved);
        // For "Bilinmiyor" this follows an approval, so a later unknown state must cancel the
        // earlier yes.
        f.setConsent(1, channel, stateFromText(state));
    }
    WorkListSplit split;
    QVERIFY(splitWorkList(f.other(), k, {1}, unknownIncluded, split));
    QCOMPARE(split.included.contains(1), included);
    QCOMPARE(split.leftOut(), included ? 0 : 1);
    // The fixed part of the statement has no placeholders, so c.params fills exactly those in
    // c.sql.
    if (consentChannel(k)) {
        // The same answer from the condition a one-statement list builder puts in its SELECT.
        const SqlCondition c = workListCondition(channel, unknownIncluded, QStringLiteral("k.SIRA"));
        const int n =
            f.scalar(QStringLiteral("SELECT COUNT(*) FROM KART k WHERE k.SIRA = 1 AND ") + c.sql, c.params)
                .toInt();
        QCOMPARE(n, included ? 1 : 0);
    }
}

void ConsentStoreTest::leftOutCount() {
    ConsentFixture f;
    QList<int> all;
    for (int i = 1; i <= 450; ++i) // more than one bounded query's worth
        all << i;
    // Only five cards exist. The split goes by the numbers it is given, so 400 and 401 count
    // although they have no card.
    for (int i = 1; i <= 5; ++i)
        f.addCustomer(i, QStringLiteral("MÜŞTERİ"), QString::number(i));
    f.setConsent(1, Channel::Sms, State::Approved);
    f.setConsent(2, Channel::Sms, State::Refused);
    f.setConsent(3, Channel::Sms, State::Refused);
    f.setConsent(4, Channel::Email, State::Approved); // not the list's channel
    f.setConsent(400, Channel::Sms, State::Approved);
    f.setConsent(401, Channel::Sms, State::Refused);
    WorkListSplit split;
    QVERIFY(splitWorkList(f.other(), Channel::Sms, all, false, split));
    // 400 and 401 come late in the list, so the results of the later queries must be joined to
    // those of the first.
    QCOMPARE(split.included, (QList<int>{1, 400}));
    QCOMPARE(split.refused, (QList<int>{2, 3, 401}));
    // 450 numbers less 2 approved and 3 refused leaves 445 unknown; left out are 445 + 3 = 448.
    QCOMPARE(split.unknown.size(), 445);
    QCOMPARE(split.leftOut(), 448);
    QVERIFY(leftOutSummary(split).startsWith(QStringLiteral("448 müşteri listeye alınmadı: 3 müşteri")));
    // Reuses the filled split, which must be reset first. With unknown allowed, 2 + 445 = 447 are
    // in and only the 3 refusals stay out.
    QVERIFY(splitWorkList(f.other(), Channel::Sms, all, true, split));
    QCOMPARE(split.included.size(), 447);
    QCOMPARE(split.leftOut(), 3);

    // A one-statement list counts the same way over the customers its own condition takes.
    f.setConsent(5, Channel::Sms, State::Refused);
    WorkListCounts counts;
    // A FROM clause with its own placeholder; the list passed after it, {4} or {5}, supplies the
    // highest customer number.
    const QString customers = QStringLiteral("FROM KART k WHERE k.SIRA <= ?");
    QVERIFY(countWorkList(f.other(), Channel::Sms, false, customers, {4}, counts));
    // Of customers 1 to 4, number 1 approved, 2 and 3 refused, and 4 answered only for e-mail,
    // which is unknown here. Customer 5 is still outside the limit.
    QCOMPARE(counts.included, 1);
    QCOMPARE(counts.refused, 2);
    QCOMPARE(counts.unknown, 1);
    QCOMPARE(
        leftOutSummary(counts),
        QStringLiteral("3 müşteri listeye alınmadı: 2 müşteri ileti iznini reddetti, 1 müşterinin ileti izni "
                       "bilinmiyor."));
    QVERIFY(countWorkList(f.other(), Channel::Sms, true, customers, {5}, counts));
    QCOMPARE(counts.included, 2); // 1, and 4 whose SMS state is unknown
    QCOMPARE(counts.refused, 3);
    QCOMPARE(counts.leftOut(), 3);
}

// With nothing stored, unknown customers are left out and the built-in refusal text applies; a
// stored value then replaces each default.
void ConsentStoreTest::settingsDefaults() {
    ConsentFixture f;
    QVERIFY(!unknownIncluded(*f.settings));
    QCOMPARE(refusalText(*f.settings), defaultRefusalText());
    setUnknownIncluded(*f.settings, true);
    QVERIFY(unknownIncluded(*f.settings));
    f.settings->setValue(QString::fromLatin1(kRefusalTextKey), QStringLiteral("RET yazıp 4444'e gönderin"));
    QCOMPARE(refusalText(*f.settings), QStringLiteral("RET yazıp 4444'e gönderin"));
}

// Calls recordChange() directly, without the widgets, so the refusal has to come from the store
// itself.
void ConsentStoreTest::faultyChangeStoresNothing() {
    ConsentFixture f;
    f.addCustomer(2, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    Change c;
    c.customer = 2;
    c.channel = Channel::Sms;
    c.state = State::Approved; // no source
    db::Outcome o = recordChange(f.dm->database(), c);
    QVERIFY(!o);
    QVERIFY(o.error.contains(QStringLiteral("kaynağını")));
    // The source is now filled in, so the second failure can only come from the note. The first is
    // caught by a rule, the second by the storage, and both must report an error and leave no row.
    c.source = QStringLiteral("Sözlü");
    c.note = QStringLiteral("Müşteri 😀 ile onay verdi"); // a character the storage cannot hold
    o = recordChange(f.dm->database(), c);
    QVERIFY(!o);
    QVERIFY(!o.error.isEmpty());
    QCOMPARE(f.count(QStringLiteral("LAV_IZIN")), 0);
}

// Creates no GUI application, so tests in this program must not build widgets.
QTEST_GUILESS_MAIN(ConsentStoreTest)
#include "tst_consentstore.moc"
