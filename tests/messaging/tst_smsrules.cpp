/*
 * Pins the rules of sending that need no network: how requests are built and escaped, how numbers,
 * account types and host settings are read, how a list becomes a plan of jobs, how a gateway's
 * answer is judged and how a pass is summed up. Most tests are table-driven: a slot ending in
 * _data fills the rows and the slot of the same name runs once for each. Expected values are
 * written out in full rather than computed, so a change to a request, a count or a shown text
 * appears as a failing row. The tests share only the constant account.
 */
#include "messaging/GatewayReply.h"
#include "messaging/GenericGateway.h"
#include "messaging/MobileNumber.h"
#include "messaging/OccasionRules.h"
#include "messaging/SmsRequests.h"
#include "messaging/SmsRoutes.h"
#include "messaging/SmsSender.h"
#include "messaging/SmsText.h"
#include "ui/Texts.h"

#include <QtTest>

using namespace messaging;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// The third text is joined to the user name for CMFCell and Mobilus and becomes the message header
// for NetGSM, so the expected requests below depend on it.
const SmsAccount kAccount{1, u("lavuser"), u("gizli"), u("BAYI9"), u("CMFCELL")};
} // namespace

// Some slots bear the name of the function they test (smsTextInfo, reminderDate, reminderText).
// Inside the class that name means the slot, so the calls there are qualified with messaging::.
class SmsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void escaping_data();
    void escaping();
    void folding_data();
    void folding();
    void safeText_data();
    void safeText();
    void mobileNumbers_data();
    void mobileNumbers();
    void gatewayOfAccountType_data();
    void gatewayOfAccountType();
    void singleRoutes_data();
    void singleRoutes();
    void bulkAndReminderRoutes();
    void replies_data();
    void replies();
    void successPatterns_data();
    void successPatterns();
    void genericBodies_data();
    void genericBodies();
    void smsTextInfo_data();
    void smsTextInfo();
    void hostSettings_data();
    void hostSettings();
    void summaries();
    void occasionDays_data();
    void occasionDays();
    void reminderDate_data();
    void reminderDate();
    void reminderText();
};

// Whole requests, compared character for character, so the order of the elements and the empty
// ones are fixed as well.
void SmsRules::requests_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("expected");
    // The user name is the account's user and third text joined by a hyphen, "lavuser-BAYI9". The
    // number goes as ten digits, and the sender and date elements stay in the request although
    // they are empty.
    QTest::newRow("CMFCell") << int(Gateway::Cmfcell)
                             << u("<MainmsgBody><UserName>lavuser-BAYI9</UserName><PassWord>gizli</PassWord>"
                                  "<Action>1</Action><Messages><Message><Mesgbody>Randevunuz yarin</Mesgbody>"
                                  "<Number>5421234567</Number></Message></Messages><Originator></Originator>"
                                  "<SDate></SDate></MainmsgBody>");
    // Same envelope and login as CMFCell, but the text and number stand directly under the root,
    // in Mesgbody and Numbers, with no Messages list.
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

void SmsRules::requests() {
    // The date goes to each gateway's builder, but only the NetGSM request shows it: 31.12.2025 as
    // the start and 01.01.2026 as the stop.
    QFETCH(int, gateway);
    QFETCH(QString, expected);
    QCOMPARE(
        buildRequest(Gateway(gateway), kAccount, u("Randevunuz yarin"), u("5421234567"), QDate(2025, 12, 31)),
        expected);
}

// Each row puts signs with a meaning in XML into the message and names the piece of the request
// they must turn into.
void SmsRules::escaping_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part"); // what the message becomes inside the request
    QTest::newRow("CMFCell & < >") << int(Gateway::Cmfcell) << u("Kampanya: 2 al < 3 öde & > kazan")
                                   << u("<Mesgbody>Kampanya: 2 al &lt; 3 öde &amp; &gt; kazan</Mesgbody>");
    // XML does not allow "]]>" in plain text, so the ">" has to be escaped even though a lone one
    // would be harmless.
    QTest::newRow("CMFCell ]]>") << int(Gateway::Cmfcell) << u("a]]>b") << u("<Mesgbody>a]]&gt;b</Mesgbody>");
    QTest::newRow("Mobilus &") << int(Gateway::Mobilus) << u("A&B") << u("<Mesgbody>A&amp;B</Mesgbody>");
    // "]]>" would close the CDATA section and let the text add a number element of its own. The
    // section is therefore split: the first ends after "x]]", and a second begins with the ">", so
    // neither holds the full sign.
    QTest::newRow("NetGSM ]]> split") << int(Gateway::Netgsm) << u("x]]><no>1</no>")
                                      << u("<msg><![CDATA[x]]]]><![CDATA[><no>1</no>]]></msg>");
    // Inside CDATA nothing is escaped; "&amp;" would reach the phone as written.
    QTest::newRow("NetGSM & stays in CDATA") << int(Gateway::Netgsm) << u("A & B") << u("<![CDATA[A & B]]>");
}

void SmsRules::escaping() {
    QFETCH(int, gateway);
    QFETCH(QString, text);
    QFETCH(QString, part);
    SmsAccount a = kAccount;
    // The password gets XML signs as well. It stands outside the CDATA section, so it must be
    // escaped for NetGSM too.
    a.password = u("p<&>w");
    const QString request = buildRequest(Gateway(gateway), a, text, u("5421234567"), QDate(2025, 3, 1));
    QVERIFY2(request.contains(part), qPrintable(request));
    QVERIFY(request.contains(u("p&lt;&amp;&gt;w")));
    // Well-formed whatever the text holds: the structure parses, the text reads back unchanged.
    QXmlStreamReader xml(request);
    // The text is collected piece by piece, because a split CDATA section need not arrive as one
    // token.
    QString read;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        // Remembers the element opened last. The name is not cleared at the end tag, which is
        // enough because these requests have no text between their elements.
        if (xml.isStartElement())
            element = xml.name().toString();
        else if (xml.isCharacters() && (element == u("Mesgbody") || element == u("msg")))
            read += xml.text();
    }
    // The reader also stops at an error, so the loop ending proves nothing; the error is checked
    // before the text.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(read, text);
}

