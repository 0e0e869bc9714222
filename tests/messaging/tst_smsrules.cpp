/*
 * Checks the SMS rules that need neither network nor screen: the request text for each gateway,
 * letter folding, the choice of gateway and numbers, the reading of replies, the summary shown
 * after a pass, and the date arithmetic. Most tests are pairs in which Qt Test calls the _data
 * function first and then runs the test once per row. The expected values are written out as
 * literals, so a change in the wording or order of a request fails here. Plans and reports are
 * plain values that the tests build or inspect without sending anything.
 */
#include "messaging/OccasionRules.h"
#include "messaging/SmsRequests.h"
#include "messaging/SmsRoutes.h"
#include "messaging/SmsSender.h"
#include "ui/Texts.h"

#include <QtTest>

using namespace messaging;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// BAYI9 ends up in different places: two request formats append it to the user name as
// lavuser-BAYI9, while the Netgsm format carries it as msgheader beside the bare user name.
const SmsAccount kAccount{1, u("lavuser"), u("gizli"), u("BAYI9"), u("CMFCELL")};
} // namespace

class SmsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void escaping_data();
    void escaping();
    void folding_data();
    void folding();
    void singleRoutes_data();
    void singleRoutes();
    void bulkAndReminderRoutes();
    void cmfcellErrorReplies_data();
    void cmfcellErrorReplies();
    void summaries();
    void occasionDays_data();
    void occasionDays();
    void reminderDate_data();
    void reminderDate();
    void reminderText();
};

// The whole request is compared, so the order of the elements and the empty ones count as well.
// The first two formats look alike but differ: one has Action 1 and nests text and number in
// Messages/Message, the other has Action 0 and puts them directly under the root.
void SmsRules::requests_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CMFCell") << int(Gateway::Cmfcell)
                             << u("<MainmsgBody><UserName>lavuser-BAYI9</UserName><PassWord>gizli</PassWord>"
                                  "<Action>1</Action><Messages><Message><Mesgbody>Randevunuz yarin</Mesgbody>"
                                  "<Number>5421234567</Number></Message></Messages><Originator></Originator>"
                                  "<SDate></SDate></MainmsgBody>");
    QTest::newRow("Mobilus") << int(Gateway::Mobilus)
                             << u("<MainmsgBody><UserName>lavuser-BAYI9</UserName><PassWord>gizli</PassWord>"
                                  "<Action>0</Action><Mesgbody>Randevunuz yarin</Mesgbody>"
                                  "<Numbers>5421234567</Numbers><Originator></Originator><SDate></SDate>"
                                  "</MainmsgBody>");
    // A ten-digit number follows "<no>90" directly; the dates run from today to tomorrow,
    // here across the year end.
    QTest::newRow("NetGSM") << int(Gateway::Netgsm)
                            << u("<mainbody><header><company>NETGSM</company><usercode>lavuser</usercode>"
                                 "<password>gizli</password><startdate>31.12.2025</startdate>"
                                 "<stopdate>01.01.2026</stopdate><type>1:n</type><msgheader>BAYI9</msgheader>"
                                 "</header><body><msg><![CDATA[Randevunuz yarin]]></msg><no>905421234567</no>"
                                 "</body></mainbody>");
}

// The date is passed for all gateways, but just the Netgsm text shows it; SDate stays empty in the
// other two.
void SmsRules::requests() {
    QFETCH(int, gateway);
    QFETCH(QString, expected);
    QCOMPARE(
        buildRequest(Gateway(gateway), kAccount, u("Randevunuz yarin"), u("5421234567"), QDate(2025, 12, 31)),
        expected);
}

// Two ways of carrying free text are covered. Mesgbody holds it as escaped character data, while
// msg holds it raw in a CDATA section, where & must not be escaped.
void SmsRules::escaping_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part"); // what the message becomes inside the request
    QTest::newRow("CMFCell & < >") << int(Gateway::Cmfcell) << u("Kampanya: 2 al < 3 öde & > kazan")
                                   << u("<Mesgbody>Kampanya: 2 al &lt; 3 öde &amp; &gt; kazan</Mesgbody>");
    QTest::newRow("CMFCell ]]>") << int(Gateway::Cmfcell) << u("a]]>b") << u("<Mesgbody>a]]&gt;b</Mesgbody>");
    QTest::newRow("Mobilus &") << int(Gateway::Mobilus) << u("A&B") << u("<Mesgbody>A&amp;B</Mesgbody>");
    // A ]]> in the text would end the CDATA section early, and the rest would be read as markup,
    // here as an extra number. The text is therefore cut between ]] and >, with one section closed
    // after ]] and a new one opened before >.
    QTest::newRow("NetGSM ]]> split") << int(Gateway::Netgsm) << u("x]]><no>1</no>")
                                      << u("<msg><![CDATA[x]]]]><![CDATA[><no>1</no>]]></msg>");
    QTest::newRow("NetGSM & stays in CDATA") << int(Gateway::Netgsm) << u("A & B") << u("<![CDATA[A & B]]>");
}

