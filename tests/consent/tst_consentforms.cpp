/*
 * Checks the printed consent forms by building a Document, writing it as a PDF and reading the
 * text, word boxes and page count back from the file. Some tests take the document from buildForm
 * with a customer and settings in place; others fill a Document by hand to test wrapping and field
 * layout without a database. The preview test runs the print command and compares its page count
 * with that of the PDF. Positions are in PDF points, measured from the top of the page.
 */
#include "ConsentFixture.h"
#include "consent/ConsentForms.h"
#include "reports/ReportPreview.h"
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
    void paragraphsWrapBetweenWords_data();
    void paragraphsWrapBetweenWords();
    void fieldLines();
    void printPreviewsThroughTheMessages();
    void unknownCustomerIsSaid();
};

void ConsentFormsTest::formsCarryCustomerAndCentre_data() {
    // Selects the form: false builds the commercial message consent, true the health data notice
    // with explicit consent. The parts are phrases that must turn up in the finished PDF.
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
    // Both settings have to be stored before buildForm runs. The version comes back in the text as
    // "Sürüm 3.2", and the storage period runs on into the sentence that the data row looks for as
    // "5 yıl saklanır".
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
    // An empty string means that no fault was found in the file's cross-reference table. It is
    // checked first, so a damaged file is told apart from missing text.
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
    // Each paragraph holds "cümle" 20 times, so the 60 of them must give 1200 in the PDF. A line
    // lost at a page break would lower that count.
    for (int i = 0; i < 60; ++i)
        d.paragraph(QStringLiteral("Paragraf %1: ").arg(i + 1) +
                    QStringLiteral("uzun bir cümle ").repeated(20));
    d.paragraph(QStringLiteral("SONSATIR"));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/long.pdf");
    QVERIFY(writeDocumentPdf(d, pdf));
    QVERIFY(pdftest::pages(pdf) > 2);
    const QString text = pdftest::text(pdf);
    QCOMPARE(pdftest::count(text, QStringLiteral("cümle")), 60 * 20); // nothing cut
    // Stands after the long paragraphs, so finding it shows that the output ran to the very end.
    QVERIFY(pdftest::has(text, QStringLiteral("SONSATIR")));
    // Reads page 2 alone, so the page number has to be printed on that page itself.
    QVERIFY(pdftest::has(pdftest::text(pdf, 2, 2), QStringLiteral("Sayfa 2")));
}

// A paragraph breaks between words, never inside one (nor at a hyphen or a dot), unless a word is
// wider than the line; its line breaks start new lines. Read back from the file's word boxes.
void ConsentFormsTest::paragraphsWrapBetweenWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("fits") << "bir iki" << false;
    // Holds a hyphen, dots and a slash inside words, the places where a line breaker might split
    // them. Twelve repeats make it wider than one line.
    QTest::newRow("breaks between words")
        << QStringLiteral("e-posta T.C. kimlik numarası/adresi ").repeated(12).trimmed() << true;
    QTest::newRow("a word wider than the line goes on in pieces")
        << QStringLiteral("x").repeated(300) << true;
    // The wraps value is not used for this row: the test takes its own branch for text with an
    // empty line and expects exactly two printed lines.
    QTest::newRow("line breaks kept, an empty line too") << "a\n\nb" << true;
}

void ConsentFormsTest::paragraphsWrapBetweenWords() {
    QFETCH(QString, text);
    QFETCH(bool, wraps);
    Document d;
    d.title = QStringLiteral("Deneme");
    // A marker of one word. The words of the paragraph under test begin right after it, whatever
    // the title above takes up.
    d.paragraph(QStringLiteral("BAŞLANGIÇ"));
    d.paragraph(text);
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/wrap.pdf");
    QVERIFY(writeDocumentPdf(d, pdf));
    const QList<pdftest::Word> words = pdftest::words(pdf, 1);
    qsizetype start = -1;
    for (qsizetype i = 0; i < words.size(); ++i)
        if (words.at(i).text == QStringLiteral("BAŞLANGIÇ"))
            start = i + 1;
    QVERIFY(start > 0);
    // Walks back from the end until footer is one past the last "Sayfa". With the words BAŞLANGIÇ,
    // bir, iki, Sayfa, 1 start is 1 and footer stops at 4, so mid(1, 2) gives "bir iki".
    qsizetype footer = words.size();
    while (footer > start && words.at(footer - 1).text != QStringLiteral("Sayfa"))
        --footer;
    const QList<pdftest::Word> paragraph = words.mid(start, footer - 1 - start); // not "Sayfa 1"
    QStringList printed;
    QList<qreal> tops;
    for (const pdftest::Word& w : paragraph) {
        printed << w.text;
        // A word more than 1 point below the last line's top opens a new line; smaller differences
        // count as the same line. The size of tops is thus the number of printed lines.
        if (tops.isEmpty() || w.box.top() > tops.last() + 1)
            tops << w.box.top();
    }
    // Line breaks leave no trace in the list of words, so they become blanks here too: "a\n\nb" is
    // compared as "a b".
    const QString whole = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    // True for the row of 300 letters only. Its pieces come back as separate words and must be
    // joined without blanks to give the typed text; "a\n\nb" has no blank either, but is far too
    // short.
    const bool pieces = !text.contains(QLatin1Char(' ')) && text.size() > 100;
    // Nothing cut, and the words as they were typed.
    QCOMPARE(printed.join(pieces ? QString() : QStringLiteral(" ")), pieces ? text : whole);
    if (text.contains(QStringLiteral("\n\n"))) {
        QCOMPARE(tops.size(), 2); // a, then b under the empty line
        // Two lines directly under each other would be about one line height apart. More than 1.8
        // heights shows that the empty line kept its space.
        QVERIFY(words.at(start + 1).box.top() - words.at(start).box.top() >
                1.8 * words.at(start).box.height());
    } else {
        QCOMPARE(tops.size() > 1, wraps);
    }
}