// Folding replaces the Turkish letters by their nearest ASCII ones and trims the ends.
void SmsRules::folding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("Turkish letters") << u("ŞEKER ÇİÇEK ığdır") << u("SEKER CICEK igdir");
    QTest::newRow("all twelve") << u("ŞÇÖÜĞİüçöğış") << u("SCOUGIucogis");
    // Trimming takes control characters along with blanks, so the \x01 after the tab goes too.
    QTest::newRow("blanks and controls trimmed") << u(" \t\x01Gün\r\n ") << u("Gun");
    QTest::newRow("blanks only") << u("   ") << QString();
    // Â, â and € are not among the folded letters and pass unchanged, so folded text is not
    // necessarily ASCII.
    QTest::newRow("others unchanged") << u("Âlâ €5 & x") << u("Âlâ €5 & x");
}

void SmsRules::folding() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldTurkishLetters(text), folded);
}

// Text as it may go inside a request: control characters out (they made requests malformed XML),
// line breaks kept, a tab a blank, and no half of a surrogate pair left alone.
void SmsRules::safeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << u("Merhaba Ayşe") << u("Merhaba Ayşe");
    // Removed controls leave no gap: "Kam", "pan" and "ya" join to "Kampanya".
    QTest::newRow("controls inside") << u("Kam\x01pan\x1Fya\x7F!") << u("Kampanya!");
    QTest::newRow("line breaks kept, tab a blank") << u("a\r\nb\tc") << u("a\r\nb c");
    // These controls lie above ASCII, so a check for values below 0x20 would miss them. They are
    // given as QChar, since u() takes UTF-8 bytes.
    QTest::newRow("C1 controls") << QString(u("x") + QChar(0x85) + QChar(0x9F) + u("y")) << u("xy");
    // In UTF-16 the emoji is a pair of surrogates, so dropping every surrogate would lose it; only
    // an unpaired one may go.
    QTest::newRow("emoji kept whole") << u("Gül 🌹") << u("Gül 🌹");
    QTest::newRow("lone surrogate") << QString(u("a") + QChar(0xD83C) + u("b")) << u("ab");
    // XML 1.0 does not allow U+FFFE and U+FFFF, not even as references, so escaping could not save
    // them.
    QTest::newRow("noncharacters") << QString(u("a") + QChar(0xFFFE) + QChar(0xFFFF) + u("b")) << u("ab");
}

void SmsRules::safeText() {
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(smsSafeText(text), safe);
    // Whatever the text held, the request it goes into is well-formed XML.
    QXmlStreamReader xml(cmfcellRequest(kAccount, smsSafeText(text), u("5421234567")));
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

// The one rule for Turkish mobile numbers: the forms a card or a user writes them in are the same
// ten digits; everything else is no mobile number.
void SmsRules::mobileNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mobile"); // empty: refused
    // The rows down to the slash form are different spellings of this one number.
    const QString n = u("5326444692");
    QTest::newRow("ten digits") << u("5326444692") << n;
    QTest::newRow("blanks") << u("532 644 46 92") << n;
    QTest::newRow("trunk 0") << u("05326444692") << n;
    QTest::newRow("0 with blanks") << u("0 532 644 46 92") << n;
    QTest::newRow("90") << u("905326444692") << n;
    QTest::newRow("+90 with blanks") << u("+90 532 644 46 92") << n;
    // Country code and trunk 0 together: both are dropped, and the brackets with them.
    QTest::newRow("+90 and trunk 0") << u("+90 (0532) 644 46 92") << n;
    QTest::newRow("0090") << u("0090 532 644 4692") << n;
    QTest::newRow("brackets and dashes") << u("(0532) 644-46-92") << n;
    QTest::newRow("dots and slash") << u("0532.644.46/92") << n;
    QTest::newRow("blanks around, a tab") << u("  0532\t6444692 ") << n;
    // "90", then a trunk 0, then the ten digits 5056444692, with no plus in front.
    QTest::newRow("as NetGSM got it") << u("900505 644 46 92") << u("5056444692");
    // Ten digits remain after the trunk 0, but they start with 3; a mobile number starts with 5.
    QTest::newRow("refused: landline") << u("0312 444 55 66") << QString();
    QTest::newRow("refused: 850 line") << u("0850 123 45 67") << QString();
    QTest::newRow("refused: nine digits") << u("532 644 46 9") << QString();
    // Eleven digits that begin with neither 0 nor 90: nothing may be cut off to make them fit.
    QTest::newRow("refused: eleven digits") << u("53264446921") << QString();
    // Also eleven digits, but after the 90 only nine are left.
    QTest::newRow("refused: 90 on nine digits") << u("90532644469") << QString();
    QTest::newRow("refused: another country") << u("+49 1512 3456789") << QString();
    // A plus counts only in front of the number; elsewhere it makes the entry invalid instead of
    // being skipped like a dash.
    QTest::newRow("refused: plus inside") << u("0532+6444692") << QString();
    QTest::newRow("refused: letters") << u("0532 ABC 46 92") << QString();
    // Without the blank these are twenty digits. The first number must not be picked out of them.
    QTest::newRow("refused: two numbers") << u("5326444692 5326444693") << QString();
    QTest::newRow("refused: empty") << QString() << QString();
    // Unicode classes these as digits, so QChar::isDigit would accept them; only 0 to 9 may count.
    QTest::newRow("refused: Arabic-Indic digits") << u("٥٣٢٦٤٤٤٦٩٢") << QString();
}

