/*
 * Tests the phone call screen and its report on real rows of the table ISLEM. A session says which
 * kind of call it works on through OperationName and ServiceKind in the data module, and openAs
 * sets both before a Tfrmtelefon is built. The tests then open, fill and save calls through the
 * screen and read the table back with SQL. The report tests insert rows directly, set the boxes of
 * Tfrmtelefonrapor and check the rows its preview receives.
 */
#include "phone/PhoneStore.h"
#include "phone/Tfrmtelefon.h"
#include "phone/Tfrmtelefonrapor.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "ui/DateEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using testsupport::RecordingMessages;

namespace {
// The kinds are taken from the phone module and not spelled again, so the tests compare with the
// same text that the program uses.
const QString kIncoming = QString::fromUtf8(phone::kIncoming);
const QString kOutgoing = QString::fromUtf8(phone::kOutgoing);

// Must run before the screen is built and opened. The operation becomes the screen's header and
// the ISLEMAD of saved calls, the direction their ISLEMTIPI.
void openAs(DmFixture& f, const QString& operation, const QString& direction) {
    f.dm->OperationName = operation;
    f.dm->ServiceKind = direction;
}

// Types into a call's field as the user does.
void type(Tfrmtelefon& screen, const QString& column, const QString& text) {
    // The cast gives null when the column has no editor or one of another type. QVERIFY then
    // leaves this helper, and the test is marked as failed.
    auto* edit = qobject_cast<QLineEdit*>(screen.editor(column));
    QVERIFY(edit);
    // The field gets the focus first, as it would when a user types into it.
    edit->setFocus();
    retypeText(edit, text);
}

// Count and rows of the last preview; the rows are copied because the preview gets them by
// reference.
struct Recorded {
    int shown = 0;
    reports::ReportData data;
};
} // namespace

class Phone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindsAreNumberedApartFromOne();
    void openingGoesToTheLastCall();
    void customerDoubleClickFillsTheCall();
    void report_data();
    void report();
    void reportRefusesATextThatIsNoDate();
};

// Calls of two kinds are saved in turn: incoming, incoming, outgoing, incoming. One counter per
// kind gives 1, 2, 1, 3, where a shared one would give 1, 2, 3, 4.
void Phone::kindsAreNumberedApartFromOne() {
    DmFixture f;
    // Each save uses a screen of its own, so the next number has to come from the database and not
    // from what an earlier screen remembered.
    auto save = [&](const QString& operation, const QString& direction, const QString& person) {
        openAs(f, operation, direction);
        Tfrmtelefon screen(*f.dm);
        QVERIFY(screen.openCalls());
        // Opening a kind without calls already starts a new record, which is the case for the
        // first incoming and the outgoing call. The later incoming calls open on a stored one and
        // need newRecord.
        if (!screen.dataset().isEditing())
            screen.newRecord();
        QCOMPARE(screen.header()->text(), operation);
        type(screen, QStringLiteral("GORUSULENKISI"), person);
        QVERIFY(screen.save());
    };
    save(kIncoming, QStringLiteral("Giriş"), QStringLiteral("Ayşe"));
    save(kIncoming, QStringLiteral("Giriş"), QStringLiteral("Fatma"));
    save(kOutgoing, QStringLiteral("Çıkış"), QStringLiteral("Hülya"));
    save(kIncoming, QStringLiteral("Giriş"), QStringLiteral("Şule"));
    const QList<db::Row> rows = f.rows(QStringLiteral(
        "SELECT ISLEMAD, ISLEMTIPI, SIRAKOD, GORUSULENKISI, TARIH FROM ISLEM ORDER BY ISLEMAD, SIRAKOD"));
    QCOMPARE(rows.size(), 4);
    const QList<QVariantList> expected = {{kOutgoing, "Çıkış", 1, "Hülya"},
                                          {kIncoming, "Giriş", 1, "Ayşe"},
                                          {kIncoming, "Giriş", 2, "Fatma"},
                                          {kIncoming, "Giriş", 3, "Şule"}};
    // Values are compared after conversion, column by column, so the type in which the driver
    // returns a number does not matter. TARIH was never typed, so today's date has to come from
    // the new record.
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).at(0).toString(), expected.at(i).at(0).toString());
        QCOMPARE(rows.at(i).at(1).toString(), expected.at(i).at(1).toString());
        QCOMPARE(rows.at(i).at(2).toInt(), expected.at(i).at(2).toInt());
        QCOMPARE(rows.at(i).at(3).toString(), expected.at(i).at(3).toString());
        QCOMPARE(rows.at(i).at(4).toDate(), QDate::currentDate());
    }
    // Four saves must give four messages, one for each.
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Information)
                 .count(QStringLiteral("Bilgileri Kayıt Edildi")),
             4);
}

