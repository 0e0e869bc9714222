/*
 * Tests the customer reports in three layers: the query built from a CustomerFilter, the PDF made
 * from each report template, and the screen Tfrmraporfihrist that joins the two. seedCustomers
 * stores the same five customers for all of them, and the expected numbers in the data slots rest
 * on those rows. The query and PDF tests share one database, opened in initTestCase, which they
 * read but do not change. The screen tests build a Session each, with a database of its own, an
 * institution row and recorded messages. There the path runs from typed boxes through the report
 * button to a preview hook that keeps what it was given.
 */
#include "db/UnitOfWork.h"
#include "reports/CustomerReportStore.h"
#include "reports/CustomerReports.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "reports/Tfrmraporfihrist.h"
#include "tests/reports/PdfText.h"
#include "tests/support/DmFixture.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace reports;

namespace {

// Returns a plain picture of one colour as the bytes of a BMP file, in the form in which photo and
// logo are stored.
QByteArray bitmap(QColor color) {
    QImage image(60, 80, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file extension from which Qt could derive
    // it.
    image.save(&buffer, "BMP");
    return bytes;
}

// Five customers, inserted in an order other than their customer numbers.
void seedCustomers(QSqlDatabase database) {
    // Values are bound by position, so the 33 columns, the 33 placeholders and each row below must
    // keep the same order. Several names differ from what the reports print: ISUNVAN holds the
    // gender, UNVANI the contact person, KABULTARIHI the wedding date, DEVIRTARIHI and IPTALTARIHI
    // the start and end of the membership, BELGE4 the occupation, BELGE5 the points and OZEL_KODU3
    // the membership type.
    const QString insert = QStringLiteral(
        "INSERT INTO KART (SIRA, CARIKODU, PARSEL, ADI, SOYADI, TCKIMLIKNO, ANAADI, BABAADI, OZEL_KODU3, "
        "EVIL, "
        "EVILCE, ISUNVAN, EVTEL, EVCEP, ISTEL, EVADRESI, DOGUMTARIHI, KABULTARIHI, DEVIRTARIHI, IPTALTARIHI, "
        "MEDENIHALI, UNVANI, BOY, KILO, E_MAIL, BELGE4, BELGE5, BELGE7, BELGE1, NERDENDUY, MUSREF, DIGER, "
        "RESIM) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)");
    // An invalid QVariant is bound as NULL, which gives the reports empty fields to cope with.
    const QVariant none;
    // The rows carry the edge cases of the tests. SIRA and CARIKODU run differently, one name
    // contains a quote, one surname contains % and _, three names share the beginning AY, one
    // birth date is a 29 February, and the last customer has few fields filled. Customer 104 is
    // the one with a photo. Changing a value here changes expected results further down.
    const QList<db::Params> rows = {
        {1,
         104,
         "K-104",
         "AYŞE",
         "YILMAZ",
         "12345678901",
         "FATMA",
         "MEHMET",
         "ALTIN",
         "Mersin",
         "Yenişehir",
         "Kadın",
         "3241112233",
         "5321112233",
         "3242223344",
         "Çiçek Sok. No:5",
         QDate(1985, 4, 12),
         QDate(2010, 6, 20),
         QDate(2023, 1, 15),
         QDate(2024, 1, 15),
         "Evli",
         "Gülşen Hanım",
         "165",
         "58",
         "ayse@ornek.com.tr",
         "Öğretmen",
         "120",
         "Yok",
         "Lazer",
         "Gazete",
         "ŞULE ÖZ",
         "Evli",
         bitmap(Qt::red)},
        {2,
         101,
         "K-101",
         "AYŞEGÜL",
         "ÖZTÜRK",
         "22233344455",
         "HATİCE",
         "ALİ",
         "GÜMÜŞ",
         "İstanbul",
         "Şişli",
         "Kadın",
         "2124445566",
         "5334445566",
         none,
         "Işık Cad. 12",
         QDate(1990, 11, 3),
         none,
         QDate(2022, 5, 1),
         none,
         "Bekar",
         "Gülşen Hanım",
         "170",
         "62",
         "aysegul@ornek.com",
         "Mühendis",
         none,
         none,
         none,
         none,
         none,
         none,
         none},
        {3,
         105,
         "K-105",
         "İSMAİL",
         "IŞIK",
         "33344455566",
         none,
         none,
         "ALTIN",
         "İzmir",
         "Karşıyaka",
         "Erkek",
         none,
         "5357778899",
         none,
         "Ilıca Yolu 3",
         QDate(1978, 1, 30),
         QDate(2005, 9, 9),
         QDate(2021, 3, 3),
         none,
         "Evli",
         "Çağla Hanım",
         "182",
         "90",
         "ismail@ornek.com",
         "Doktor",
         none,
         none,
         none,
         none,
         none,
         none,
         none},
        {4,
         102,
         "K-102",
         "O'NEIL",
         "ĞÜNEŞ",
         "44455566677",
         none,
         none,
         "BRONZ",
         "Mersin",
         "Tarsus",
         "Erkek",
         none,
         "5368889900",
         none,
         "Liman Mah.",
         QDate(2000, 2, 29),
         none,
         QDate(2024, 2, 2),
         none,
         "Bekar",
         none,
         "175",
         "70",
         none,
         "Aşçı",
         none,
         none,
         none,
         none,
         none,
         none,
         none},
        {5,       103,  "K-103",      "AY", "100%_SAF", "55566677788", none, none, none, none, none,
         "Kadın", none, "5379990011", none, none,       none,          none, none, none, none, none,
         none,    none, none,         none, none,       none,          none, none, none, none, none},
    };
    const db::Outcome o = db::runUnit(database, [&](db::Work& w) {
        for (const db::Params& row : rows)
            w.exec(insert, row);
        // The numbering puts GÜMÜŞ before ALTIN, while the screen is expected to list ALTIN first,
        // so sorting by SIRA would show up. BRONZ, used by customer 102, is left out of this
        // table.
        w.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (1, 'GÜMÜŞ')"));
        w.exec(QStringLiteral("INSERT INTO KURAGRUPTANIM (SIRA, KURAAD) VALUES (2, 'ALTIN')"));
    });
    // Nothing below can give a meaningful result without these rows, so the program ends here with
    // the server's message.
    if (!o)
        qFatal("seeding failed: %s", qPrintable(o.serverError));
}

// Returns the customer numbers in row order. value() yields an invalid variant for an index out of
// range, so data without the column CARIKODU gives zeros and a failed comparison, not a crash.
QList<int> numbersOf(const ReportData& data) {
    QList<int> out;
    const int i = data.indexOf(QStringLiteral("CARIKODU"));
    for (const QVariantList& row : data.rows)
        out << row.value(i).toInt();
    return out;
}

// Turns the short field names of the test rows into members of CustomerFilter, so that one test
// slot can serve all conditions.
void setField(CustomerFilter& f, const QString& field, const QString& text) {
    QString CustomerFilter::*member = nullptr;
    // Both ends of the range travel in one text, divided by a bar: "102|104" sets 102 and 104,
    // "|101" leaves the first end empty.
    if (field == QLatin1String("number")) {
        f.numberFrom = text.section(QLatin1Char('|'), 0, 0);
        f.numberTo = text.section(QLatin1Char('|'), 1, 1);
        return;
    }
    // The members are stored as pointers to members and applied to the filter at the end. A new
    // text condition needs one more pair here.
    const std::pair<const char*, QString CustomerFilter::*> members[] = {
        {"name", &CustomerFilter::name},
        {"surname", &CustomerFilter::surname},
        {"identity", &CustomerFilter::identityNumber},
        {"mother", &CustomerFilter::motherName},
        {"father", &CustomerFilter::fatherName},
        {"membership", &CustomerFilter::membershipType},
        {"province", &CustomerFilter::province},
        {"district", &CustomerFilter::district},
        {"gender", &CustomerFilter::gender},
    };
    for (const auto& [name, m] : members)
        if (field == QLatin1String(name))
            member = m;
    // An unknown name leaves the pointer null. The check returns before the pointer is used and
    // names the field in its message.
    QVERIFY2(member, qPrintable(field));
    f.*member = text;
}

// The data module on a fresh, seeded database, with an institution row carrying a logo.
struct Session : DmFixture {
    // DmFixture is constructed first, so the data module and its database exist when the rows go
    // in.
    Session() {
        seedCustomers(dm->database());
        const db::Outcome logo = db::runUnit(dm->database(), [](db::Work& w) {
            w.exec(QStringLiteral("INSERT INTO KOOPERATIF (BLGLKODU, UNVANI, LOGO) VALUES (1, ?, ?)"),
                   {QStringLiteral("Lale Güzellik Merkezi"), bitmap(Qt::magenta)});
        });
        if (!logo)
            qFatal("%s", qPrintable(logo.serverError));
        // The code must equal the BLGLKODU inserted above and be set before the refresh, which
        // loads title and logo for the report header.
        dm->InstitutionCode = QStringLiteral("1");
        dm->refreshInstitution();
    }
    // The messages shown, each as "kind: text".
    QStringList shown() const {
        // Previews have no entry in this map; value() then returns an empty text, so such a
        // message would appear without a prefix.
        static const QMap<testsupport::RecordingMessages::Kind, QString> kinds = {
            {testsupport::RecordingMessages::Kind::Information, QStringLiteral("information: ")},
            {testsupport::RecordingMessages::Kind::Warning, QStringLiteral("warning: ")},
            {testsupport::RecordingMessages::Kind::Error, QStringLiteral("error: ")},
            {testsupport::RecordingMessages::Kind::Question, QStringLiteral("question: ")}};
        QStringList out;
        for (const auto& e : messages.entries())
            out << kinds.value(e.kind) + e.text;
        return out;
    }
};

// Keeps all that a preview was given. The parts are copied, because the tests look at them after
// the preview call has returned.
struct Shown {
    int calls = 0;
    ReportTemplate tpl;
    ReportData data;
    ReportContext context;
};

} // namespace

// Slots that use m_db may run in any order, as they leave its rows alone. A test that changes
// tables has to use a Session, as screenShowsDatabaseError does when it drops one.
class TestCustomerReports : public QObject {
    Q_OBJECT

private:
    QSqlDatabase m_db;
    // Holds the PDFs of the tests and is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;