void SmsRules::mobileNumbers() {
    QFETCH(QString, typed);
    QFETCH(QString, mobile);
    const std::optional<QString> got = mobileNumber(typed);
    // A refused number is nullopt, compared here as an empty string to match the table.
    QCOMPARE(got.value_or(QString()), mobile);
    if (!got)
        return;
    // Each gateway's own form comes from the ten digits.
    QCOMPARE(gatewayNumber(Gateway::Cmfcell, *got), mobile);
    QCOMPARE(gatewayNumber(Gateway::Mobilus, *got), mobile);
    // The only one of the three that wants the country code, and without a plus: 905326444692.
    QCOMPARE(gatewayNumber(Gateway::Netgsm, *got), u("90") + mobile);
    QVERIFY(buildRequest(Gateway::Netgsm, kAccount, u("x"), *got, QDate(2025, 1, 1))
                .contains(u("<no>90%1</no>").arg(mobile)));
    QVERIFY(buildRequest(Gateway::Cmfcell, kAccount, u("x"), *got, QDate(2025, 1, 1))
                .contains(u("<Number>%1</Number>").arg(mobile)));
}

void SmsRules::gatewayOfAccountType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("gateway"); // -1: none
    const int c = int(Gateway::Cmfcell), m = int(Gateway::Mobilus), n = int(Gateway::Netgsm);
    QTest::newRow("CMFCELL") << u("CMFCELL") << c;
    // Blanks around the type and the case of its letters do not matter.
    QTest::newRow("cmfcell") << u(" cmfcell ") << c;
    QTest::newRow("MOBİLDEV") << u("MOBİLDEV") << m;
    QTest::newRow("Mobildev") << u("Mobildev") << m;
    QTest::newRow("MOBILUS") << u("MOBILUS") << m;
    QTest::newRow("KAYNAKSMS") << u("KAYNAKSMS") << n;
    // A blank inside the name is ignored too, so this and KAYNAKSMS are the same type.
    QTest::newRow("Kaynak Sms") << u("Kaynak Sms") << n;
    QTest::newRow("kaynak sms") << u("kaynak sms") << n;
    QTest::newRow("NETGSM") << u("NETGSM") << n;
    QTest::newRow("empty") << QString() << -1;
    // A type outside the list gives no gateway at all, not a default one.
    QTest::newRow("unknown") << u("TURKCELL") << -1;
}

void SmsRules::gatewayOfAccountType() {
    QFETCH(QString, type);
    QFETCH(int, gateway);
    const std::optional<Gateway> g = gatewayForType(type);
    // Stands in for "none", since the table holds plain ints and no gateway has the value -1.
    QCOMPARE(g ? int(*g) : -1, gateway);
}

// Each screen sends through the account's own gateway, to every number of its list.
void SmsRules::singleRoutes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("gateway"); // -1: nothing can be sent
    QTest::addColumn<QStringList>("sentTo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("refused");
    // The same three numbers in the forms a user types; the next list holds what has to go out.
    const QStringList three{u("5421111111"), u("0542 222 22 22"), u("+90 542 333 33 33")};
    const QStringList digits{u("5421111111"), u("5422222222"), u("5423333333")};
    const int c = int(Gateway::Cmfcell), n = int(Gateway::Netgsm), m = int(Gateway::Mobilus);
    // The typed text " İyi günler" with a control character and a blank behind it becomes "Iyi
    // gunler". CMFCell is the only type here with a pause between messages, of 1 ms.
    QTest::newRow("CMFCELL: every number, folded")
        << u("CMFCELL") << three << c << digits << u("Iyi gunler") << 1 << 0 << 0;
    QTest::newRow("Kaynak Sms: NetGSM, folded")
        << u("Kaynak Sms") << three << n << digits << u("Iyi gunler") << 0 << 0 << 0;
    QTest::newRow("KAYNAKSMS: NetGSM as well")
        << u("KAYNAKSMS") << three << n << digits << u("Iyi gunler") << 0 << 0 << 0;
    // Mobilus gets the Turkish letters and the outer blanks as typed; only the control character
    // is taken out.
    QTest::newRow("MOBİLDEV: Mobilus, every number, as typed")
        << u("MOBİLDEV") << three << m << digits << u(" İyi günler ") << 0 << 0 << 0;
    // The plan carries a fault and no jobs, so the numbers are counted neither as skipped nor as
    // refused.
    QTest::newRow("unknown type: nothing")
        << u("X") << three << -1 << QStringList() << QString() << 0 << 0 << 0;
    // Four entries: the empty one and the blank one are skipped, the landline is refused, and one
    // job remains. The two counts are kept apart because the user is told of them separately.
    QTest::newRow("empty numbers skipped, landline refused")
        << u("CMFCELL") << QStringList{QString(), u("5421111111"), u("   "), u("0312 444 55 66")} << c
        << QStringList{u("5421111111")} << u("Iyi gunler") << 1 << 2 << 1;
    // An empty list is no fault. The pause is still 1, as it comes from the gateway and not from
    // the jobs.
    QTest::newRow("empty list: nothing")
        << u("CMFCELL") << QStringList() << c << QStringList() << QString() << 1 << 0 << 0;
}

void SmsRules::singleRoutes() {
    QFETCH(QString, type);
    QFETCH(QStringList, numbers);
    QFETCH(int, gateway);
    QFETCH(QStringList, sentTo);
    QFETCH(QString, text);
    QFETCH(int, pause);
    QFETCH(int, skipped);
    QFETCH(int, refused);
    const SmsPlan plan = singleSmsPlan(type, u(" İyi günler\x01 "), numbers);
    // A fault has to be there exactly when the type has no gateway.
    QCOMPARE(plan.fault.has_value(), gateway < 0);
    // Checked before the loop, which reads the jobs by the index of the expected numbers.
    QCOMPARE(plan.jobs.size(), sentTo.size());
    for (int i = 0; i < sentTo.size(); ++i) {
        QCOMPARE(int(plan.jobs.at(i).gateway), gateway);
        QCOMPARE(plan.jobs.at(i).number, sentTo.at(i));
        QCOMPARE(plan.jobs.at(i).text, text);
    }
    QCOMPARE(plan.pauseMs, pause);
    QCOMPARE(plan.skipped.size(), skipped);
    QCOMPARE(plan.refused.size(), refused);
}

