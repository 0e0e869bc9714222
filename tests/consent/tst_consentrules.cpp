/*
 * Checks the consent rules that work on plain values, with no database or window: who enters a
 * work list, which change counts as the current state, what is appended to a message, and which
 * changes may be recorded or are worth recording. Most tests are tables, where a slot ending in
 * _data supplies the rows and the slot of the same name runs once for each of them. Channels,
 * states and verdicts travel through the tables as int and are cast back in the test.
 */
#include "consent/ConsentRules.h"

#include <QtTest>

using namespace consent;

class ConsentRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workListInclusion_data();
    void workListInclusion();
    void latestChangeIsTheState();
    void refusalText_data();
    void refusalText();
    void changeFaults_data();
    void changeFaults();
    void leftOutSummary();
    void noChange_data();
    void noChange();
    void typedNumberVerdicts_data();
    void typedNumberVerdicts();
};

void ConsentRulesTest::workListInclusion_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("unknownIncluded");
    QTest::addColumn<bool>("included");
    // The setting matters for unknown customers only: an approval is in and a refusal is out
    // whichever way it stands.
    QTest::newRow("Onaylı, setting off") << "Onaylı" << false << true;
    QTest::newRow("Onaylı, setting on") << "Onaylı" << true << true;
    QTest::newRow("Ret, setting off") << "Ret" << false << false;
    QTest::newRow("Ret, setting on") << "Ret" << true << false;
    QTest::newRow("Bilinmiyor, setting off") << "Bilinmiyor" << false << false;
    QTest::newRow("Bilinmiyor, setting on") << "Bilinmiyor" << true << true;
    // Stored text must match exactly. "onayli" differs from "Onaylı" in its first and last
    // letters, so it reads as unknown and not as an approval, and the customer stays out while the
    // setting is off.
    QTest::newRow("unreadable text is unknown") << "onayli" << false << false;
    // An empty string stands for a customer without a stored state, who is treated like one stored
    // as "Bilinmiyor".
    QTest::newRow("no row is unknown") << "" << true << true;
}

void ConsentRulesTest::workListInclusion() {
    QFETCH(QString, stored);
    QFETCH(bool, unknownIncluded);
    QFETCH(bool, included);
    QCOMPARE(includedInWorkList(stateFromText(stored), unknownIncluded), included);
}

void ConsentRulesTest::latestChangeIsTheState() {
    QList<Change> h;
    QCOMPARE(currentState(h, Channel::Sms), State::Unknown);
    // The values are matched to the fields of Change by position, with the source fifth and the
    // note eighth. A field added or moved in Change shifts them here and in noChange.
    h << Change{1, Channel::Sms, State::Approved, {}, QStringLiteral("Sözlü"), {}, {}, {}};
    h << Change{1, Channel::Email, State::Approved, {}, QStringLiteral("Sözlü"), {}, {}, {}};
    h << Change{1, Channel::Sms, State::Refused, {}, {}, {}, {}, {}};
    h << Change{1, Channel::Call, State::Refused, {}, {}, {}, {}, {}};
    h << Change{1, Channel::Sms, State::Approved, {}, QStringLiteral("Elektronik"), {}, {}, {}};
    // SMS goes from approved to refused and back to approved. The times are all empty, so it is
    // the place in the list that decides: the last SMS entry wins, and entries for other channels
    // in between do not count.
    QCOMPARE(currentState(h, Channel::Sms), State::Approved);
    QCOMPARE(latest(h, Channel::Sms)->source, QStringLiteral("Elektronik"));
    QCOMPARE(currentState(h, Channel::Email), State::Approved);
    QCOMPARE(currentState(h, Channel::Call), State::Refused);
    QCOMPARE(currentState(h, Channel::Health), State::Unknown);
    // A channel without entries gives no change at all, while currentState turns the same case
    // into Unknown.
    QVERIFY(!latest(h, Channel::Health));
}