void SmsRules::escaping() {
    QFETCH(int, gateway);
    QFETCH(QString, text);
    QFETCH(QString, part);
    // The password stands outside CDATA in all the formats, so p<&>w has to be escaped even where
    // the message is not.
    SmsAccount a = kAccount;
    a.password = u("p<&>w");
    const QString request = buildRequest(Gateway(gateway), a, text, u("5421234567"), QDate(2025, 3, 1));
    QVERIFY2(request.contains(part), qPrintable(request));
    QVERIFY(request.contains(u("p&lt;&amp;&gt;w")));
    // Well-formed whatever the text holds: the structure parses, the text reads back unchanged.
    QXmlStreamReader xml(request);
    // CDATA is reported as characters too, so one loop reads both forms. A split section arrives
    // in pieces, which += joins again. The element name is not reset at an end tag, which works
    // because the requests have no text between their elements.
    QString read;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            element = xml.name().toString();
        else if (xml.isCharacters() && (element == u("Mesgbody") || element == u("msg")))
            read += xml.text();
    }
    // atEnd() also turns true after a parse error, so leaving the loop does not yet prove that the
    // request is well formed.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(read, text);
}

// Folding replaces the twelve Turkish letters by their plain counterparts and trims the ends. The
// trimming also takes control characters such as \x01, not just white space. Other characters
// outside ASCII, such as â and €, pass unchanged.
void SmsRules::folding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("Turkish letters") << u("ŞEKER ÇİÇEK ığdır") << u("SEKER CICEK igdir");
    QTest::newRow("all twelve") << u("ŞÇÖÜĞİüçöğış") << u("SCOUGIucogis");
    QTest::newRow("blanks and controls trimmed") << u(" \t\x01Gün\r\n ") << u("Gun");
    QTest::newRow("blanks only") << u("   ") << QString();
    QTest::newRow("others unchanged") << u("Âlâ €5 & x") << u("Âlâ €5 & x");
}

void SmsRules::folding() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldTurkishLetters(text), folded);
}

// The type is compared exactly, including case and the blank in "Kaynak Sms". Any other type in
// these rows falls through to Mobilus, which gets the first number alone and the text untrimmed
// and unfolded.
void SmsRules::singleRoutes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QList<int>>("gateways");
    QTest::addColumn<QStringList>("sentTo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("skipped");
    const QStringList three{u("5421111111"), u("5422222222"), u("5423333333")};
    const int c = int(Gateway::Cmfcell), n = int(Gateway::Netgsm), m = int(Gateway::Mobilus);
    QTest::newRow("CMFCELL: every number, folded")
        << u("CMFCELL") << three << QList<int>{c, c, c} << three << u("Iyi gunler") << 1 << 0;
    QTest::newRow("Kaynak Sms: NetGSM, folded")
        << u("Kaynak Sms") << three << QList<int>{n, n, n} << three << u("Iyi gunler") << 0 << 0;
    QTest::newRow("other type: Mobilus once, as typed")
        << u("MOBİLDEV") << three << QList<int>{m} << QStringList{three.first()} << u(" İyi günler ") << 0
        << 0;
    QTest::newRow("KAYNAKSMS is another type") << u("KAYNAKSMS") << three << QList<int>{m}
                                               << QStringList{three.first()} << u(" İyi günler ") << 0 << 0;
    QTest::newRow("case differs: another type") << u("kaynak sms") << three << QList<int>{m}
                                                << QStringList{three.first()} << u(" İyi günler ") << 0 << 0;
    // One missing and one blank number give 2 skipped, and the single real number still makes a
    // job.
    QTest::newRow("empty numbers skipped")
        << u("CMFCELL") << QStringList{QString(), u("5421111111"), u("   ")} << QList<int>{c}
        << QStringList{u("5421111111")} << u("Iyi gunler") << 1 << 2;
    QTest::newRow("empty list: nothing")
        << u("CMFCELL") << QStringList() << QList<int>{} << QStringList() << QString() << 1 << 0;
    // Mobilus looks at the first number alone. When that is empty it counts as skipped, and the
    // valid second number is not used in its place.
    QTest::newRow("Mobilus, empty first number") << u("X") << QStringList{QString(), u("5421111111")}
                                                 << QList<int>{} << QStringList() << QString() << 0 << 1;
}