void SmsRules::bulkAndReminderRoutes() {
    // Each row gives its key, number, own text and name. Rows 3 and 9 can be sent, row 7 has no
    // number and row 8 holds a landline.
    const QList<SmsRecipient> rows{{3, u(" 0542 111 11 11 "), u("  Sayın AYŞE ÖZ "), u("AYŞE ÖZ")},
                                   {7, u(""), u("x"), u("BOŞ")},
                                   {8, u("312 444 55 66"), u("x"), u("SABİT HAT")},
                                   {9, u("5423333333"), u("Sayın İPEK"), u("İPEK")}};
    for (const QString& type : {u("CMFCELL"), u("Kaynak Sms"), u("MOBİLDEV")}) {
        // Dereferenced without a check, which holds only while each type in this loop is a known
        // one.
        const Gateway own = *gatewayForType(type);
        // The bulk text replaces the text in the rows. It is folded for each type in the loop,
        // MOBİLDEV included, unlike in singleSmsPlan, which leaves the letters for Mobilus.
        const SmsPlan bulk = bulkSmsPlan(type, u("ÇOK ÖNEMLİ"), rows);
        QCOMPARE(bulk.jobs.size(), 2);
        QCOMPARE(bulk.jobs.at(0).gateway, own);
        QCOMPARE(bulk.jobs.at(0).number, u("5421111111"));
        QCOMPARE(bulk.jobs.at(0).text, u("COK ONEMLI"));
        QCOMPARE(bulk.jobs.at(0).name, u("AYŞE ÖZ"));
        // A job keeps the key of its row, not its place in the list: the second job carries 9. The
        // caller needs that to find the row again after rows were left out.
        QCOMPARE(bulk.jobs.at(1).row, 9);
        // Bulk and reminder passes wait 100 ms between messages whatever the gateway, against 1 or
        // 0 ms in a single plan.
        QCOMPARE(bulk.pauseMs, 100);
        QCOMPARE(bulk.skipped.size(), 1);
        QCOMPARE(bulk.skipped.first().row, 7);
        QCOMPARE(bulk.refused.size(), 1);
        QCOMPARE(bulk.refused.first().name, u("SABİT HAT"));

        // Reminders go through the same account's gateway, with their own text unfolded.
        const SmsPlan reminders = reminderPlan(type, rows);
        QCOMPARE(reminders.jobs.size(), 2);
        QCOMPARE(reminders.jobs.at(0).gateway, own);
        QCOMPARE(reminders.jobs.at(0).text, u("Sayın AYŞE ÖZ")); // trimmed, Turkish letters kept
        QCOMPARE(reminders.jobs.at(1).text, u("Sayın İPEK"));
        QCOMPARE(reminders.pauseMs, 100);
    }
    // An unknown type stops both kinds of plan before any row is turned into a job.
    QVERIFY(bulkSmsPlan(u("BİLİNMEYEN"), u("x"), rows).fault);
    QVERIFY(reminderPlan(u("BİLİNMEYEN"), rows).jobs.isEmpty());
}

// Success is only the gateway's own success answer; anything else fails with the answer's text.
void SmsRules::replies_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("accepted");
    // One column serves both outcomes: compared as a whole for a reference, searched for in a
    // failure.
    QTest::addColumn<QString>("told"); // the reference, or a part of the failure
    const int c = int(Gateway::Cmfcell), m = int(Gateway::Mobilus), n = int(Gateway::Netgsm);
    QTest::newRow("CMFCell ID") << c << u("ID:48213377") << true << u("48213377");
    // Blanks and the line end around the answer, and a blank after the colon, do not spoil it.
    QTest::newRow("CMFCell ID, blank and line end") << c << u(" ID: 48213377\r\n") << true << u("48213377");
    QTest::newRow("Mobilus ID") << m << u("ID:77") << true << u("77");
    QTest::newRow("CMFCell error text")
        << c << u("Error 30: bad login") << false << u("\"Error 30: bad login\"");
    QTest::newRow("CMFCell Turkish error") << c << u("HATA: Kredi yetersiz") << false << u("Kredi yetersiz");
    // "01" opens a success answer of NetGSM only, and even there a number has to follow.
    QTest::newRow("CMFCell code only") << c << u("01") << false << u("\"01\"");
    // Without a number there is no reference, so the prefix alone is not taken as accepted.
    QTest::newRow("CMFCell ID without a number") << c << u("ID:") << false << u("\"ID:\"");
    // Each gateway is held to its own form. A success of one is a failure for the other; the
    // NetGSM row with "ID:5" is the counterpart.
    QTest::newRow("CMFCell answer of NetGSM's form") << c << u("00 4711") << false << u("\"00 4711\"");
    // A page from a web server in between is no answer of the gateway, but its words must reach
    // the user.
    QTest::newRow("CMFCell HTML page")
        << c << u("<html><body>Service Unavailable</body></html>") << false << u("Service Unavailable");
    QTest::newRow("CMFCell empty") << c << QString() << false << u("boş cevap");
    QTest::newRow("NetGSM queued") << n << u("00 123456789") << true << u("123456789");
    // 01 and 02 count as sent just like 00, as long as a job number follows.
    QTest::newRow("NetGSM dates corrected") << n << u("01 123456789") << true << u("123456789");
    QTest::newRow("NetGSM stop date corrected") << n << u("02 5") << true << u("5");
    // A known code is explained in words, here that the login is invalid.
    QTest::newRow("NetGSM 30") << n << u("30") << false << u("şifre geçersiz");
    QTest::newRow("NetGSM 20") << n << u("20") << false << u("çok uzun");
    QTest::newRow("NetGSM 70") << n << u("70") << false << u("\"70\"");
    // The code says queued, yet without a job number the answer is not complete and counts as a
    // failure.
    QTest::newRow("NetGSM 00 without job") << n << u("00") << false << u("\"00\"");
    QTest::newRow("NetGSM answer of CMFCell's form") << n << u("ID:5") << false << u("\"ID:5\"");
    // Unreadable characters in the answer must not keep its readable part out of the failure.
    QTest::newRow("NetGSM garbage") << n << u("\xEF\xBF\xBD\x01garbage") << false << u("garbage");
    // An answer of 500 characters has to be cut and marked with "…" to stay under the limit
    // checked below.
    QTest::newRow("NetGSM long answer shortened") << n << QString(500, QLatin1Char('x')) << false << u("…");
}