    // Runs the query with the given filter and returns the rows. Without a column list it fetches
    // the customer number and the membership type, enough for numbersOf.
    ReportData read(const CustomerFilter& f,
                    const QStringList& columns = {QStringLiteral("CARIKODU"), QStringLiteral("OZEL_KODU3")}) {
        ReportData data;
        const db::Outcome o = CustomerReportStore(m_db).readCustomers(columns, f, data);
        // QVERIFY returns without a value and cannot be used in a function that returns data.
        // qFail marks the test as failed and lets it go on, so the caller gets whatever data
        // holds.
        if (!o)
            QTest::qFail(
                qPrintable(QStringLiteral("query failed: ") + o.error + QLatin1Char(' ') + o.serverError),
                __FILE__, __LINE__);
        return data;
    }

private slots:
    // Qt Test calls this slot once before the first test.
    void initTestCase() {
        m_db = testsupport::openFreshDatabase(QStringLiteral("reports"));
        seedCustomers(m_db);
    }

    // One condition per filled field, LIKE with the typed text as the pattern (no wildcard added).
    void conditions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected"); // customer numbers, in customer-number order

        // The expected lists are in ascending customer number, while the rows were stored as 104,
        // 101, 105, 102, 103. They therefore check the default order of the filter too.
        const QList<int> all = {101, 102, 103, 104, 105};
        QTest::newRow("no condition") << QStringLiteral("name") << QString() << all;
        // Blanks are removed before the text is judged, so a box with three blanks acts like an
        // empty one.
        QTest::newRow("blank text is no condition") << QStringLiteral("name") << QStringLiteral("   ") << all;
        // Both ends belong to the range, so 102 and 104 are among the results.
        QTest::newRow("number range")
            << QStringLiteral("number") << QStringLiteral("102|104") << QList<int>{102, 103, 104};
        // One end without the other adds no condition, so all five customers come back here and in
        // the next row.
        QTest::newRow("number from only") << QStringLiteral("number") << QStringLiteral("104|") << all;
        QTest::newRow("number to only") << QStringLiteral("number") << QStringLiteral("|101") << all;
        // Two longer names also begin with AY; they stay out because no wildcard is added to the
        // typed text.
        QTest::newRow("exact name") << QStringLiteral("name") << QStringLiteral("AY") << QList<int>{103};
        QTest::newRow("exact name, not its prefix")
            << QStringLiteral("name") << QStringLiteral("AYŞE") << QList<int>{104};
        QTest::newRow("percent: starts with")
            << QStringLiteral("name") << QStringLiteral("AY%") << QList<int>{101, 103, 104};
        // The underscore stands for exactly one character, here the Ş of AYŞE. AYŞEGÜL also fits
        // the first four places but has more letters after them.
        QTest::newRow("underscore: one letter")
            << QStringLiteral("name") << QStringLiteral("AY_E") << QList<int>{104};
        QTest::newRow("percent alone") << QStringLiteral("name") << QStringLiteral("%") << all;
        QTest::newRow("quote in the text")
            << QStringLiteral("name") << QStringLiteral("O'NEIL") << QList<int>{102};
        // The whole text is a bound value that is compared with the names. No name equals it, so
        // the result is empty and the query still runs.
        QTest::newRow("injection attempt")
            << QStringLiteral("name") << QStringLiteral("' OR 1=1 --") << QList<int>{};
        QTest::newRow("case is kept") << QStringLiteral("name") << QStringLiteral("ayşe") << QList<int>{};
        QTest::newRow("surname") << QStringLiteral("surname") << QStringLiteral("IŞIK") << QList<int>{105};
        // The surname is its own pattern: 100 matches literally, the percent sign takes the %, the
        // underscore takes the _, and SAF closes it.
        QTest::newRow("surname with % and _")
            << QStringLiteral("surname") << QStringLiteral("100%_SAF") << QList<int>{103};
        QTest::newRow("identity number")
            << QStringLiteral("identity") << QStringLiteral("12345678901") << QList<int>{104};
        QTest::newRow("identity prefix")
            << QStringLiteral("identity") << QStringLiteral("2223%") << QList<int>{101};
        QTest::newRow("mother") << QStringLiteral("mother") << QStringLiteral("HATİCE") << QList<int>{101};
        QTest::newRow("father") << QStringLiteral("father") << QStringLiteral("MEHMET") << QList<int>{104};
        QTest::newRow("membership") << QStringLiteral("membership") << QStringLiteral("ALTIN")
                                    << QList<int>{104, 105};
        QTest::newRow("province Mersin")
            << QStringLiteral("province") << QStringLiteral("Mersin") << QList<int>{102, 104};
        QTest::newRow("district") << QStringLiteral("district") << QStringLiteral("Şişli") << QList<int>{101};
        QTest::newRow("gender Kadın")
            << QStringLiteral("gender") << QStringLiteral("Kadın") << QList<int>{101, 103, 104};
        QTest::newRow("gender Erkek")
            << QStringLiteral("gender") << QStringLiteral("Erkek") << QList<int>{102, 105};
        // Blanks at both ends are dropped, so the pattern is AYŞE and finds 104. The next row
        // expects the same for a tab.
        QTest::newRow("blanks around the text")
            << QStringLiteral("name") << QStringLiteral(" AYŞE ") << QList<int>{104};
        QTest::newRow("tab after the pattern")
            << QStringLiteral("surname") << QStringLiteral("IŞIK\t") << QList<int>{105};
        // The query must succeed and find nothing. read() would fail the test if the database
        // refused the character; the rows with Arabic letters and with a text too long for its
        // column ask for the same.
        QTest::newRow("character the database cannot store")
            << QStringLiteral("name") << QStringLiteral("AYŞE😀") << QList<int>{};
        QTest::newRow("Arabic letters")
            << QStringLiteral("district") << QStringLiteral("شيشلي") << QList<int>{};
        QTest::newRow("text longer than the column")
            << QStringLiteral("identity") << QStringLiteral("123456789012345%") << QList<int>{};
    }
    void conditions() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        CustomerFilter f;
        // A new filter per row means that one condition at a time is tested; conditionsCombine
        // covers several together.
        setField(f, field, text);
        QCOMPARE(numbersOf(read(f)), expected);
    }

    void conditionsCombine() {
        CustomerFilter f;
        f.gender = QStringLiteral("Kadın");
        f.province = QStringLiteral("Mersin");
        // Conditions are joined with AND: the gender gives 101, 103 and 104, the province 102 and
        // 104, and both together 104.
        QCOMPARE(numbersOf(read(f)), QList<int>{104});
        f.numberFrom = QStringLiteral("101");
        f.numberTo = QStringLiteral("103");
        // The range from 101 to 103 excludes the one customer left, so the result is empty.
        QCOMPARE(numbersOf(read(f)), QList<int>{});
    }

    // The query must hold placeholders and carry the typed texts apart from the SQL. The nine
    // texts are all different, so each can be looked for in the SQL and recognised among the
    // parameters.
    void typedTextsStayOutOfTheSql() {
        CustomerFilter f;
        f.numberFrom = QStringLiteral("7");
        f.numberTo = QStringLiteral("9");
        const QStringList texts = {QStringLiteral("a'1"), QStringLiteral("b%2"), QStringLiteral("c_3"),
                                   QStringLiteral("d4"),  QStringLiteral("e5"),  QStringLiteral("f6"),
                                   QStringLiteral("g7x"), QStringLiteral("h8"),  QStringLiteral("i9")};
        // The pointers are listed in the order in which the query binds its conditions. The
        // comparison at the end relies on it.
        QString* fields[] = {&f.name,           &f.surname,  &f.identityNumber, &f.motherName, &f.fatherName,
                             &f.membershipType, &f.province, &f.district,       &f.gender};
        for (int i = 0; i < texts.size(); ++i)
            *fields[i] = texts.at(i);
        const CustomerQuery q = customerQuery({QStringLiteral("CARIKODU")}, f);
        for (const QString& t : texts)
            QVERIFY2(!q.sql.contains(t), qPrintable(q.sql));
        QCOMPARE(q.sql.count(QLatin1Char('?')), q.params.size());
        // Two ends of the number range and nine texts make eleven parameters.
        QCOMPARE(q.params.size(), 11);
        QCOMPARE(q.params.at(0).toInt(), 7);
        QCOMPARE(q.params.at(1).toInt(), 9);
        // The first two parameters are the range, so text i is found at i + 2: the name at index 2
        // and the gender at index 10.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(q.params.at(i + 2).toString(), texts.at(i));
    }

    // Blanks around the digits are accepted, a sign is not. The eleven nines are all digits but
    // exceed a 32-bit integer, whose largest value is 2147483647. An empty text is no number,
    // though the screen accepts an empty box.
    void customerNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << QStringLiteral("104") << true;
        QTest::newRow("padded") << QStringLiteral(" 12 ") << true;
        QTest::newRow("letters") << QStringLiteral("12a") << false;
        QTest::newRow("sign") << QStringLiteral("-3") << false;
        QTest::newRow("too large") << QStringLiteral("99999999999") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void customerNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isCustomerNumber(text), valid);
    }

    void order_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");
        // The order is passed as an int and turned back into a CustomerOrder in the test. Each row
        // names the column in which that order can be seen.
        QTest::newRow("number") << int(CustomerOrder::Number) << QStringLiteral("CARIKODU")
                                << QStringList{"101", "102", "103", "104", "105"};
        // İSMAİL is expected before O'NEIL, as in the alphabet. By character code the dotted İ
        // would come after all plain Latin letters.
        QTest::newRow("name, then surname") << int(CustomerOrder::Name) << QStringLiteral("ADI")
                                            << QStringList{"AY", "AYŞE", "AYŞEGÜL", "İSMAİL", "O'NEIL"};
        // The customer without a membership type comes first, as an empty text, and the type
        // shared by two customers appears twice.
        QTest::newRow("membership type") << int(CustomerOrder::MembershipType) << QStringLiteral("OZEL_KODU3")
                                         << QStringList{"", "ALTIN", "ALTIN", "BRONZ", "GÜMÜŞ"};
    }
    void order() {
        QFETCH(int, order);
        QFETCH(QString, column);
        QFETCH(QStringList, expected);
        CustomerFilter f;
        f.order = CustomerOrder(order);
        const ReportData data =
            read(f, {QStringLiteral("CARIKODU"), QStringLiteral("ADI"), QStringLiteral("OZEL_KODU3")});
        QStringList got;
        for (const QVariantList& row : data.rows)
            got << row.value(data.indexOf(column)).toString();
        QCOMPARE(got, expected);
        // CustomerOrder::None leaves the clause out altogether, so the SQL must not contain the
        // word ORDER.
        QVERIFY(customerQuery({QStringLiteral("ADI")}, CustomerFilter{.order = CustomerOrder::None})
                    .sql.indexOf(QStringLiteral("ORDER")) < 0);
    }

    // Each mode prints its title, captions and values; the list modes their header and footer.
    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Parts that the list modes 4 to 12 have in common: institution, print date, number of
        // rows and page. The 5 is the number of seeded customers, as the test reads them without
        // any condition.
        const QStringList header = {QStringLiteral("Lale Güzellik Merkezi"),
                                    QStringLiteral("Tarih : ") +
                                        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                    QStringLiteral("Toplam Satır Sayısı:5"), QStringLiteral("Sayfa No : 1")};
        // The six leading columns of the lists 4 to 7 and 9 to 12, with one value or more from the
        // seeded rows. Mode 8 joins first name and surname in one column and is spelled out
        // separately.
        const QStringList six = {
            QStringLiteral("Müşteri No"), QStringLiteral("Kart No"), QStringLiteral("TC Kimlik No"),
            QStringLiteral("Adı"),        QStringLiteral("Soyadı"),  QStringLiteral("Üyelik Tipi"),
            QStringLiteral("104"),        QStringLiteral("K-104"),   QStringLiteral("12345678901"),
            QStringLiteral("AYŞEGÜL"),    QStringLiteral("ĞÜNEŞ"),   QStringLiteral("GÜMÜŞ")};
        // The card has neither page header nor footer. The absent text "Tarih :" does not collide
        // with captions such as "Doğum Tarihi :", where an i stands between the h and the blank.
        QTest::newRow("1 card") << 1
                                << QStringList{"Müşteri No : 104",
                                               "Kart No : K-104",
                                               "Adı Soyadı : AYŞE YILMAZ",
                                               "Doğum Tarihi : 12.04.1985",
                                               "Görüşen Kişi : Gülşen Hanım",
                                               "Üye Baş. Tarihi : 15.01.2023",
                                               "Bitiş Tarihi : 15.01.2024",
                                               "Cinsiyeti : Kadın",
                                               "Medeni Hali : Evli",
                                               "Ev Tel : 3241112233",
                                               "Cep Tel : 5321112233",
                                               "Adı Soyadı : O'NEIL ĞÜNEŞ"}
                                << QStringList{"Lale Güzellik Merkezi", "Sayfa", "Toplam Satır Sayısı",
                                               "Tarih :"};
        // The texts belong to customer 104, whose fields are all filled. "Evli" is expected twice
        // under different captions, once from MEDENIHALI and once from DIGER. The card number
        // K-104 is not printed in this mode.
        QTest::newRow("2 detail card") << 2
                                       << QStringList{"MÜŞTERİ DETAY KARTI",
                                                      "Lale Güzellik Merkezi",
                                                      "Müşteri Genel Bilgileri",
                                                      "Müşteri No : 104",
                                                      "Adı Soyadı : AYŞE YILMAZ",
                                                      "T.C Kimlik No : 12345678901",
                                                      "Görüşen Kişi : Gülşen Hanım",
                                                      "Üyelik Tipi : ALTIN",
                                                      "Mesleği : Öğretmen",
                                                      "Cinsiyeti : Kadın",
                                                      "Ev Tel : 3241112233",
                                                      "İş Tel : 3242223344",
                                                      "Cep Tel : 5321112233",
                                                      "E-Mail : ayse@ornek.com.tr",
                                                      "Adres : Çiçek Sok. No:5",
                                                      "İl : Mersin",
                                                      "İlçe : Yenişehir",
                                                      "Üye Detay Bilgileri",
                                                      "Doğum Tarihi : 12.04.1985",
                                                      "Medeni Hali : Evli",
                                                      "Üye Baş. Tarihi : 15.01.2023",
                                                      "Boy : 165",
                                                      "Sağlık Sorunları : Yok",
                                                      "Evlilik Tarihi : 20.06.2010",
                                                      "Üye Puanı : 120",
                                                      "Bitiş Tarihi : 15.01.2024",
                                                      "Kilo : 58",
                                                      "İlgilendiği Hizmet : Lazer",
                                                      "Referanslar",
                                                      "Nerden Duydunuz? : Gazete",
                                                      "Müşteri Referansı : ŞULE ÖZ",
                                                      "Diğer : Evli"}
                                       << QStringList{"K-104", "Toplam Satır Sayısı", "Sayfa"};
        // The address column joins EVADRESI, EVIL and EVILCE with blanks. The page caption of this
        // list is "Sayfa : 1", so the "Sayfa No" of the other lists must be missing.
        QTest::newRow("3 directory") << 3
                                     << QStringList{"MÜŞTERİ FİHRİST LİSTESİ",
                                                    "Müşteri No",
                                                    "Kart No",
                                                    "Adı",
                                                    "Soyadı",
                                                    "Ev Tel",
                                                    "Cep Tel",
                                                    "İş Tel",
                                                    "Adres",
                                                    "K-101",
                                                    "AYŞEGÜL",
                                                    "ÖZTÜRK",
                                                    "2124445566",
                                                    "5334445566",
                                                    "3242223344",
                                                    "Çiçek Sok. No:5 Mersin Yenişehir",
                                                    "Işık Cad. 12 İstanbul Şişli",
                                                    "Lale Güzellik Merkezi",
                                                    "Toplam Satır Sayısı:5",
                                                    "Sayfa : 1"}
                                     << QStringList{"Sayfa No", "TC Kimlik No"};
        QTest::newRow("4 height weight")
            << 4 << header + six + QStringList{"BOY KİLO LİSTESİ", "Boy", "Kilo", "182", "90"}
            << QStringList{};
        // Each of the two phone lists must leave out the other's numbers: this one a home number,
        // mode 10 a mobile number.
        QTest::newRow("5 mobile") << 5
                                  << header + six +
                                         QStringList{"CEP TELEFON LİSTESİ", "Cep Tel", "5379990011"}
                                  << QStringList{"3241112233"};
        QTest::newRow("6 gender") << 6
                                  << header + six +
                                         QStringList{"CİNSİYETİNE GÖRE MÜŞTERİ LİSTESİ", "Cinsiyet", "Kadın",
                                                     "Erkek"}
                                  << QStringList{};
        QTest::newRow("7 birth date")
            << 7
            << header + six + QStringList{"DOĞUM TARİHİ LİSTESİ", "Doğum Tarihi", "12.04.1985", "29.02.2000"}
            << QStringList{};
        // District and province have columns of their own here, whereas mode 3 appends them to the
        // address.
        QTest::newRow("8 address") << 8
                                   << header + QStringList{"MÜŞTERİ ADRES LİSTESİ",
                                                           "Müşteri No",
                                                           "Kart No",
                                                           "TC Kimlik No",
                                                           "Adı Soyadı",
                                                           "Adres",
                                                           "İlçe",
                                                           "İl",
                                                           "AYŞE YILMAZ",
                                                           "Çiçek Sok. No:5",
                                                           "Yenişehir",
                                                           "Karşıyaka",
                                                           "İzmir",
                                                           "Ilıca Yolu 3"}
                                   << QStringList{"Üyelik Tipi"};
        // The dates come from KABULTARIHI, which two of the five customers have filled.
        QTest::newRow("9 wedding date")
            << 9
            << header + six +
                   QStringList{"EVLİLİK TARİHİ LİSTESİ", "Evlilik Tarihi", "20.06.2010", "09.09.2005"}
            << QStringList{};
        QTest::newRow("10 home phone")
            << 10 << header + six + QStringList{"EV TELEFON LİSTESİ", "Ev Tel", "2124445566"}
            << QStringList{"5379990011"};
        QTest::newRow("11 mail") << 11
                                 << header + six +
                                        QStringList{"MAİL ADRES LİSTESİ", "Mail Adresi", "ismail@ornek.com"}
                                 << QStringList{};
        // The title is split over two lines, so each part is looked for by itself.
        QTest::newRow("12 occupation")
            << 12
            << header + six +
                   QStringList{"MESLEKLERİNE GÖRE", "MÜŞTERİ LİSTESİ", "Meslek", "Öğretmen", "Aşçı"}
            << QStringList{};
    }
    void modes() {
        QFETCH(int, mode);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const std::optional<ReportTemplate> tpl = customerReport(mode);
        // An unknown mode gives no template, and the lines below dereference it, so the test has
        // to stop here.
        QVERIFY(tpl);
        // The template states which columns it prints and the query fetches just those, so a
        // report that asks for a column unknown to the store fails here.
        const ReportData data = read(CustomerFilter{}, tpl->dataColumns());
        QCOMPARE(data.rows.size(), 5);
        ReportContext context;
        context.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
        // One file per mode, so a text found in it cannot stem from the page of another mode.
        const QString file = m_dir.filePath(QStringLiteral("mode%1.pdf").arg(mode));
        int pages = 0;
        QVERIFY(exportPdf(*tpl, data, context, file, &pages));
        QVERIFY(pages >= 1);
        const QString text = pdftest::text(file);
        for (const QString& s : present)
            QVERIFY2(pdftest::has(text, s),
                     qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(s, text)));
        for (const QString& s : absent)
            QVERIFY2(!pdftest::has(text, s), qPrintable(QStringLiteral("unexpected \"%1\"").arg(s)));
    }

    // The valid modes are 1 to 12. The values 0 and 13 lie directly outside them, the other two
    // further away.
    void otherModesHaveNoReport() {
        for (int mode : {0, 13, -1, 99})
            QVERIFY(!customerReport(mode));
    }

    // Three matching customers give three detail cards; only the one with a photo prints a picture.
    void detailCardsPerCustomer() {
        CustomerFilter f;
        // The pattern matches any name, so the range from 103 to 105 alone decides and leaves
        // three customers.
        f.name = QStringLiteral("%");
        f.numberFrom = QStringLiteral("103");
        f.numberTo = QStringLiteral("105");
        const ReportTemplate tpl = customerDetailCard();
        // The photo has to be among the requested columns, or the picture counted below could not
        // be printed.
        QVERIFY(tpl.dataColumns().contains(QStringLiteral("RESIM")));
        const ReportData data = read(f, tpl.dataColumns());
        QCOMPARE(data.rows.size(), 3);
        const QString file = m_dir.filePath(QStringLiteral("cards.pdf"));
        QVERIFY(exportPdf(tpl, data, ReportContext{}, file));
        const QString text = pdftest::text(file);
        QCOMPARE(pdftest::count(text, QStringLiteral("Müşteri Genel Bilgileri")), 3);
        QCOMPARE(pdftest::count(text, QStringLiteral("Referanslar")), 3);
        // The context is empty and holds no logo, so the one picture in the file is the photo of
        // customer 104.
        QCOMPARE(pdftest::images(file), 1);
    }

    void singleCustomerCard() {
        ReportData data;
        // The 3 is the record number SIRA and not the customer number: it belongs to the customer
        // whose CARIKODU is 105.
        QVERIFY(CustomerReportStore(m_db).readCustomer(customerDetailCard().dataColumns(), 3, data));
        QCOMPARE(data.rows.size(), 1);
        QCOMPARE(data.rows.first().value(data.indexOf(QStringLiteral("ADI"))).toString(),
                 QStringLiteral("İSMAİL"));
    }

    void emptyResultShowsNothing() {
        CustomerFilter f;
        f.name = QStringLiteral("YOK");
        const std::optional<ReportTemplate> tpl = customerReport(3);
        const ReportData data = read(f, tpl->dataColumns());
        QVERIFY(data.isEmpty());
        const QString file = m_dir.filePath(QStringLiteral("empty.pdf"));
        // Starts at -1 so that the 0 expected below must have been written by exportPdf. An export
        // without rows returns false and leaves no file behind.
        int pages = -1;
        QVERIFY(!exportPdf(*tpl, data, ReportContext{}, file, &pages));
        QCOMPARE(pages, 0);
        QVERIFY(!QFile::exists(file));
    }

    // The screen ---------------------------------------------------------------------------------

    void screenOpens() {
        Session s;
        Tfrmraporfihrist screen(*s.dm);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Müşteri Raporları"));
        // The index of the order box starts at 0, the customer number, which is also what the
        // expected numbers of the screen tests rely on.
        QCOMPARE(screen.orderCombo()->currentIndex(), 0);
        QCOMPARE(screen.orderCombo()->currentText(), QStringLiteral("Müşteri No'ya Göre Sırala"));
        QCOMPARE(screen.orderCombo()->count(), 4);
        QCOMPARE(screen.orderCombo()->itemText(3), QString());
        // Turkey has 81 provinces, and one more entry makes 82. Mersin at index 33 agrees with its
        // plate number, so the list follows the plate numbers from index 1 on.
        QCOMPARE(screen.provinceCombo()->count(), 82);
        QCOMPARE(screen.provinceCombo()->itemText(33), QStringLiteral("Mersin"));
        QCOMPARE(screen.provinceCombo()->currentText(), QString());
        QStringList types;
        for (int i = 0; i < screen.membershipCombo()->count(); ++i)
            types << screen.membershipCombo()->itemText(i);
        // The types come from the table KURAGRUPTANIM in name order, after an empty entry. BRONZ
        // is missing although a customer has it, because the list is not built from the customers.
        QCOMPARE(types, (QStringList{QString(), QStringLiteral("ALTIN"), QStringLiteral("GÜMÜŞ")}));
        QCOMPARE(screen.genderCombo()->itemText(2), QStringLiteral("Kadın"));
        QVERIFY(s.shown().isEmpty());
    }

    void screenReport_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("numberFrom");
        QTest::addColumn<int>("shown"); // previews opened
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("message");
        // Tells whether the screen is gone afterwards. Of these rows, the one with the faulty
        // number keeps it open, so that the entry can be corrected.
        QTest::addColumn<bool>("closed");
        QTest::newRow("list of matches")
            << 3 << QStringLiteral("AY%") << QString() << 1 << QList<int>{101, 103, 104} << QString() << true;
        QTest::newRow("card mode") << 1 << QString() << QString() << 1 << QList<int>{101, 102, 103, 104, 105}
                                   << QString() << true;
        // An empty result gives an information message in place of a preview, and the screen still
        // closes.
        QTest::newRow("no match") << 3 << QStringLiteral("YOK") << QString() << 0 << QList<int>{}
                                  << QStringLiteral(
                                         "information: Sorgulanan bilgilere uygun müşteri bulunamadı.")
                                  << true;
        QTest::newRow("name typed with a blank after it") << 3 << QStringLiteral("AY% ") << QString() << 1
                                                          << QList<int>{101, 103, 104} << QString() << true;
        // The text has the letter O between two ones. The warning comes before any query, and no
        // preview opens.
        QTest::newRow("number not a number")
            << 3 << QString() << QStringLiteral("1O1") << 0 << QList<int>{}
            << QStringLiteral("warning: Müşteri No alanlarına yalnızca rakam giriniz.") << false;
        // Mode 13 has no template: the screen closes without a preview and without a message.
        QTest::newRow("unknown mode")
            << 13 << QString() << QString() << 0 << QList<int>{} << QString() << true;
    }
    void screenReport() {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, numberFrom);
        QFETCH(int, shown);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        Session s;
        // The mode is set before the screen is built, since the constructor receives the data
        // module and nothing else.
        s.dm->ReportMode = mode;
        Tfrmraporfihrist screen(*s.dm);
        Shown seen;
        screen.setPreviewer(
            [&seen](const ReportTemplate& t, const ReportData& d, const ReportContext& c, QWidget*) {
                ++seen.calls;
                seen.tpl = t;
                seen.data = d;
                seen.context = c;
                return true;
            });
        // The screen is shown so that keys and clicks reach its widgets and so that isVisible()
        // can tell afterwards whether it closed.
        screen.show();
        QTest::keyClicks(screen.nameEdit(), name);
        QTest::keyClicks(screen.numberFromEdit(), numberFrom);
        // The upper end is filled in every row. With an empty lower end it adds no condition, so
        // the rows that leave the first box empty still see all customers.
        QTest::keyClicks(screen.numberToEdit(), QStringLiteral("200"));
        QTest::mouseClick(screen.reportButton(), Qt::LeftButton);
        QCOMPARE(seen.calls, shown);
        // Compares the full list of messages, so a second message would fail the test as well.
        QCOMPARE(s.shown(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(screen.isVisible(), !closed);
        // Without a preview the recorder holds nothing but default values, and an unknown mode has
        // no template to compare with.
        if (shown) {
            QCOMPARE(numbersOf(seen.data), numbers);
            QCOMPARE(seen.tpl.name, customerReport(mode)->name);
            QCOMPARE(seen.context.institutionTitle, QStringLiteral("Lale Güzellik Merkezi"));
            // The logo must have made its way from the bytes in KOOPERATIF through the session
            // into the context of the report.
            QVERIFY(!seen.context.logo.isNull());
        }
    }

    // Without a hook of its own the screen previews through the session's messages.
    void screenPreviewsThroughSessionMessages() {
        Session s;
        s.dm->ReportMode = 3;
        Tfrmraporfihrist screen(*s.dm);
        QList<int> numbers;
        QString institution;
        // The hook receives the general PrintPreview, and the cast checks that it is a report.
        // Numbers and title are copied out during the call, because the reference need not stay
        // valid after it.
        s.messages.onPreview([&](PrintPreview& document) {
            const auto* report = dynamic_cast<ReportDocument*>(&document);
            if (report) {
                numbers = numbersOf(report->data());
                institution = report->context().institutionTitle;
            }
            return report != nullptr;
        });
        screen.show();
        QTest::mouseClick(screen.reportButton(), Qt::LeftButton);
        // The recorder lists a preview under the title of its document, which here names the
        // report of mode 3.
        QCOMPARE(s.messages.texts(testsupport::RecordingMessages::Kind::Preview),
                 QStringList{QStringLiteral("Müşteri Fihrist Listesi")});
        QCOMPARE(numbers, (QList<int>{101, 102, 103, 104, 105}));
        QCOMPARE(institution, QStringLiteral("Lale Güzellik Merkezi"));
        QVERIFY(!screen.isVisible());
    }

    void screenShowsDatabaseError() {
        Session s;
        s.dm->ReportMode = 3;
        Tfrmraporfihrist screen(*s.dm);
        int calls = 0;
        screen.setPreviewer(
            [&calls](const ReportTemplate&, const ReportData&, const ReportContext&, QWidget*) {
                ++calls;
                return true;
            });
        // The table is dropped after the screen is built and before the report runs, so the error
        // arises in the report's own query. The database belongs to this Session, so the rows of
        // m_db are not touched.
        QVERIFY(
            db::runUnit(s.dm->database(), [](db::Work& w) { w.exec(QStringLiteral("DROP TABLE KART")); }));
        screen.show();
        QTest::mouseClick(screen.reportButton(), Qt::LeftButton);
        QCOMPARE(calls, 0);
        // The failed query must give exactly one error message that names the missing table. There
        // is no preview, and the screen closes all the same.
        QCOMPARE(s.shown().size(), 1);
        QVERIFY2(s.shown().first().startsWith(QStringLiteral("error: ")), qPrintable(s.shown().first()));
        QVERIFY2(s.shown().first().contains(QStringLiteral("KART")), qPrintable(s.shown().first()));
        QVERIFY(!screen.isVisible());
    }

    // Enter moves to the next field and never runs the report.
    void enterMovesOn() {
        Session s;
        s.dm->ReportMode = 3;
        Tfrmraporfihrist screen(*s.dm);
        int calls = 0;
        screen.setPreviewer(
            [&calls](const ReportTemplate&, const ReportData&, const ReportContext&, QWidget*) {
                ++calls;
                return true;
            });
        screen.show();
        // The focus check further down needs an active window, because Qt reports no focus widget
        // without one.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.nameEdit()->setFocus();
        // In a Qt dialog Enter normally presses the default button. The counter shows that the
        // report button was not triggered, and the focus has to be on the surname.
        QTest::keyClick(screen.nameEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.surnameEdit());
        QCOMPARE(calls, 0);
        QVERIFY(screen.isVisible());
    }
};

// The class is defined in this source file, so its moc code is included after it.
QTEST_MAIN(TestCustomerReports)
#include "tst_customerreports.moc"
