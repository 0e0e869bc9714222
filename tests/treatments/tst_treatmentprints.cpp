/*
 * Exports the treatment forms to PDF and reads their text back, so the checks are about what
 * stands on paper. PrintFixture stores a customer with known lines; lines() and card() fetch the
 * print data, a builder turns it into a PrintJob, and pdf() exports the job and returns its text.
 * The interview form is also printed from a real TreatmentScreen, to follow answers from the tick
 * boxes through the database to the form. Where plain text cannot tell which question a mark
 * belongs to, the tests look into the rows of the print data.
 */
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "tests/support/DmFixture.h"
#include "treatments/TreatmentPrints.h"
#include "treatments/TreatmentScreen.h"
#include "treatments/TreatmentStore.h"

#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

#include <QDir>
#include <QtTest>

using namespace treatments;

// QtTest passes data columns through the meta-type system, so the pointer type is declared to it;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(const TreatmentKind*)

namespace {
const int kCustomer = 7;

// Customer 7 has one botox line paid in full and one half paid. The lists must total the paid
// amounts, 1180 + 250 = 1430, and not the debts, 1180 + 500 = 1680. BN1 is answered yes and BN4
// no; the other questions get no value and must print as unanswered.
struct PrintFixture : DmFixture {
    PrintFixture() {
        exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, TCKIMLIKNO, EVCEP, DOGUMTARIHI, EVADRESI, BN1, "
             "BN4, "
             "BOTOXOZGECMIS, BOTOXSONUC) VALUES (7, 107, 'AYŞE', 'KAYA', '10000000146', '0532 111 22 33', "
             "'1990-05-17', 'Çiçek Sok. 3', 'True', 'False', 'Alın çizgileri', 'Memnun kaldı')");
        exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ODEMEAD, PERSONEL, ISLEMTAR, DURUMU, FIYATI, KDV, "
             "ISKONTO, "
             "TUTAR, BORCTUTAR, KALANTUTAR, ODEME, SONUC, EVRAKNO, ISLEMTUR, SURE) VALUES (1, 7, 'Botox', "
             "'Alın Botoks', 'Dr. Selin', '2026-03-15', '1. Seans', 1000, 18, 0, 1180, 1180, 0, 'Ödendi', "
             "'İşlem Tamamlandı', 501, 'Nakit', 30)");
        exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ODEMEAD, PERSONEL, ISLEMTAR, DURUMU, FIYATI, KDV, "
             "ISKONTO, "
             "TUTAR, BORCTUTAR, KALANTUTAR, ODEME, SONUC) VALUES (2, 7, 'Botox', 'Kaş Arası', 'Dr. Selin', "
             "'2026-04-15', '2. Seans', 500, 0, 0, 250, 500, 250, 'Ödenmedi', 'İşlem Beklemede')");
        // A laser line of the same customer stays off the botox lists.
        exec("INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ODEMEAD, TUTAR) VALUES (3, 7, 'Lazer Epilasyon', "
             "'Koltuk Altı', 99)");
    }
    static reports::ReportContext context() {
        reports::ReportContext c;
        c.institutionTitle = QStringLiteral("Lale Güzellik Merkezi");
        return c;
    }
    // simplified() folds line breaks and runs of spaces into one space, so a phrase that wraps on
    // paper can still be found. A failed export ends the run through qFatal(), because QVERIFY
    // normally leaves by a plain return, which does not fit a function with a result.
    QString pdf(const PrintJob& job, const QString& name) {
        QDir().mkpath(QStringLiteral(FORMS_DIR));
        const QString path = QStringLiteral(FORMS_DIR "/") + name + QStringLiteral(".pdf");
        QString error;
        if (!reports::exportPdf(job.tpl, job.data, context(), path, nullptr, &error))
            qFatal("%s", qPrintable(error));
        return pdftest::text(path).simplified();
    }
    // Gives one row per treatment line of the kind, with the customer's own columns repeated
    // beside those of the line; receipt() relies on this when it splits a row.
    reports::ReportData lines(const TreatmentKind& kind) {
        reports::ReportData d;
        QString error;
        if (!printLines(dm->database(), kind, kCustomer, &d.columns, &d.rows, &error))
            qFatal("%s", qPrintable(error));
        return d;
    }
    reports::ReportData card(const TreatmentKind& kind) {
        reports::ReportData d;
        QString error;
        if (!printCard(dm->database(), kind, kCustomer, &d.columns, &d.rows, &error))
            qFatal("%s", qPrintable(error));
        return d;
    }
};
} // namespace

class TreatmentPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operationList();
    void statement();
    void receipt();
    void interviewForm();
    void consentForm();
    void receiptSentence();
    void customerBlockAndCaptionsWhole_data();
    void customerBlockAndCaptionsWhole();
    void interviewAnswersAsGivenOnTheScreen_data();
    void interviewAnswersAsGivenOnTheScreen();
};

void TreatmentPrints::operationList() {
    PrintFixture f;
    // The namespace has to be written out: inside the class, operationList means the test slot,
    // which hides the builder of the same name.
    const QString text = f.pdf(treatments::operationList(botoxKind(), f.lines(botoxKind())), "liste");
    for (const char* expected :
         {"Lale Güzellik Merkezi", "BOTOKS", "İŞLEM LİSTESİ", "AYŞE KAYA", "10000000146", "Alın Botoks",
          "Kaş Arası", "Dr. Selin", "15.03.2026", "2. Seans", "1.180,00 TL", "250,00 TL",
          "Toplam :", "1.430,00 TL", "İşlem Beklemede", "Alın çizgileri", "Memnun kaldı"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!text.contains(QStringLiteral("Koltuk Altı")));
}

void TreatmentPrints::statement() {
    PrintFixture f;
    const QString text = f.pdf(accountStatement(botoxKind(), f.lines(botoxKind())), "ekstre");
    for (const char* expected : {"BOTOKS", "CARİ HESAP EKSTRESİ", "AYŞE KAYA", "Alın Botoks", "1.430,00 TL"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void TreatmentPrints::receipt() {
    PrintFixture f;
    const reports::ReportData d = f.lines(botoxKind());
    QVariantMap line, card;
    // Columns of the treatment line carry the prefix B_, the others belong to the customer.
    // paymentReceipt() takes the two apart and without the prefix, so the first row is split here;
    // it is the line with 1180 paid.
    for (int i = 0; i < d.columns.size(); ++i) {
        const QString c = d.columns.at(i);
        if (c.startsWith(QLatin1String("B_")))
            line.insert(c.mid(2), d.rows.first().at(i));
        else
            card.insert(c, d.rows.first().at(i));
    }
    const PrintJob job = paymentReceipt(line, card, QDateTime(QDate(2026, 3, 15), QTime(14, 5)));
    const QString text = f.pdf(job, "makbuz");
    // The receipt stands twice on one sheet, so the title and the sentence must each occur two
    // times while the file has a single page.
    QCOMPARE(text.count(QStringLiteral("ÖDEME MAKBUZU")), 2);
    // There is one space after TL here but two in the result of receiptSentence(), because pdf()
    // has folded them.
    QCOMPARE(
        text.count(QStringLiteral("Yukarıda yazılı 1.180,00TL uygulanan hizmet karşılığında AYŞE KAYA' den "
                                  "tahsil edilmiştir.")),
        2);
    QVERIFY2(!text.contains(QStringLiteral(": Yukarıda")),
             "the sentence has no label, so no colon before it");
    for (const char* expected : {"501", "Alın Botoks", "Nakit", "Dr. Selin", "15.03.2026 14:05", "1. Seans"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QCOMPARE(pdftest::pages(QStringLiteral(FORMS_DIR "/makbuz.pdf")), 1);
}

void TreatmentPrints::interviewForm() {
    PrintFixture f;
    const PrintJob job = treatments::interviewForm(botoxKind(), f.card(botoxKind()));
    const QString text = f.pdf(job, "ongorusme");
    for (const char* expected :
         {"ÖNGÖRÜŞME FORMU", "BOTOKS", "AYŞE KAYA", "17.05.1990", "0532 111 22 33", "Çiçek Sok. 3",
          "Sağlık Soruları", "EVET", "HAYIR", "Nöromusküler Hastalık Var Mı?", "Dismorfofobisi Var Mı?",
          "beyan ederim", "İmza"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // One row per question of the kind; BN1 ticked (EVET), BN4 cleared (HAYIR), the rest unanswered.
    auto row = [&job](const QString& question) {
        for (const QVariantList& r : job.data.rows)
            if (r.value(0).toString() == question)
                return r.value(1).toString() + '|' + r.value(2).toString();
        return QStringLiteral("<yok>");
    };
    QCOMPARE(row("Nöromusküler Hastalık Var Mı?"), QStringLiteral("[X]|[  ]"));
    QCOMPARE(row("Gebelik Var Mı?"), QStringLiteral("[  ]|[X]"));
    QCOMPARE(row("Emzirme Var Mı?"), QStringLiteral("[  ]|[  ]"));
    // Goes through the kind's own list, so a question added there is checked here as well.
    for (const QString& q : botoxKind().healthQuestions())
        QVERIFY2(row(q) != QStringLiteral("<yok>"), qPrintable(q));
    // The fixture answers two questions, BN1 and BN4; a third mark would mean that an unanswered
    // one was printed as answered.
    QCOMPARE(text.count(QStringLiteral("[X]")), 2);
}

void TreatmentPrints::consentForm() {
    PrintFixture f;
    // The customer's name must be filled into the declaration itself, "Ben, AYŞE KAYA", and not
    // just into a heading.
    const QString text = f.pdf(treatments::consentForm(botoxKind(), f.card(botoxKind())), "onay");
    for (const char* expected :
         {"ONAY FORMU", "BOTOKS", "Hastanın Beyanı", "Ben, AYŞE KAYA", "Uygulayıcının Beyanı", "Botulinum"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void TreatmentPrints::receiptSentence() {
    QCOMPARE(treatments::receiptSentence(1234.5, "AYŞE", "KAYA"),
             QStringLiteral("Yukarıda yazılı 1.234,50TL  uygulanan hizmet karşılığında AYŞE KAYA' den tahsil "
                            "edilmiştir."));
    // An invalid QVariant, no amount at all, prints as 0,00 and leaves no gap in the sentence.
    QCOMPARE(treatments::receiptSentence(QVariant(), "ALİ", "SU"),
             QStringLiteral(
                 "Yukarıda yazılı 0,00TL  uygulanan hizmet karşılığında ALİ SU' den tahsil edilmiştir."));
}

void TreatmentPrints::customerBlockAndCaptionsWhole_data() {
    QTest::addColumn<bool>("statement");
    QTest::newRow("Müşteri İşlem Listesi (landscape)") << false;
    QTest::newRow("Cari Hesap Ekstresi") << true;
}

// The customer's block and notes print whole under the titles, wrapped at the page width, and the
// narrow columns keep their captions on one line: "TC Kimlik No : 10000000146 …", "kalıcı sonu…",
// "Kdv…", "İnd.…" and "Süre (…" were cut.
void TreatmentPrints::customerBlockAndCaptionsWhole() {
    QFETCH(bool, statement);
    PrintFixture f;
    const QString address =
        QStringLiteral("Kızılay Mahallesi Atatürk Bulvarı Gül Apartmanı No: 117/24 Kat: 6");
    const QString wishes =
        QStringLiteral("Koltuk altı, bacaklar ve bikini bölgesinde kalıcı sonuç istiyor; daha "
                       "önce iğneli epilasyonda tahriş oldu, randevuların cumartesi olmasını "
                       "rica ediyor.");
    // Stored before lines() runs, because the customer's columns are fetched together with the
    // treatment lines.
    f.exec(
        "UPDATE KART SET EVADRESI = ?, EVTEL = '0312 418 22 30', ISTEL = '0312 555 66 77', BOTOXOZGECMIS = ? "
        "WHERE SIRA = 7",
        {address, wishes});
    const reports::ReportData lines = f.lines(botoxKind());
    const PrintJob job =
        statement ? accountStatement(botoxKind(), lines) : treatments::operationList(botoxKind(), lines);
    const QString text = f.pdf(job, statement ? "ekstre-uzun" : "liste-uzun");
    // U+2026 is the ellipsis that marks a shortened text, so a single one anywhere on the form
    // fails the test.
    QVERIFY(!text.contains(QChar(0x2026)));
    for (const QString& whole : {QStringLiteral("TC Kimlik No : 10000000146 Müşteri No : 107"),
                                 QStringLiteral("İş Tel : 0312 555 66 77 Cep Tel : 0532 111 22 33"),
                                 QStringLiteral("İstek ve Şikayetleri : ") + wishes})
        QVERIFY2(pdftest::has(text, whole), qPrintable(whole));
    // The captions of the narrow columns stand on one line each.
    const QList<pdftest::Word> words = pdftest::words(
        QStringLiteral(FORMS_DIR "/") + (statement ? "ekstre-uzun" : "liste-uzun") + ".pdf", 1);
    // Top edge of the first word on page 1 with this text, rounded so that tiny differences within
    // a line do not count, or -1 when there is no such word.
    const auto top = [&words](const QString& word) {
        for (const pdftest::Word& w : words)
            if (w.text == word)
                return qRound(w.box.top());
        return -1;
    };
    // Two missing words would both give -1 and compare as equal. Once Kdv is known to be there,
    // Fiyatı and the captions compared with it must be there too.
    QVERIFY(top(QStringLiteral("Kdv")) > 0);
    QCOMPARE(top(QStringLiteral("Kdv")), top(QStringLiteral("Fiyatı")));
    QCOMPARE(top(QStringLiteral("İnd.")), top(QStringLiteral("Fiyatı")));
    QCOMPARE(top(QStringLiteral("%")), top(QStringLiteral("Fiyatı")));
    // "Süre" and "(dk)" are two words of one caption, so equal tops mean it did not wrap. This is
    // compared for the operation list alone.
    if (!statement)
        QCOMPARE(top(QStringLiteral("(dk)")), top(QStringLiteral("Süre")));
    // The preview's title is the report's name, which names no customer.
    QCOMPARE(job.tpl.name, statement ? QStringLiteral("Botox İşlemi - Cari Hesap Ekstresi")
                                     : QStringLiteral("Botox İşlemi - Müşteri İşlem Listesi"));
}

void TreatmentPrints::interviewAnswersAsGivenOnTheScreen_data() {
    QTest::addColumn<const TreatmentKind*>("kind");
    QTest::addColumn<QString>("saved"); // "before": saved first; "yes" / "no": the answer when asked at print
    // The rows keep pointers into treatmentKinds(), so that list has to live until the tests have
    // run. Three questions are needed: one for a no, one for a yes and one left alone.
    for (const TreatmentKind& k : treatmentKinds())
        if (k.interviewForm && k.healthQuestions().size() >= 3)
            QTest::newRow(qPrintable(k.serviceKind)) << &k << QStringLiteral("before");
    // The result of find_if is dereferenced straight away, so at least one kind must have an
    // interview form.
    const TreatmentKind& first = *std::find_if(treatmentKinds().cbegin(), treatmentKinds().cend(),
                                               [](const TreatmentKind& k) { return k.interviewForm; });
    QTest::newRow("unsaved answers, saved at the question") << &first << QStringLiteral("yes");
    QTest::newRow("unsaved answers, not saved") << &first << QStringLiteral("no");
}

// The customer answers on the screen's pre-interview page: the first question no (ticked and then
// cleared), the second yes, the others not at all. The printed form marks HAYIR, EVET and neither.
void TreatmentPrints::interviewAnswersAsGivenOnTheScreen() {
    QFETCH(const TreatmentKind*, kind);
    QFETCH(QString, saved);
    PrintFixture f;
    // A second customer without any answers, because customer 7 already has BN1 and BN4 filled.
    f.exec("INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI) VALUES (8, 108, 'FATMA', 'DEMİR')");
    f.dm->CustomerId = QStringLiteral("8");
    f.dm->ServiceKind = kind->serviceKind;
    // Taken from the kind's own fields, so one test serves all the kinds in the table. The caption
    // finds the printed row; the column finds the tick box and the stored value.
    QList<std::pair<QString, QString>> questions; // caption, column
    for (const FieldGroup& g : kind->interview.groups)
        for (const KindField& k : g.fields)
            if (k.record == Record::Card && k.field.editor == ui::Editor::Check)
                questions.append({k.field.caption, k.field.column});
    QVERIFY(questions.size() >= 3);
    TreatmentScreen screen(*f.dm, *kind);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.upperPages()->setCurrentIndex(0);
    auto* no = qobject_cast<QCheckBox*>(screen.cardEditor(questions.at(0).second));
    auto* yes = qobject_cast<QCheckBox*>(screen.cardEditor(questions.at(1).second));
    QVERIFY(no && yes);
    // Two clicks leave the box cleared but touched, which counts as a no. The third question is
    // never clicked and has to stay without an answer.
    no->click();
    no->click();
    yes->click();
    // Either the answers are stored before printing, or the screen stays unsaved and the reply to
    // the question it will ask is set in advance.
    if (saved == QLatin1String("before"))
        QVERIFY(screen.save());
    else
        f.messages.answerNext(saved == QLatin1String("yes"));
    reports::ReportTemplate printed;
    reports::ReportData rows;
    // Stands in for the preview and keeps what it would show. When printing is called off it is
    // not run, and rows stays empty.
    screen.setPreviewer([&](const reports::ReportTemplate& t, const reports::ReportData& d) {
        printed = t;
        rows = d;
    });
    QAction* form = nullptr;
    for (QAction* a : screen.reportsMenu()->actions())
        if (a->text() == QStringLiteral("Ön Görüşme Formu"))
            form = a;
    QVERIFY(form);
    form->trigger();
    if (saved == QLatin1String("no")) {
        // Nothing printed, nothing stored, and the answers stay on the screen.
        QVERIFY(rows.isEmpty());
        QVERIFY(f.messages.last().contains(QStringLiteral("kaydedilmiş bilgilerle")));
        // The column name goes in through arg() because SQL placeholders stand for values, not
        // names. A count of 1 means the yes on the screen has not reached the database.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE SIRA = 8 AND %1 IS NULL")
                              .arg(questions.at(1).second))
                     .toInt(),
                 1);
        QVERIFY(yes->isChecked());
        return;
    }
    QVERIFY(!rows.isEmpty());
    const QString text = f.pdf({printed, rows}, QStringLiteral("ongorusme-") + kind->printTitle.left(6));
    const auto marks = [&rows](const QString& question) {
        for (const QVariantList& r : rows.rows)
            if (r.value(0).toString() == question)
                return r.value(1).toString() + '|' + r.value(2).toString();
        return QStringLiteral("<yok>");
    };
    QCOMPARE(marks(questions.at(0).first), QStringLiteral("[  ]|[X]"));
    QCOMPARE(marks(questions.at(1).first), QStringLiteral("[X]|[  ]"));
    QCOMPARE(marks(questions.at(2).first), QStringLiteral("[  ]|[  ]"));
    // As printed: two marks on the whole form, one per answered question.
    QCOMPARE(text.count(QStringLiteral("[X]")), 2);
    QVERIFY(pdftest::has(text, QStringLiteral("FATMA DEMİR")));
}

QTEST_MAIN(TreatmentPrints)
#include "tst_treatmentprints.moc"