// Field lines: the labels in a column of 30 % of the width, each value beside its label, "-" for
// an empty value; the letterhead has no date.
void ConsentFormsTest::fieldLines() {
    Document d;
    d.title = QStringLiteral("Deneme");
    d.institutionTitle = QStringLiteral("IŞIL GÜZELLİK MERKEZİ");
    // The second address line is empty, as it can be for an institution with few details.
    d.institutionLines = {QStringLiteral("Atatürk Cad. No: 12"), QString()};
    d.paragraph(QStringLiteral("Giriş"));
    d.field(QStringLiteral("Müşteri No"), QStringLiteral("4711"));
    d.field(QStringLiteral("E-posta"), QString());
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/fields.pdf");
    QVERIFY(writeDocumentPdf(d, pdf));
    // The mask keeps the read bits of group and others, and both must be off: the form carries
    // personal data, so its file is for the owner alone.
    QCOMPARE(QFile::permissions(pdf) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    const QList<pdftest::Word> words = pdftest::words(pdf, 1);
    // Gives the box of the first word that matches as a whole, so "-" does not find "E-posta". A
    // word that is not on the page gives an empty box at 0, which fails the column checks below.
    const auto at = [&](const QString& word) {
        for (const pdftest::Word& w : words)
            if (w.text == word)
                return w.box;
        return QRectF();
    };
    // A4 is 595.28 points wide; 18 mm margins on either side.
    const qreal margin = 18 / 25.4 * 72;
    // The margin is about 51.02 points, which leaves 493.23 between the margins; 30 % of that is
    // 147.97, so values start near 198.99.
    const qreal valueColumn = margin + 0.3 * (595.28 - 2 * margin);
    QVERIFY(qAbs(at(QStringLiteral("Müşteri")).left() - at(QStringLiteral("Giriş")).left()) < 1);
    QVERIFY(qAbs(at(QStringLiteral("4711")).left() - valueColumn) < 1);
    QVERIFY(qAbs(at(QStringLiteral("-")).left() - valueColumn) < 1);
    // Equal tops show that the value stands on the label's line and not under it.
    QVERIFY(qAbs(at(QStringLiteral("4711")).top() - at(QStringLiteral("Müşteri")).top()) < 1);
    QVERIFY(at(QStringLiteral("IŞIL")).top() < at(QStringLiteral("Atatürk")).top());
    QVERIFY(at(QStringLiteral("Atatürk")).top() < at(QStringLiteral("Deneme")).top());
    QVERIFY(!pdftest::has(pdftest::text(pdf), QStringLiteral("Tarih :")));
}

// The form's print preview goes through the session's messages, and shows the pages the PDF
// file gets.
void ConsentFormsTest::printPreviewsThroughTheMessages() {
    ConsentFixture f;
    f.addCustomer(12, QStringLiteral("GÜLŞEN"), QStringLiteral("ÖZTÜRK"), QStringLiteral("5337778899"));
    int previewPages = 0;
    // Stands in for the user looking at the preview. It lays out the report that the command
    // handed over and keeps the page count; false tells the command that the preview failed.
    f.messages.onPreview([&](PrintPreview& shown) {
        auto* report = dynamic_cast<reports::ReportDocument*>(&shown);
        if (!report)
            return false;
        reports::ReportPreviewDialog dialog(report->report(), report->data(), report->context());
        dialog.setMessages(f.messages);
        // The pages are counted only after prepare has succeeded, and the dialog gets the
        // recording messages before that, so that nothing waits for a click.
        if (!dialog.prepare())
            return false;
        previewPages = dialog.pageCount();
        return true;
    });
    printForm(*f.dm, 12, true);
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Preview), QStringList{healthFormTitle()});
    Document d;
    QVERIFY(buildForm(*f.dm, 12, true, d));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/onizleme.pdf");
    QVERIFY(writeDocumentPdf(d, pdf));
    // The count stays 0 if the handler was not called or gave up early, so this check keeps the
    // comparison below from passing without a preview.
    QVERIFY(previewPages > 1);
    QCOMPARE(previewPages, pdftest::pages(pdf));
}

void ConsentFormsTest::unknownCustomerIsSaid() {
    // No customer is added, so number 99 has no card. buildForm must return false and tell the
    // user which number was missing.
    ConsentFixture f;
    Document d;
    QVERIFY(!buildForm(*f.dm, 99, false, d));
    QCOMPARE(f.messages.last(), QStringLiteral("Müşteri kartı bulunamadı (Müşteri No 99)."));
}

QTEST_MAIN(ConsentFormsTest)
#include "tst_consentforms.moc"
