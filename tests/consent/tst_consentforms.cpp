#include "ConsentFixture.h"
#include "consent/ConsentForms.h"
#include "tests/reports/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace consent;

class ConsentFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formsCarryCustomerAndCentre_data();
    void formsCarryCustomerAndCentre();
    void longTextWrapsOntoMorePages();
    void wrapping_data();
    void wrapping();
    void unknownCustomerIsSaid();
};

void ConsentFormsTest::formsCarryCustomerAndCentre_data() {
    QTest::addColumn<bool>("health");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("commercial message consent")
        << false
        << QStringList{QStringLiteral("Ticari Elektronik İleti Onay Formu"), QStringLiteral("6563 sayılı"),
                       QStringLiteral("Kısa mesaj (SMS)"), QStringLiteral("ret bildirebilirsiniz")};
    QTest::newRow("information notice and explicit consent")
        << true
        << QStringList{QStringLiteral("Aydınlatma Metni ve Açık Rıza Formu"),
                       QStringLiteral("6698 sayılı"),
                       QStringLiteral("planlanması"),
                       QStringLiteral("ön görüşmede"),
                       QStringLiteral("fotoğraflarınız"),
                       QStringLiteral("5 yıl saklanır"),
                       QStringLiteral("Sürüm 3.2"),
                       QStringLiteral("Atatürk Cad. No: 12 Çankaya / Ankara")};
}

void ConsentFormsTest::formsCarryCustomerAndCentre() {
    QFETCH(bool, health);
    QFETCH(QStringList, parts);
    ConsentFixture f;
    f.settings->setValue(QStringLiteral("izin/saglik_form_surumu"), QStringLiteral("3.2"));
    f.settings->setValue(QStringLiteral("izin/saklama_suresi"),
                         QStringLiteral("son hizmetten itibaren 5 yıl"));
    f.addCustomer(12, QStringLiteral("GÜLŞEN"), QStringLiteral("ÖZTÜRK"), QStringLiteral("5337778899"),
                  QStringLiteral("gulsen@example.com"));
    Document d;
    QVERIFY(buildForm(*f.dm, 12, health, d));
    const QString pdf =
        testsupport::scratchDir() + (health ? QStringLiteral("/saglik.pdf") : QStringLiteral("/ticari.pdf"));
    QString error;
    QVERIFY2(writeDocumentPdf(d, pdf, &error), qPrintable(error));
    QCOMPARE(pdftest::xrefFault(pdf), QString());
    const QString text = pdftest::text(pdf);
    QVERIFY(pdftest::has(text, QStringLiteral("IŞIL GÜZELLİK MERKEZİ")));
    // The centre's phone, not the connection choice the first row keeps beside it.
    QVERIFY(pdftest::has(text, QStringLiteral("Telefon: 0312 444 55 66")));
    QVERIFY(!pdftest::has(text, QStringLiteral("OFLİNE")));
    QVERIFY(pdftest::has(text, QStringLiteral("GÜLŞEN ÖZTÜRK")));
    QVERIFY(pdftest::has(text, QStringLiteral("5337778899")));
    QVERIFY(pdftest::has(text, QStringLiteral("Müşterinin Adı Soyadı")));
    for (const QString& p : parts)
        QVERIFY2(pdftest::has(text, p), qPrintable(p));
}

void ConsentFormsTest::longTextWrapsOntoMorePages() {
    Document d;
    d.title = QStringLiteral("Deneme");
    for (int i = 0; i < 60; ++i)
        d.paragraph(QStringLiteral("Paragraf %1: ").arg(i + 1) +
                    QStringLiteral("uzun bir cümle ").repeated(20));
    d.paragraph(QStringLiteral("SONSATIR"));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/long.pdf");
    QVERIFY(writeDocumentPdf(d, pdf));
    QVERIFY(pdftest::pages(pdf) > 2);
    const QString text = pdftest::text(pdf);
    QCOMPARE(pdftest::count(text, QStringLiteral("cümle")), 60 * 20); // nothing cut
    QVERIFY(pdftest::has(text, QStringLiteral("SONSATIR")));
    QVERIFY(pdftest::has(pdftest::text(pdf, 2, 2), QStringLiteral("Sayfa 2")));
}

void ConsentFormsTest::wrapping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width"); // characters
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << "bir iki" << 10 << QStringList{"bir iki"};
    QTest::newRow("breaks at blanks") << "bir iki üç dört" << 7 << QStringList{"bir iki", "üç dört"};
    QTest::newRow("long word in pieces") << "abcdefghij x" << 4 << QStringList{"abcd", "efgh", "ij x"};
    QTest::newRow("line breaks kept") << "a\n\nb" << 5 << QStringList{"a", "", "b"};
}

void ConsentFormsTest::wrapping() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QCOMPARE(wrapText(text, width, [](const QString& s) { return double(s.size()); }), lines);
}

void ConsentFormsTest::unknownCustomerIsSaid() {
    ConsentFixture f;
    Document d;
    QVERIFY(!buildForm(*f.dm, 99, false, d));
    QCOMPARE(f.messages.last(), QStringLiteral("Müşteri kartı bulunamadı (Müşteri No 99)."));
}

QTEST_MAIN(ConsentFormsTest)
#include "tst_consentforms.moc"