void Phone::openingGoesToTheLastCall() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO ISLEM (SIRAKOD, ISLEMAD, GORUSULENKISI) VALUES (1, ?, 'Ayşe')"),
           {kIncoming});
    f.exec(QStringLiteral("INSERT INTO ISLEM (SIRAKOD, ISLEMAD, GORUSULENKISI) VALUES (2, ?, 'Fatma')"),
           {kIncoming});
    // The other kind gets the higher number 7 on purpose: it must not appear among the incoming
    // calls or raise the number of a new call.
    f.exec(QStringLiteral("INSERT INTO ISLEM (SIRAKOD, ISLEMAD, GORUSULENKISI) VALUES (7, ?, 'Hülya')"),
           {kOutgoing});
    openAs(f, kIncoming, QStringLiteral("Giriş"));
    Tfrmtelefon incoming(*f.dm);
    QVERIFY(incoming.openCalls());
    QCOMPARE(incoming.dataset().rowCount(), 2); // the other kind is not listed
    // The dataset stands on number 2, the highest of its kind, and is only browsing, so opening
    // the screen changes nothing.
    QCOMPARE(incoming.dataset().value(QStringLiteral("GORUSULENKISI")).toString(), QStringLiteral("Fatma"));
    QVERIFY(!incoming.dataset().isEditing());

    // A kind without calls starts a new one at once, numbered after its own highest only.
    openAs(f, QStringLiteral("Personel İzin"), QStringLiteral("Giriş"));
    Tfrmtelefon empty(*f.dm);
    QVERIFY(empty.openCalls());
    QCOMPARE(empty.dataset().state(), ui::Dataset::State::Insert);
    // The table already holds 1, 2 and 7 under other kinds; the new kind still starts at 1.
    QCOMPARE(empty.dataset().value(QStringLiteral("SIRAKOD")).toInt(), 1);
    QCOMPARE(empty.dataset().value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());

    // Shown, a new call waits for the name of the caller.
    Tfrmtelefon shown(*f.dm);
    // openCalls is not called for this screen. Showing it has to load the calls and start the new
    // one by itself.
    shown.show();
    // Qt reports a focus widget once a window of the program is active, so the focus check has to
    // wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&shown));
    QCOMPARE(shown.dataset().state(), ui::Dataset::State::Insert);
    QCOMPARE(QApplication::focusWidget(), shown.editor(QStringLiteral("ADI")));
}

void Phone::customerDoubleClickFillsTheCall() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, GRUBU, OZEL_KODU1) VALUES "
                          "(41, '41', 'Gülşen', 'Ağaoğlu', 'Altın', 'Zayıflama')"));
    f.exec(
        QStringLiteral("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (42, '42', 'İlker', 'Güneş')"));
    openAs(f, kOutgoing, QStringLiteral("Çıkış"));
    Tfrmtelefon screen(*f.dm);
    QVERIFY(screen.openCalls());
    QCOMPARE(screen.customerRows().rowCount(), 2);
    QCOMPARE(screen.customerRows().value(QStringLiteral("CARIKODU")).toString(), QStringLiteral("41"));
    // The argument is a row of the customer grid, not a customer number: row 0 is customer 41. The
    // open on an empty kind has started the new call that receives the values.
    screen.takeCustomer(0);
    QVERIFY(screen.save());
    // The customer lookup finds a customer; the grid goes to it and the new call takes it.
    screen.newRecord();
    // The chooser stands in for the lookup window and returns the number of the chosen customer,
    // or 0 for none.
    screen.setCustomerChooser([] { return 42; });
    QVERIFY(screen.findCustomer());
    QCOMPARE(screen.customerRows().value(QStringLiteral("CARIKODU")).toString(), QStringLiteral("42"));
    QVERIFY(screen.save());
    screen.newRecord();
    screen.setCustomerChooser([] { return 0; }); // closed without a choice
    QVERIFY(!screen.findCustomer());
    // After a closed lookup the new call stays empty. It is not saved, which is why the table ends
    // with two rows.
    QVERIFY(screen.dataset().value(QStringLiteral("ADI")).isNull());
    const QList<db::Row> rows =
        f.rows(QStringLiteral("SELECT UYEKOD, UNVANI, ADI, SOYADI FROM ISLEM ORDER BY SIRAKOD"));
    QCOMPARE(rows.size(), 2);
    // The call's columns do not match the customer's by name. UYEKOD takes CARIKODU, UNVANI takes
    // GRUBU, ADI takes first name and surname joined by a blank, and SOYADI takes OZEL_KODU1.
    QCOMPARE(rows.first(), (db::Row{QStringLiteral("41"), QStringLiteral("Altın"),
                                    QStringLiteral("Gülşen Ağaoğlu"), QStringLiteral("Zayıflama")}));
    QCOMPARE(rows.at(1).at(0).toString(), QStringLiteral("42"));
    QCOMPARE(rows.at(1).at(2).toString(), QStringLiteral("İlker Güneş"));
}