void SmsRules::replies() {
    QFETCH(int, gateway);
    QFETCH(QString, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, told);
    // Called without a pattern, so the gateway's default applies; successPatterns passes one.
    const ReplyVerdict v = readReply(Gateway(gateway), reply);
    QCOMPARE(v.accepted, accepted);
    if (accepted) {
        QCOMPARE(v.reference, told);
        QVERIFY(v.failure.isEmpty());
    } else {
        QVERIFY2(v.failure.contains(told), qPrintable(v.failure));
        // The failure is shown in a message to the user, so its length is bounded whatever the
        // gateway sends.
        QVERIFY(v.failure.size() < 250);
    }
}

// The success answer as the settings describe it: today's answers by default, another provider's
// by its own pattern, with the message's number from the pattern's first group.
void SmsRules::successPatterns_data() {
    QTest::addColumn<int>("gateway");
    QTest::addColumn<QString>("pattern"); // empty: the default
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("told"); // the reference, or part of the failure
    const int c = int(Gateway::Cmfcell), n = int(Gateway::Netgsm), g = int(Gateway::Generic);
    // The default ignores case: "id: 55" is accepted like "ID:55".
    QTest::newRow("CMFCell default") << c << QString() << u("id: 55") << true << u("55");
    QTest::newRow("NetGSM default") << n << QString() << u("00 123") << true << u("123");
    QTest::newRow("CMFCell answering another way, default pattern")
        << c << QString() << u("OK;55") << false << u("\"OK;55\"");
    // The parentheses pick the reference: "OK;55" matches and gives "55". The row above shows the
    // same answer refused by the default.
    QTest::newRow("CMFCell answering another way, its own pattern")
        << c << u("^OK;([0-9]+)$") << u("OK;55") << true << u("55");
    // An own pattern replaces only the test for success. "30" does not match it, and the known
    // meaning of that code is still told.
    QTest::newRow("NetGSM error meaning kept with an own pattern")
        << n << u("^OK ([0-9]+)$") << u("30") << false << u("şifre geçersiz");
    // The generic gateway has no default answer, so without a setting nothing can count as sent,
    // not even "OK".
    QTest::newRow("generic without a pattern") << g << QString() << u("OK") << false << u("ayarlanmamış");
    // The bracket is never closed, so the expression cannot be used. This must be reported as a
    // failed setting and not match by accident.
    QTest::newRow("a pattern that is no expression") << g << u("^(OK") << u("OK") << false << u("geçersiz");
    // Without a group the match alone decides: accepted, with an empty reference.
    QTest::newRow("a pattern without a group") << g << u("^SUCCESS$") << u("SUCCESS") << true << QString();
}

void SmsRules::successPatterns() {
    QFETCH(int, gateway);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, told);
    const Gateway gw = Gateway(gateway);
    // An empty pattern column means the default, which is passed explicitly here and not left to
    // readReply.
    const ReplyVerdict v = readReply(gw, reply, pattern.isEmpty() ? defaultSuccessPattern(gw) : pattern);
    QCOMPARE(v.accepted, accepted);
    if (accepted)
        QCOMPARE(v.reference, told);
    else
        QVERIFY2(v.failure.contains(told), qPrintable(v.failure));
}

// The generic gateway's bodies byte for byte: each value written in the form its place needs, so
// that no value changes the body's structure, in the body's character set.
void SmsRules::genericBodies_data() {
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("bodyTemplate");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("contentType");
    using T = HttpTemplate;
    // The enums go into the table as int, as in the other tables.
    const int form = int(T::Body::Form), xml = int(T::Body::Xml), json = int(T::Body::Json);
    const int utf8 = int(T::Charset::Utf8), win = int(T::Charset::Win1254);
    // Names in braces are replaced by values. The text around them belongs to the template and is
    // sent as it stands, so its & and = keep their meaning.
    const QString formTemplate = u("usercode={kullanici}&password={parola}&gsmno={numara}&message={metin}&"
                                   "msgheader={gonderen}&dil={kodlama}");
    // The password "p&ss=1+2%" becomes "p%26ss%3D1%2B2%25", so its signs cannot start a new field.
    // A blank turns into "+", the line break into %0A, and the emoji into its four UTF-8 bytes.
    QTest::newRow("form, UTF-8") << form << utf8 << formTemplate
                                 << QByteArray("usercode=lav+user&password=p%26ss%3D1%2B2%25&gsmno="
                                               "905421234567&message=%C5%9Eule%3A+5%E2%82%AC"
                                               "+%26+%3Cok%3E%0A%F0%9F%8C%B9&msgheader=LAV%C4%B0NTA&dil=TR")
                                 << QByteArray("application/x-www-form-urlencoded; charset=utf-8");
    // Letters take one byte in this set: Ş is %DE and İ is %DD. The emoji has no place in it and
    // no substitute form in a form body, so it is sent as "?", written %3F.
    QTest::newRow("form, Windows Turkish")
        << form << win << formTemplate
        << QByteArray(
               "usercode=lav+user&password=p%26ss%3D1%2B2%25&gsmno=905421234567&message=%DEule%3A+5%80+%26+"
               "%3Cok%3E%0A%3F&msgheader=LAV%DDNTA&dil=TR")
        << QByteArray("application/x-www-form-urlencoded; charset=windows-1254");
    // Values stand in attributes and in element text alike, so the escaping has to suit both
    // places.
    const QString xmlTemplate = u("<?xml version=\"1.0\"?><sms user=\"{kullanici}\" "
                                  "pass=\"{parola}\"><to>{numara}</to><text>{metin}</text>"
                                  "<from>{gonderen}</from></sms>");
    // Only the signs XML reserves are changed: & becomes "&amp;" and the percent and plus of the
    // password stay. The line break is kept as it is.
    QTest::newRow("XML, UTF-8")
        << xml << utf8 << xmlTemplate
        << QByteArray(
               "<?xml version=\"1.0\"?><sms user=\"lav user\" pass=\"p&amp;ss=1+2%\"><to>905421234567</to>"
               "<text>\xC5\x9Eule: 5\xE2\x82\xAC &amp; "
               "&lt;ok&gt;\n\xF0\x9F\x8C\xB9</text><from>LAV\xC4\xB0NTA</from>"
               "</sms>")
        << QByteArray("text/xml; charset=utf-8");
    // XML can name a character that the set lacks, so the emoji U+1F339 goes as "&#127801;" and is
    // not lost as it is in the form body. The letters Ş, İ and € still go as single bytes.
    QTest::newRow("XML, Windows Turkish: what it lacks as a reference")
        << xml << win << xmlTemplate
        << QByteArray(
               "<?xml version=\"1.0\"?><sms user=\"lav user\" pass=\"p&amp;ss=1+2%\"><to>905421234567</to>"
               "<text>\xDEule: 5\x80 &amp; &lt;ok&gt;\n&#127801;</text><from>LAV\xDDNTA</from></sms>")
        << QByteArray("text/xml; charset=windows-1254");
    QTest::newRow("XML, quotes in an attribute")
        << xml << utf8 << u("<sms text='{metin}' user=\"{kullanici}\"/>")
        << QByteArray("<sms text='\xC5\x9Eule: 5\xE2\x82\xAC &amp; &lt;ok&gt;\n\xF0\x9F\x8C\xB9' user=\"lav "
                      "user\"/>")
        << QByteArray("text/xml; charset=utf-8");
    // The quotes around each placeholder belong to the template; a value brings only its content.
    const QString jsonTemplate =
        u("{\"username\":\"{kullanici}\",\"password\":\"{parola}\",\"messages\":[{\"to\":\"{numara}\","
          "\"msg\":\"{metin}\"}],\"header\":\"{gonderen}\",\"encoding\":\"{kodlama}\"}");
    // The line break becomes the two characters "\n", since a raw one is not allowed in a JSON
    // string. &, < and > mean nothing there and stay.
    QTest::newRow("JSON")
        << json << utf8 << jsonTemplate
        << QByteArray(
               "{\"username\":\"lav user\",\"password\":\"p&ss=1+2%\",\"messages\":[{\"to\":\"905421234567\","
               "\"msg\":\"\xC5\x9Eule: 5\xE2\x82\xAC & "
               "<ok>\\n\xF0\x9F\x8C\xB9\"}],\"header\":\"LAV\xC4\xB0NTA\","
               "\"encoding\":\"TR\"}")
        << QByteArray("application/json; charset=utf-8");
    // The charset setting says Windows Turkish, yet both the body and the content type stay with
    // UTF-8, the encoding of JSON.
    QTest::newRow("JSON stays UTF-8 whatever the setting")
        << json << win << u("{\"t\":\"{metin}\"}")
        << QByteArray("{\"t\":\"\xC5\x9Eule: 5\xE2\x82\xAC & <ok>\\n\xF0\x9F\x8C\xB9\"}")
        << QByteArray("application/json; charset=utf-8");
}