void SmsRules::singleRoutes() {
    QFETCH(QString, type);
    QFETCH(QStringList, numbers);
    QFETCH(QList<int>, gateways);
    QFETCH(QStringList, sentTo);
    QFETCH(QString, text);
    QFETCH(int, pause);
    QFETCH(int, skipped);
    const SmsPlan plan = singleSmsPlan(type, u(" İyi günler "), numbers);
    // QCOMPARE leaves the function on a mismatch, so comparing the sizes first keeps the loop from
    // indexing past a shorter job list.
    QCOMPARE(plan.jobs.size(), gateways.size());
    for (int i = 0; i < gateways.size(); ++i) {
        QCOMPARE(int(plan.jobs.at(i).gateway), gateways.at(i));
        QCOMPARE(plan.jobs.at(i).number, sentTo.at(i));
        QCOMPARE(plan.jobs.at(i).text, text);
    }
    QCOMPARE(plan.pauseMs, pause);
    QCOMPARE(plan.skipped.size(), skipped);
}

// The middle row has no number, so three rows give two jobs and one skipped entry. Jobs and
// skipped entries keep the row id, here 9 and 7, which ties a result back to its row.
void SmsRules::bulkAndReminderRoutes() {
    const QList<SmsRecipient> rows{{3, u(" 5421111111 "), u("  Sayın AYŞE ÖZ ")},
                                   {7, u(""), u("x")},
                                   {9, u("5423333333"), u("Sayın İPEK")}};
    // Bulk sending knows two routes: CMFCELL has its own, and the other types tried go to Netgsm,
    // even MOBİLDEV, which a single message sends to Mobilus. The common text is folded, and the
    // texts in the rows are ignored.
    for (const QString& type : {u("CMFCELL"), u("Kaynak Sms"), u("MOBİLDEV")}) {
        const SmsPlan bulk = bulkSmsPlan(type, u("ÇOK ÖNEMLİ"), rows);
        QCOMPARE(bulk.jobs.size(), 2);
        QCOMPARE(bulk.jobs.at(0).gateway, type == u("CMFCELL") ? Gateway::Cmfcell : Gateway::Netgsm);
        QCOMPARE(bulk.jobs.at(0).number, u("5421111111"));
        QCOMPARE(bulk.jobs.at(0).text, u("COK ONEMLI"));
        QCOMPARE(bulk.jobs.at(1).row, 9);
        QCOMPARE(bulk.pauseMs, 100);
        QCOMPARE(bulk.skipped.size(), 1);
        QCOMPARE(bulk.skipped.first().row, 7);
    }
    // Reminders take no type, as their gateway is fixed. Each row's own text is sent instead of a
    // common one.
    const SmsPlan reminders = reminderPlan(rows);
    QCOMPARE(reminders.jobs.size(), 2);
    QCOMPARE(reminders.jobs.at(0).gateway, Gateway::Cmfcell);
    QCOMPARE(reminders.jobs.at(0).text, u("Sayın AYŞE ÖZ")); // trimmed, Turkish letters kept
    QCOMPARE(reminders.jobs.at(1).text, u("Sayın İPEK"));
    QCOMPARE(reminders.pauseMs, 100);
}

// Both the English and the Turkish error word mark a reply as failed. An empty reply does not.
void SmsRules::cmfcellErrorReplies_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("error");
    QTest::newRow("message id") << u("00 123456789") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("error word") << u("<Response>Error: invalid user</Response>") << true;
    QTest::newRow("Turkish") << u("HATA: Kredi yetersiz") << true;
}

void SmsRules::cmfcellErrorReplies() {
    QFETCH(QString, reply);
    QFETCH(bool, error);
    QCOMPARE(cmfcellReplyIsError(reply), error);
}