void Phone::report_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("people"); // GORUSULENKISI of the rows listed, in order
    QTest::newRow("no criteria: every row, staff records too")
        << ""
        << ""
        << "" << 0 << QStringList{"Ayşe", "Fatma", "İzinli", "Hülya"};
    QTest::newRow("incoming") << ""
                              << "" << kIncoming << 0 << QStringList{"Ayşe", "Fatma"};
    // The calls lie on 1, 2, 3 and 4 March. The period from the 2nd to the 3rd keeps the two calls
    // on its end days and drops the other two.
    QTest::newRow("period, both ends included") << "02.03.2026"
                                                << "03.03.2026"
                                                << "" << 0 << QStringList{"Fatma", "İzinli"};
    // A period needs both ends. The kind still counts, so the outgoing call is what remains.
    QTest::newRow("one end only adds no condition") << "03.03.2026"
                                                    << "" << kOutgoing << 0 << QStringList{"Hülya"};
    // The sorting goes by ADI and not by the person listed: the staff record with an empty ADI
    // comes first, then the calls of 4, 2 and 1 March.
    QTest::newRow("by name") << ""
                             << ""
                             << "" << 1 << QStringList{"İzinli", "Hülya", "Fatma", "Ayşe"};
}

void Phone::report() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, kind);
    QFETCH(int, order);
    QFETCH(QStringList, people);
    DmFixture f;
    const QList<QVariantList> calls = {{1, kIncoming, "2026-03-01", "Zeynep", "Ayşe"},
                                       {2, kIncoming, "2026-03-02", "Mehmet", "Fatma"},
                                       {1, "Personel İzin", "2026-03-03", "", "İzinli"},
                                       {1, kOutgoing, "2026-03-04", "Ahmet", "Hülya"}};
    // The date is bound as a QDate and not as its text, so no date format of the database is
    // involved.
    for (const QVariantList& c : calls)
        f.exec(QStringLiteral(
                   "INSERT INTO ISLEM (SIRAKOD, ISLEMAD, TARIH, ADI, GORUSULENKISI) VALUES (?, ?, ?, ?, ?)"),
               {c.at(0), c.at(1), QDate::fromString(c.at(2).toString(), Qt::ISODate), c.at(3), c.at(4)});
    f.dm->OperationName = kIncoming;
    Tfrmtelefonrapor screen(*f.dm);
    // The screen starts with the session's kind selected, so the test has to set the box again
    // below, even for the rows without a kind.
    QCOMPARE(screen.kindCombo()->currentText(), kIncoming); // the session's kind at opening
    QVERIFY(screen.fromEdit()->text().isEmpty());
    Recorded recorded;
    screen.setPreviewer([&](const reports::ReportTemplate&, const reports::ReportData& data,
                            const reports::ReportContext&, QWidget*) {
        ++recorded.shown;
        recorded.data = data;
        return true;
    });
    // The text goes straight into the inner line edit, which allows an empty text as well as a
    // date.
    screen.fromEdit()->editor()->setText(from);
    screen.toEdit()->editor()->setText(to);
    screen.kindCombo()->setCurrentText(kind);
    screen.orderCombo()->setCurrentIndex(order);
    screen.RaporAl();
    QCOMPARE(recorded.shown, 1);
    const int person = recorded.data.indexOf(QStringLiteral("GORUSULENKISI"));
    QStringList listed;
    for (const QVariantList& row : recorded.data.rows)
        listed << row.at(person).toString();
    QCOMPARE(listed, people);
}

void Phone::reportRefusesATextThatIsNoDate() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO ISLEM (SIRAKOD, ISLEMAD) VALUES (1, ?)"), {kIncoming});
    Tfrmtelefonrapor screen(*f.dm);
    int shown = 0;
    // Counts the call and returns true in one expression, since the count is above 0 after the
    // increment.
    screen.setPreviewer([&](const auto&, const auto&, const auto&, QWidget*) { return ++shown > 0; });
    // February has no 31st day. The other end is a valid date and the table holds a call, so the
    // refusal can come from this text alone.
    screen.fromEdit()->editor()->setText(QStringLiteral("31.02.2026"));
    screen.toEdit()->editor()->setText(QStringLiteral("01.03.2026"));
    screen.RaporAl();
    QCOMPARE(shown, 0);
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Warning).size(), 1);
    QCOMPARE(screen.fromEdit()->text(), QStringLiteral("31.02.2026")); // kept as typed
}

// The moc code of the test class follows the class, because the class is defined in this source
// file.
QTEST_MAIN(Phone)
#include "tst_phone.moc"