void SmsRules::genericBodies() {
    QFETCH(int, body);
    QFETCH(int, charset);
    QFETCH(QString, bodyTemplate);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, contentType);
    HttpTemplate t;
    t.url = u("https://sms.example.com.tr/api/send");
    t.body = HttpTemplate::Body(body);
    t.charset = HttpTemplate::Charset(charset);
    t.bodyTemplate = bodyTemplate;
    // The values are chosen to hurt: blanks, &, =, + and % for a form, < and > for XML, a line
    // break for JSON, and an emoji for the one-byte set.
    const QHash<QString, QString> values = {
        {u("kullanici"), u("lav user")},  {u("parola"), u("p&ss=1+2%")},
        {u("numara"), u("905421234567")}, {u("metin"), u("Şule: 5€ & <ok>\n🌹")},
        {u("gonderen"), u("LAVİNTA")},    {u("kodlama"), u("TR")},
    };
    QString problem;
    const std::optional<HttpRequest> r = buildHttpRequest(t, values, &problem);
    // Checked before r is dereferenced below; on a refusal the problem text says why.
    QVERIFY2(r, qPrintable(problem));
    QCOMPARE(r->body, expected);
    QCOMPARE(r->contentType, contentType);
    QCOMPARE(r->method, QByteArray("POST"));
    // No placeholder stands in the address, so it must come through unchanged.
    QCOMPARE(r->url.toString(), t.url);
    // A JSON value with the signs JSON escapes.
    if (HttpTemplate::Body(body) == HttpTemplate::Body::Json) {
        // The literal is split before the "e" because a hex escape takes every hex digit that
        // follows: "\x01e" would be one character.
        const QHash<QString, QString> signs = {{u("metin"), u("a\"b\\c\td\x01"
                                                              "e")}};
        t.bodyTemplate = u("{\"t\":\"{metin}\"}");
        QCOMPARE(buildHttpRequest(t, signs, &problem)->body,
                 QByteArray("{\"t\":\"a\\\"b\\\\c\\td\\u0001e\"}"));
    }
    // A placeholder that has no value is refused by name, as is a method other than POST and GET.
    t.bodyTemplate += u("&x={bilinmeyen}");
    QVERIFY(!buildHttpRequest(t, values, &problem));
    QVERIFY2(problem.contains(u("{bilinmeyen}")), qPrintable(problem));
    // templateProblem finds the same fault from the known names alone, before there are values to
    // fill in.
    QVERIFY(templateProblem(t, messagePlaceholders()).contains(u("{bilinmeyen}")));
    // The valid template is put back first, so that the method is the only thing left to complain
    // about.
    t.bodyTemplate = bodyTemplate;
    t.method = u("PUT");
    QVERIFY(templateProblem(t, messagePlaceholders()).contains(u("POST ya da GET")));
}

