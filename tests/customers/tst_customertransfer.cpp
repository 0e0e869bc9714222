/*
 * Runs the bulk transfer of pasted customer lines from the boxes of Tfrmaktar to the rows in KART
 * and KURAGRUPTANIM. Most tests fill the boxes, call startTransfer and then compare messages and
 * table contents. Either every line is stored or none is, so the failure tests check that both
 * tables are unchanged. The cancel test calls checkTransfer and storeTransfer directly, because it
 * has to stop the work at an exact record.
 */
#include "CustomerFixture.h"
#include "customers/Tfrmaktar.h"
#include "customers/TransferStore.h"

#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QtTest>

using customers::TransferBox;

namespace {
const QString kDone = QStringLiteral("Veri Aktarım Tamamlandı");

// Fills the screen's boxes; the lines of each box joined by newlines.
void fill(Tfrmaktar& screen, const QHash<TransferBox, QStringList>& boxes) {
    // Only boxes present in the hash are set. A list of two empty strings becomes a single
    // newline, which still counts as two lines.
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        screen.box(it.key())->setPlainText(it.value().join(QLatin1Char('\n')));
}

// Entry n of every box belongs to customer n, so each list needs three entries. The first customer
// is complete, the second is in small letters with gaps, and the third has only a surname and a
// birth date.
QHash<TransferBox, QStringList> threeCustomers() {
    return {{TransferBox::FullName, {"AYŞE KAYA", "mehmet öztürk", "ÇELİK"}},
            {TransferBox::Group, {"altın", "altın", ""}},
            {TransferBox::Mobile, {"05321234567", "5339876543", ""}},
            {TransferBox::BirthDate, {"05.03.1980", "", "1.12.1975"}},
            {TransferBox::Email, {"ayse@ornek.com", "", ""}},
            {TransferBox::District, {"Çankaya", "Karşıyaka", ""}},
            {TransferBox::Province, {"Ankara", "İzmir", ""}},
            {TransferBox::Address, {"gül sokak 5", "", ""}}};
}

// The expected rows in storesEveryLineAsItsCustomer are compared by position, so a change of order
// here must be made there too.
const QString kCustomerColumns = QStringLiteral("SIRA, CARIKODU, ADI, SOYADI, EVCEP, DOGUMTARIHI, E_MAIL, "
                                                "ILCESI, ILI, ADRESI, EVILCE, EVIL, EVADRESI, ISLEM, "
                                                "YAPIALANI, KOOPID, DEVIRTARIHI, OZEL_KODU3");
} // namespace

class CustomerTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accessCode_data();
    void accessCode();
    void storesEveryLineAsItsCustomer();
    void continuesNumbersAfterExistingCustomers();
    void pastedMarkAndTabsStayOutOfTheNames();
    void badLineStoresNothingAndNamesIt_data();
    void badLineStoresNothingAndNamesIt();
    void existingMembershipTypeIsNotRepeated();
    void cancelStoresNothing();
    void largeImportShowsProgress();
};

void CustomerTransfer::accessCode_data() {
    QTest::addColumn<QString>("configured"); // empty: the default
    QTest::addColumn<QVariant>("typed");     // invalid: the dialog was cancelled
    QTest::addColumn<bool>("granted");
    QTest::newRow("default code") << "" << QVariant("46257302") << true;
    QTest::newRow("wrong code") << "" << QVariant("46257303") << false;
    QTest::newRow("cancelled") << "" << QVariant() << false;
    QTest::newRow("code from the settings") << "1234" << QVariant("1234") << true;
    QTest::newRow("default no longer valid") << "1234" << QVariant("46257302") << false;
}

void CustomerTransfer::accessCode() {
    QFETCH(QString, configured);
    QFETCH(QVariant, typed);
    QFETCH(bool, granted);
    CustomerFixture f;
    // The setting is written only when a code is given, so the other rows exercise the built-in
    // default.
    if (!configured.isEmpty())
        f.settings->setValue(QStringLiteral("aktarim/erisim_kodu"), configured);
    QCOMPARE(f.settings->transferAccessCode(),
             configured.isEmpty() ? QStringLiteral("46257302") : configured);
    // A cancelled dialog is passed as nullopt, which keeps it distinct from an empty answer.
    const std::optional<QString> answer =
        typed.isValid() ? std::optional<QString>(typed.toString()) : std::nullopt;
    QCOMPARE(Tfrmaktar::checkAccessCode(*f.dm, answer), granted);
    // Only a granted code produces a message; a wrong code and a cancelled dialog are both silent.
    QCOMPARE(f.messages.texts(),
             granted ? QStringList{"Data Alma Modülüne Girişiniz Onaylandı.Tebrikler ..!"} : QStringList());
}