void SmsRules::summaries() {
    const SmsJob a{Gateway::Cmfcell, u("x"), u("5421111111"), 1},
        b{Gateway::Cmfcell, u("x"), u("5422222222"), 2};
    PassReport good;
    good.results = {{a, true}, {b, true}};
    QCOMPARE(passSummary(good), ui::texts::smsDone());

    PassReport bad;
    // The third field, the reply, is left empty, and the fourth is the reason for the failure.
    bad.results = {{a, true}, {b, false, {}, u("Sms sunucusu hata bildirdi (HTTP 500)")}};
    const QString s = passSummary(bad);
    QVERIFY(s != ui::texts::smsDone());
    QVERIFY(s.contains(u("Gönderilemeyen: 1")));
    QVERIFY(s.contains(u("5422222222")));
    // A summary names the numbers that failed, so the one that went through must not appear.
    QVERIFY(!s.contains(u("5421111111")));
    QVERIFY(s.contains(u("HTTP 500")));

    // The copies of good change one thing each. A skipped row or a cancelled pass must show up in
    // the summary even though the results it holds all succeeded.
    PassReport skipped = good;
    skipped.skipped = {{5, u(" ")}};
    QVERIFY(passSummary(skipped).contains(u("atlanan: 1")));

    PassReport cancelled = good;
    cancelled.cancelled = true;
    cancelled.notSent = {b};
    QVERIFY(passSummary(cancelled).contains(u("gönderilmeyen: 1")));

    // A report without results, skipped rows or flags reads as "no recipient". With noAccount set,
    // the missing account is reported instead, although there are no results either.
    PassReport none;
    QCOMPARE(passSummary(none), noRecipientMessage());
    PassReport noAccount;
    noAccount.noAccount = true;
    QCOMPARE(passSummary(noAccount), noAccountMessage());
}

// The year of the occasion does not matter, just its day and month. An occasion on 11 April seen
// from 12 April 2025 is 364 days off, but 365 from 12 April 2027, because 29 February 2028 lies
// between. In a plain year 29 February counts as 28 February.
void SmsRules::occasionDays_data() {
    QTest::addColumn<QDate>("occasion");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days"); // -1: none
    QTest::newRow("today") << QDate(1985, 4, 12) << QDate(2025, 4, 12) << 0;
    QTest::newRow("tomorrow") << QDate(1985, 4, 13) << QDate(2025, 4, 12) << 1;
    QTest::newRow("yesterday, next year plain") << QDate(1985, 4, 11) << QDate(2025, 4, 12) << 364;
    QTest::newRow("yesterday, next year leap") << QDate(1985, 4, 11) << QDate(2027, 4, 12) << 365;
    QTest::newRow("no date") << QDate() << QDate(2025, 4, 12) << -1;
    QTest::newRow("29 Feb on 28 Feb of a plain year") << QDate(1992, 2, 29) << QDate(2025, 2, 28) << 0;
    QTest::newRow("29 Feb from 1 Mar: 28 Feb next plain year")
        << QDate(1992, 2, 29) << QDate(2025, 3, 1) << 364;
    QTest::newRow("29 Feb in a leap year") << QDate(1992, 2, 29) << QDate(2028, 2, 28) << 1;
    QTest::newRow("31 Dec from 1 Jan") << QDate(1990, 12, 31) << QDate(2025, 1, 1) << 364;
}

void SmsRules::occasionDays() {
    QFETCH(QDate, occasion);
    QFETCH(QDate, today);
    QFETCH(int, days);
    const std::optional<int> got = daysToNextOccasion(occasion, today);
    // -1 can stand for "no value" here because the expected day counts start at 0.
    QCOMPARE(got.has_value() ? *got : -1, days);
}

// The reminder is for the day after today, and the rows cover the places where that crosses a
// month, a leap day or a year.
void SmsRules::reminderDate_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("reminder");
    QTest::newRow("mid month") << QDate(2025, 6, 14) << QDate(2025, 6, 15);
    QTest::newRow("month end") << QDate(2025, 4, 30) << QDate(2025, 5, 1);
    QTest::newRow("February end, plain year") << QDate(2025, 2, 28) << QDate(2025, 3, 1);
    QTest::newRow("February end, leap year") << QDate(2024, 2, 28) << QDate(2024, 2, 29);
    QTest::newRow("December mid") << QDate(2025, 12, 10) << QDate(2025, 12, 11);
    QTest::newRow("year end") << QDate(2025, 12, 31) << QDate(2026, 1, 1);
}

void SmsRules::reminderDate() {
    QFETCH(QDate, today);
    QFETCH(QDate, reminder);
    // The test method has the same name as the function under test and hides it inside the class,
    // so the namespace has to be written out. The same holds for reminderText.
    QCOMPARE(messaging::reminderDate(today), reminder);
}

// The date is written as day.month.year with leading zeros, so 7 March 2025 becomes 07.03.2025.
// Unlike a bulk text, the name keeps its Turkish letters.
void SmsRules::reminderText() {
    QCOMPARE(messaging::reminderText(u("AYŞE ÇELİK"), QDate(2025, 3, 7), u("Lavinta Güzellik")),
             u("Sayın AYŞE ÇELİK 07.03.2025 tarihinde randevunuz bulunmaktadır. Bilginize Lavinta Güzellik"));
}

QTEST_GUILESS_MAIN(SmsRules)
#include "tst_smsrules.moc"