// The length and the parts of a text as it goes, and the characters that do not arrive.
void SmsRules::smsTextInfo_data() {
    // The length counts what each character takes up in the message, so it can differ from the
    // number of letters seen.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("unsupported");
    // Nothing to send makes no part, not one empty part.
    QTest::newRow("empty") << QString() << 0 << 0 << QString();
    QTest::newRow("plain") << u("CILT BAKIMI ISIK") << 16 << 1 << QString();
    // A single message holds 160. Once the text is split, each part has room for only 153, because
    // the parts carry data for joining them: 306 is twice 153, so 307 needs a third part.
    QTest::newRow("160 in one") << QString(160, QLatin1Char('A')) << 160 << 1 << QString();
    QTest::newRow("161 in two") << QString(161, QLatin1Char('A')) << 161 << 2 << QString();
    QTest::newRow("306 in two") << QString(306, QLatin1Char('A')) << 306 << 2 << QString();
    QTest::newRow("307 in three") << QString(307, QLatin1Char('A')) << 307 << 3 << QString();
    // Three signs at two places each give 6.
    QTest::newRow("extension signs count two") << u("{€}") << 6 << 1 << QString();
    // ş and ı lie outside the basic table and take two places each, so two letters make 4.
    QTest::newRow("Turkish shift letters count two") << u("şı") << 4 << 1 << QString();
    // Three letters, a blank and one place for each emoji make 6, although an emoji is two units
    // in a QString. The unsupported list names it once however often it occurs.
    QTest::newRow("emoji does not arrive") << u("GÜL 🌹🌹") << 6 << 1 << u("🌹");
    // A whole word outside the alphabet still counts one place per letter, and the letters are
    // listed in their order.
    QTest::newRow("other script") << u("Привет") << 6 << 1 << u("Привет");
}

void SmsRules::smsTextInfo() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(int, parts);
    QFETCH(QString, unsupported);
    const SmsTextInfo info = messaging::smsTextInfo(text);
    QCOMPARE(info.length, length);
    QCOMPARE(info.parts, parts);
    QCOMPARE(info.unsupported, unsupported);
    // The line shown to the user warns exactly when a character is lost.
    QCOMPARE(smsTextInfoLine(info).contains(u("alfabesinde olmayan")), !unsupported.isEmpty());
}

// A gateway host without a scheme is tried over HTTPS first (resolveEndpoint); the setting's parts
// and the URL on each scheme.
void SmsRules::hostSettings_data() {
    // Each valid row gives both URLs, because parsing only splits the setting; which scheme is
    // used is decided later.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("https"); // the URL over TLS, empty when the setting is no host
    QTest::addColumn<QString>("http");
    QTest::addColumn<QString>("scheme");
    // Blanks around the host are dropped, and without a written scheme the scheme column is empty,
    // which leaves the choice open.
    QTest::newRow("host") << u(" sms.ornek.com.tr ") << u("https://sms.ornek.com.tr/httppost/requestxml.aspx")
                          << u("http://sms.ornek.com.tr/httppost/requestxml.aspx") << QString();
    // The port is kept on both schemes; HTTPS does not move to its default port.
    QTest::newRow("host and port") << u("127.0.0.1:8443")
                                   << u("https://127.0.0.1:8443/httppost/requestxml.aspx")
                                   << u("http://127.0.0.1:8443/httppost/requestxml.aspx") << QString();
    // The closing slash is accepted and does not double the one that begins the path. The HTTPS
    // URL can still be built, but the recorded scheme says not to use it.
    QTest::newRow("written-out http")
        << u("http://10.0.0.5:8080/") << u("https://10.0.0.5:8080/httppost/requestxml.aspx")
        << u("http://10.0.0.5:8080/httppost/requestxml.aspx") << u("http");
    // The scheme is recognised in capitals and recorded in small letters.
    QTest::newRow("written-out https")
        << u("HTTPS://sms.ornek.com.tr") << u("https://sms.ornek.com.tr/httppost/requestxml.aspx")
        << u("http://sms.ornek.com.tr/httppost/requestxml.aspx") << u("https");
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
    // The path belongs to the gateway, so a setting that brings its own is refused and not cut
    // down to the host.
    QTest::newRow("with a path") << u("sms.ornek.com.tr/baska") << QString() << QString() << QString();
    QTest::newRow("another scheme") << u("ftp://sms.ornek.com.tr") << QString() << QString() << QString();
}

void SmsRules::hostSettings() {
    QFETCH(QString, setting);
    QFETCH(QString, https);
    QFETCH(QString, http);
    QFETCH(QString, scheme);
    const HostSetting h = parseHostSetting(setting);
    // An empty https column marks the settings that must be refused.
    QCOMPARE(h.valid(), !https.isEmpty());
    if (!h.valid())
        return;
    QCOMPARE(h.scheme, scheme);
    // The last argument chooses TLS. endpointUrl obeys it even when the setting names the other
    // scheme.
    QCOMPARE(endpointUrl(h, Gateway::Cmfcell, true).toString(), https);
    QCOMPARE(endpointUrl(h, Gateway::Cmfcell, false).toString(), http);
}