void CustomerTransfer::storesEveryLineAsItsCustomer() {
    CustomerFixture f;
    Tfrmaktar screen(*f.dm);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Data Alma Modülü"));
    fill(screen, threeCustomers());
    QVERIFY(screen.startTransfer());
    QCOMPARE(f.messages.texts(), QStringList{kDone});
    const QDate today = QDate::currentDate();
    const QList<db::Row> rows =
        f.rows(QStringLiteral("SELECT %1 FROM KART ORDER BY SIRA").arg(kCustomerColumns));
    // Names and the address are stored in capitals, while district and province keep their
    // spelling. District, province and address each go into two columns. Empty lines must arrive
    // as NULL, as in the third row, whose single word became the surname.
    const QList<db::Row> expected = {
        {1.0, 1, "AYŞE ", "KAYA", "5321234567", QDate(1980, 3, 5), "ayse@ornek.com", "Çankaya", "Ankara",
         "GÜL SOKAK 5", "Çankaya", "Ankara", "GÜL SOKAK 5", "NORMAL", "100", "7", today, QVariant()},
        {2.0, 2, "MEHMET ", "ÖZTÜRK", "5339876543", QVariant(), QVariant(), "Karşıyaka", "İzmir", QVariant(),
         "Karşıyaka", "İzmir", QVariant(), "NORMAL", "100", "7", today, QVariant()},
        {3.0, 3, QVariant(), "ÇELİK", QVariant(), QDate(1975, 12, 1), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant(), QVariant(), "NORMAL", "100", "7", today, QVariant()},
    };
    QCOMPARE(rows.size(), expected.size());
    // Nulls are matched through isNull, because a null read from the database may carry a type and
    // then differ from a plain QVariant().
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < expected.at(i).size(); ++c)
            QVERIFY2(
                rows.at(i).at(c) == expected.at(i).at(c) ||
                    (rows.at(i).at(c).isNull() && expected.at(i).at(c).isNull()),
                qPrintable(
                    QStringLiteral("row %1 column %2: %3").arg(i).arg(c).arg(rows.at(i).at(c).toString())));
    // One new type named twice is created once.
    QCOMPARE(f.rows(QStringLiteral("SELECT SIRA, KURAAD FROM KURAGRUPTANIM")),
             (QList<db::Row>{{1, "ALTIN"}}));
}

// Numbering goes on from the highest existing number: after 1 and 8 come 9, 10 and 11, and the gap
// from 2 to 7 is not filled. The last check makes sure the two earlier customers kept their names.
void CustomerTransfer::continuesNumbersAfterExistingCustomers() {
    CustomerFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    f.addCustomer(8, QStringLiteral("VELİ"), QStringLiteral("DEMİR"));
    Tfrmaktar screen(*f.dm);
    fill(screen, threeCustomers());
    QVERIFY(screen.startTransfer());
    QCOMPARE(f.rows(QStringLiteral("SELECT SIRA, CARIKODU FROM KART ORDER BY SIRA")),
             (QList<db::Row>{{1.0, 1}, {8.0, 8}, {9.0, 9}, {10.0, 10}, {11.0, 11}}));
    QCOMPARE(f.count(QStringLiteral("KART"), QStringLiteral("SIRA IN (1, 8) AND ADI IN ('ALİ', 'VELİ')")), 2);
}

void CustomerTransfer::pastedMarkAndTabsStayOutOfTheNames() {
    CustomerFixture f;
    Tfrmaktar screen(*f.dm);
    QHash<TransferBox, QStringList> boxes;
    // Every box needs as many lines as there are names, so all of them start with two empty lines
    // before two boxes are replaced.
    for (TransferBox b : customers::transferBoxes())
        boxes.insert(b, {QString(), QString()});
    // As pasted from a spreadsheet saved as UTF-8 with a byte-order mark: a tab between the columns.
    boxes[TransferBox::FullName] = {QStringLiteral("\uFEFFAYŞE\tKAYA"), QStringLiteral("ALİ \t VELİ\tCAN")};
    boxes[TransferBox::Email] = {QStringLiteral("\uFEFFayse@ornek.com"), QString()};
    fill(screen, boxes);
    QVERIFY(screen.startTransfer());
    QCOMPARE(f.messages.texts(), QStringList{kDone});
    // COALESCE turns the missing e-mail into '-', so the rows can be compared without handling
    // nulls.
    QCOMPARE(f.rows(QStringLiteral("SELECT ADI, SOYADI, COALESCE(E_MAIL, '-') FROM KART ORDER BY SIRA")),
             (QList<db::Row>{{"AYŞE ", "KAYA", "ayse@ornek.com"}, {"ALİ ", "VELİ CAN", "-"}}));
}

void CustomerTransfer::badLineStoresNothingAndNamesIt_data() {
    QTest::addColumn<TransferBox>("box");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("named"); // what the message names besides the line
    QTest::newRow("date that is no date")
        << TransferBox::BirthDate << QStringList{"01.01.1990", "", "31.02.1990"} << "\"Doğum Tarihi\"";
    QTest::newRow("date in another form")
        << TransferBox::BirthDate << QStringList{"", "", "1990-02-01"} << "\"Doğum Tarihi\"";
    QTest::newRow("missing line") << TransferBox::Email << QStringList{"a@b", ""} << "\"E-Mail\"";
    QTest::newRow("invisible character")
        << TransferBox::Email << QStringList{"", "", QStringLiteral("ayse\u200B@ornek.com")}
        << "görünmeyen U+200B karakteri";
    QTest::newRow("too long") << TransferBox::District << QStringList{"", "", QString(21, QLatin1Char('x'))}
                              << "\"İlçe\"";
}