void ConsentRulesTest::refusalText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("sent");
    const QString r = QStringLiteral("RET için 0312 444 55 66");
    QTest::newRow("appended after a blank")
        << "Kampanya başladı!" << r << "Kampanya başladı! RET için 0312 444 55 66";
    // The three blanks are cut before one is put back, so the message does not pay for characters
    // that say nothing.
    QTest::newRow("trailing blanks not doubled") << "Merhaba   " << r << "Merhaba RET için 0312 444 55 66";
    // The refusal text is looked for in the message first, so a user who typed it in does not send
    // it twice.
    QTest::newRow("already there: not twice")
        << "İndirim. RET için 0312 444 55 66" << r << "İndirim. RET için 0312 444 55 66";
    QTest::newRow("no refusal text") << "Merhaba"
                                     << ""
                                     << "Merhaba";
    // Blanks alone count as no refusal text; otherwise the message would end in a useless blank.
    QTest::newRow("blank refusal text") << "Merhaba"
                                        << "   "
                                        << "Merhaba";
    // Without a message there is nothing to separate, so no blank comes first.
    QTest::newRow("empty message") << "" << r << "RET için 0312 444 55 66";
}

void ConsentRulesTest::refusalText() {
    QFETCH(QString, message);
    QFETCH(QString, refusal);
    QFETCH(QString, sent);
    QCOMPARE(withRefusalText(message, refusal), sent);
    // The length shown to the user must agree with what is sent. "Merhaba" with the refusal text
    // gives 7 + 1 + 23 = 31 characters.
    QCOMPARE(commercialLength(message, refusal), int(sent.size()));
}

void ConsentRulesTest::changeFaults_data() {
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("formVersion");
    QTest::addColumn<bool>("accepted");
    const int sms = int(Channel::Sms), health = int(Channel::Health);
    const int yes = int(State::Approved), no = int(State::Refused), unknown = int(State::Unknown);
    // A refusal is accepted with the least possible data, so that a customer's "no" is never held
    // up by a missing source or form.
    QTest::newRow("refusal without source") << 5 << sms << no << ""
                                            << "" << true;
    QTest::newRow("refusal of health data without form") << 5 << health << no << ""
                                                         << "" << true;
    QTest::newRow("approval needs a source") << 5 << sms << yes << ""
                                             << "" << false;
    QTest::newRow("approval with a source") << 5 << sms << yes << "Islak imzalı form"
                                            << "" << true;
    // The source has to be one of the known ones; any other text is turned down even though it is
    // not empty.
    QTest::newRow("unknown source") << 5 << sms << yes << "Telefonla"
                                    << "" << false;
    // The version here is a single blank, which counts as missing. The source is valid, so the
    // version alone causes the fault.
    QTest::newRow("health approval needs the form version") << 5 << health << yes << "Islak imzalı form"
                                                            << " " << false;
    QTest::newRow("health approval with the version") << 5 << health << yes << "Islak imzalı form"
                                                      << "1.0" << true;
    QTest::newRow("back to unknown") << 5 << sms << unknown << ""
                                     << "" << true;
    // Customer 0 stands for a card that has no number yet, so there is nothing to attach the
    // change to.
    QTest::newRow("card not saved yet") << 0 << sms << no << ""
                                        << "" << false;
}

void ConsentRulesTest::changeFaults() {
    QFETCH(int, customer);
    QFETCH(int, channel);
    QFETCH(int, state);
    QFETCH(QString, source);
    QFETCH(QString, formVersion);
    QFETCH(bool, accepted);
    Change c;
    c.customer = customer;
    c.channel = Channel(channel);
    c.state = State(state);
    c.source = source;
    c.formVersion = formVersion;
    // An empty fault text means that the change may be recorded. The wording of the faults is not
    // compared.
    QCOMPARE(changeFault(c).isEmpty(), accepted);
}

void ConsentRulesTest::leftOutSummary() {
    WorkListSplit s;
    // The consent:: prefix is needed, because inside this class the plain name finds the test
    // slot, which takes no arguments, and hides the function under test.
    QCOMPARE(consent::leftOutSummary(s), QString());
    s.included = {1, 2};
    s.refused = {3, 4};
    s.unknown = {5};
    // Two refusals and one unknown make 3; the included customers do not count. The summary below
    // names the same total and then both parts.
    QCOMPARE(s.leftOut(), 3);
    QCOMPARE(
        consent::leftOutSummary(s),
        QStringLiteral("3 müşteri listeye alınmadı: 2 müşteri ileti iznini reddetti, 1 müşterinin ileti izni "
                       "bilinmiyor."));
}