// Builds reports by hand, without sending, and checks which sentence each state of a pass leads
// to.
void SmsRules::summaries() {
    const SmsJob a{Gateway::Cmfcell, u("x"), u("5421111111"), 1, u("AYŞE ÇELİK")},
        b{Gateway::Cmfcell, u("x"), u("5422222222"), 2, u("ŞULE ÖZ")};
    // When every message went out and nothing was left aside, the plain "done" text is shown
    // without counts.
    PassReport good;
    good.results = {{a, true}, {b, true}};
    QCOMPARE(passSummary(good), ui::texts::smsDone());

    PassReport bad;
    // One failure is enough to replace that text: the summary then gives the count, the person and
    // number, and the reason. The number that was reached is not listed.
    bad.results = {{a, true}, {b, false, {}, u("Sms sunucusu hata bildirdi (HTTP 500)")}};
    const QString s = passSummary(bad);
    QVERIFY(s != ui::texts::smsDone());
    QVERIFY(s.contains(u("Gönderilemeyen: 1")));
    QVERIFY(s.contains(u("ŞULE ÖZ (5422222222)")));
    QVERIFY(!s.contains(u("5421111111")));
    QVERIFY(s.contains(u("HTTP 500")));

    // A message without an answer after it had gone out may have arrived: told apart.
    PassReport unknown;
    unknown.results = {{a, true}};
    SmsResult timedOut{b, false, {}, u("Sms sunucusu 2 saniye içinde cevap vermedi")};
    // The flag set below, mayHaveArrived, moves this result out of the failed count: 0 failed and
    // 1 without an answer. Sending it again as failed could deliver it twice.
    timedOut.fault = PostFault::Timeout;
    timedOut.mayHaveArrived = true;
    unknown.results << timedOut;
    QVERIFY(passSummary(unknown).contains(u("Gönderilemeyen: 0")));
    QVERIFY(passSummary(unknown).contains(u("Cevap alınamayan (ulaşmış olabilir): 1")));

    // Starts from a fully successful report, so the skipped row alone must keep the plain "done"
    // text away.
    PassReport skipped = good;
    skipped.skipped = {{5, u(" ")}};
    QVERIFY(passSummary(skipped).contains(u("atlanan: 1")));
    PassReport refused = good;
    // A refused number is shown as it was typed, with the name, so that the card can be found and
    // corrected.
    refused.refused = {{6, u("0312 444 55 66"), {}, u("ALİ KAYA")}};
    QVERIFY(passSummary(refused).contains(
        u("numarası geçersiz olduğu için gönderilmeyen: 1 (ALİ KAYA (0312 444 55 66))")));

    // A cancelled and a stopped pass both list what was left in notSent; only the flag decides
    // which reason the user reads.
    PassReport cancelled = good;
    cancelled.cancelled = true;
    cancelled.notSent = {b};
    QVERIFY(passSummary(cancelled).contains(u("İptal edildiği için gönderilmeyen: 1")));
    PassReport stopped = good;
    stopped.stopped = true;
    stopped.notSent = {b};
    QVERIFY(passSummary(stopped).contains(u("cevap vermediği için gönderilmeyen: 1")));

    // This empty report and the two after it have no results either. The missing account and the
    // fault must therefore be looked at before "no recipient" is concluded.
    PassReport none;
    QCOMPARE(passSummary(none), noRecipientMessage());
    PassReport noAccount;
    noAccount.noAccount = true;
    QCOMPARE(passSummary(noAccount), noAccountMessage());
    PassReport unknownType;
    unknownType.fault = unknownTypeMessage(u("X"));
    QCOMPARE(passSummary(unknownType), unknownTypeMessage(u("X")));
}

void SmsRules::occasionDays_data() {
    // Only the day and month of the occasion count; its year lies in the past.
    QTest::addColumn<QDate>("occasion");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days"); // -1: none
    QTest::newRow("today") << QDate(1985, 4, 12) << QDate(2025, 4, 12) << 0;
    QTest::newRow("tomorrow") << QDate(1985, 4, 13) << QDate(2025, 4, 12) << 1;
    // 11 April has just passed, so the next one is in 2026, 364 days on. In the next row 29
    // February 2028 lies between and makes it 365.
    QTest::newRow("yesterday, next year plain") << QDate(1985, 4, 11) << QDate(2025, 4, 12) << 364;
    QTest::newRow("yesterday, next year leap") << QDate(1985, 4, 11) << QDate(2027, 4, 12) << 365;
    // A card without a date has no next occasion, which must stay different from 0, meaning today.
    QTest::newRow("no date") << QDate() << QDate(2025, 4, 12) << -1;
    // A plain year has no 29 February, so the occasion falls on the 28th and is due today.
    QTest::newRow("29 Feb on 28 Feb of a plain year") << QDate(1992, 2, 29) << QDate(2025, 2, 28) << 0;
    // The 28th of this year is over by 1 March 2025, so the count runs to 28 February 2026.
    QTest::newRow("29 Feb from 1 Mar: 28 Feb next plain year")
        << QDate(1992, 2, 29) << QDate(2025, 3, 1) << 364;
    // In a leap year the real day is used, so on the 28th there is still one day to go.
    QTest::newRow("29 Feb in a leap year") << QDate(1992, 2, 29) << QDate(2028, 2, 28) << 1;
    QTest::newRow("31 Dec from 1 Jan") << QDate(1990, 12, 31) << QDate(2025, 1, 1) << 364;
}

void SmsRules::occasionDays() {
    QFETCH(QDate, occasion);
    QFETCH(QDate, today);
    QFETCH(int, days);
    const std::optional<int> got = daysToNextOccasion(occasion, today);
    // The check avoids reading an empty optional; -1 cannot be a real count of days.
    QCOMPARE(got.has_value() ? *got : -1, days);
}

void SmsRules::reminderDate_data() {
    // The reminder date is the day after today. The rows sit where adding one to the day number
    // alone would fail.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("reminder");
    QTest::newRow("mid month") << QDate(2025, 6, 14) << QDate(2025, 6, 15);
    QTest::newRow("month end") << QDate(2025, 4, 30) << QDate(2025, 5, 1);
    // The same day gives 1 March here and 29 February in the leap year of the next row.
    QTest::newRow("February end, plain year") << QDate(2025, 2, 28) << QDate(2025, 3, 1);
    QTest::newRow("February end, leap year") << QDate(2024, 2, 28) << QDate(2024, 2, 29);
    QTest::newRow("December mid") << QDate(2025, 12, 10) << QDate(2025, 12, 11);
    // Month and year both have to move on.
    QTest::newRow("year end") << QDate(2025, 12, 31) << QDate(2026, 1, 1);
}

void SmsRules::reminderDate() {
    QFETCH(QDate, today);
    QFETCH(QDate, reminder);
    QCOMPARE(messaging::reminderDate(today), reminder);
}

void SmsRules::reminderText() {
    // The date is written with two digits for day and month, so 7 March becomes "07.03.2025". The
    // name is put in as given, and the last argument closes the text.
    QCOMPARE(messaging::reminderText(u("AYŞE ÇELİK"), QDate(2025, 3, 7), u("Lavinta Güzellik")),
             u("Sayın AYŞE ÇELİK 07.03.2025 tarihinde randevunuz bulunmaktadır. Bilginize Lavinta Güzellik"));
}

// These rules need no window, so the tests run with a QCoreApplication only. The include below
// brings in the code moc makes for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(SmsRules)
#include "tst_smsrules.moc"