void CustomerTransfer::badLineStoresNothingAndNamesIt() {
    QFETCH(TransferBox, box);
    QFETCH(QStringList, lines);
    QFETCH(QString, named);
    CustomerFixture f;
    Tfrmaktar screen(*f.dm);
    QHash<TransferBox, QStringList> boxes = threeCustomers();
    boxes[box] = lines;
    fill(screen, boxes);
    QVERIFY(!screen.startTransfer());
    // Exactly one warning is expected, even though the transfer could go on to look at other
    // boxes.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Warning).size(), 1);
    const QString message = f.messages.last();
    QVERIFY2(message.startsWith(QStringLiteral("3. satır")) && message.contains(named), qPrintable(message));
    QCOMPARE(f.count(QStringLiteral("KART")), 0);
    // The group box names a type that does not exist yet, so this also shows that no membership
    // type is left behind by a refused transfer.
    QCOMPARE(f.count(QStringLiteral("KURAGRUPTANIM")), 0);
}

void CustomerTransfer::existingMembershipTypeIsNotRepeated() {
    CustomerFixture f;
    f.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (4, 'ALTIN')"));
    QHash<TransferBox, QStringList> boxes = threeCustomers();
    // The comparison is made after upper-casing. "altın" meets the existing ALTIN, while "gümüş"
    // and "GÜMÜŞ" become one new type, numbered 5 because the highest number so far is 4.
    boxes[TransferBox::Group] = QStringList{"altın", "gümüş", "GÜMÜŞ"};
    Tfrmaktar screen(*f.dm);
    fill(screen, boxes);
    QVERIFY(screen.startTransfer());
    QCOMPARE(f.rows(QStringLiteral("SELECT SIRA, KURAAD FROM KURAGRUPTANIM ORDER BY SIRA")),
             (QList<db::Row>{{4, "ALTIN"}, {5, "GÜMÜŞ"}}));
}

void CustomerTransfer::cancelStoresNothing() {
    CustomerFixture f;
    f.addCustomer(1, QStringLiteral("ALİ"), QStringLiteral("KAYA"));
    // Each box holds two newlines, which makes three lines for three names. YENİ on the first line
    // is a new membership type, so the cancelled transfer would have a row to add in both tables.
    const customers::TransferCheck check = customers::checkTransfer(
        {"A B\nC D\nE F", "YENİ\n\n", "\n\n", "\n\n", "\n\n", "\n\n", "\n\n", "\n\n"});
    QVERIFY(check.ok());
    customers::TransferResult result;
    int calls = 0;
    const db::Outcome o = customers::storeTransfer(
        f.dm->database(), check.records, QStringLiteral("7"), QDate::currentDate(),
        [&](int done) {
            ++calls;
            return done < 2;
        },
        &result);
    QVERIFY(!o);
    QVERIFY(result.cancelled);
    QCOMPARE(calls, 2);
    // Only the customer added beforehand remains, so the records counted as done before the cancel
    // are not kept either.
    QCOMPARE(f.count(QStringLiteral("KART")), 1);
    QCOMPARE(f.count(QStringLiteral("KURAGRUPTANIM")), 0);
}

void CustomerTransfer::largeImportShowsProgress() {
    CustomerFixture f;
    QHash<TransferBox, QStringList> boxes;
    QStringList names, blanks;
    for (int i = 0; i < 120; ++i) {
        names << QStringLiteral("MÜŞTERİ %1").arg(i + 1);
        blanks << QString();
    }
    boxes[TransferBox::FullName] = names;
    for (TransferBox b : customers::transferBoxes())
        if (b != TransferBox::FullName)
            boxes[b] = blanks;
    Tfrmaktar screen(*f.dm);
    fill(screen, boxes);
    int largestShown = 0;
    // The timer fires only when events are processed, so it can see the progress dialog only if
    // startTransfer lets events through while it works.
    auto* watch = new QTimer(&screen);
    connect(watch, &QTimer::timeout, &screen, [&] {
        // The largest maximum of a visible dialog is remembered, because the dialog may be gone by
        // the time startTransfer returns. A hidden dialog does not count.
        if (auto* p = screen.findChild<QProgressDialog*>(); p && p->isVisible())
            largestShown = std::max(largestShown, p->maximum());
    });
    watch->start(0);
    QVERIFY(screen.startTransfer());
    QCOMPARE(largestShown, 120);
    QCOMPARE(f.count(QStringLiteral("KART")), 120);
    // The table started empty, so the highest number has to agree with the row count of 120.
    QCOMPARE(f.scalar(QStringLiteral("SELECT MAX(SIRA) FROM KART")).toInt(), 120);
}

QTEST_MAIN(CustomerTransfer)
#include "tst_customertransfer.moc"