// "Kaydet" records a change only when it says something new.
void ConsentRulesTest::noChange_data() {
    QTest::addColumn<int>("lastState"); // -1: nothing recorded yet
    QTest::addColumn<QString>("lastSource");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("nothingNew");
    const int a = int(State::Approved), r = int(State::Refused), u = int(State::Unknown);
    QTest::newRow("same state and source") << a << "Sözlü" << a << "Sözlü"
                                           << "" << true;
    QTest::newRow("same refusal") << r << "" << r << ""
                                  << "" << true;
    QTest::newRow("another state") << a << "Sözlü" << r << ""
                                   << "" << false;
    // The state stays the same, but a signed form is stronger proof than a spoken yes, so a new
    // source is enough to record the change.
    QTest::newRow("another source: a signed form now") << a << "Sözlü" << a << "Islak imzalı form"
                                                       << "" << false;
    // A note is new information in itself, even when state and source repeat the last change.
    QTest::newRow("same, with a note") << a << "Sözlü" << a << "Sözlü"
                                       << "tekrar soruldu" << false;
    // With nothing recorded the customer already counts as unknown, so saving "unknown" would add
    // an empty entry. A refusal in the same situation is new and must be kept.
    QTest::newRow("nothing yet, unknown") << -1 << "" << u << ""
                                          << "" << true;
    QTest::newRow("nothing yet, a refusal") << -1 << "" << r << ""
                                            << "" << false;
}

void ConsentRulesTest::noChange() {
    QFETCH(int, lastState);
    QFETCH(QString, lastSource);
    QFETCH(int, state);
    QFETCH(QString, source);
    QFETCH(QString, note);
    QFETCH(bool, nothingNew);
    // Stays empty for -1, which is how isNoChange is told that the channel has no history.
    std::optional<Change> last;
    if (lastState >= 0)
        last = Change{1, Channel::Sms, State(lastState), {}, lastSource, {}, {}, {}};
    const Change c{1, Channel::Sms, State(state), {}, source, {}, {}, note};
    QCOMPARE(isNoChange(last, c), nothingNew);
}

// A number typed into a commercial pass, against the states of everyone who has it.
void ConsentRulesTest::typedNumberVerdicts_data() {
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("unknownIncluded");
    QTest::addColumn<int>("verdict");
    const int a = int(State::Approved), r = int(State::Refused), u = int(State::Unknown);
    const int free = int(NumberVerdict::Free), refused = int(NumberVerdict::Refused),
              unknown = int(NumberVerdict::Unknown);
    // A number that belongs to no customer has no consent state to check, so it is free even with
    // the setting off.
    QTest::newRow("nobody's") << QList<int>{} << false << free;
    QTest::newRow("approved") << QList<int>{a} << false << free;
    QTest::newRow("refused") << QList<int>{r} << true << refused;
    // Several customers can share one number. One refusal among them blocks it, whatever the
    // others said and whatever the setting.
    QTest::newRow("one of two refused") << QList<int>{a, r} << true << refused;
    QTest::newRow("unknown, left out") << QList<int>{u} << false << unknown;
    QTest::newRow("unknown, taken") << QList<int>{u} << true << free;
    // The unknown state comes first in the list, so this row fails if the check stops at the first
    // state that is not an approval.
    QTest::newRow("refusal before unknown") << QList<int>{u, r} << false << refused;
}

void ConsentRulesTest::typedNumberVerdicts() {
    QFETCH(QList<int>, states);
    QFETCH(bool, unknownIncluded);
    QFETCH(int, verdict);
    QList<State> s;
    for (int x : states)
        s << State(x);
    QCOMPARE(int(typedNumberVerdict(s, unknownIncluded)), verdict);
}

// Starts without a GUI application, so these tests run where there is no display; code that needs
// fonts or windows does not belong here.
QTEST_GUILESS_MAIN(ConsentRulesTest)
#include "tst_consentrules.moc"
