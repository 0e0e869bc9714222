/*
 * Fills the accounting tables with plain SQL for the tests and turns printed reports back into
 * searchable text. The helpers go round the screens, so numbers and links are exactly what the
 * caller passes. General entries and customer lines share the table BORC: an entry has KARTID 0, a
 * line carries its customer's card. PreviewTexts hooks into the fixture's messages and sends each
 * previewed report through printed().
 */
#pragma once
#include "accounting/AccountRules.h"
#include "accounting/AccountingReports.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "tests/support/DmFixture.h"

#include <QDate>

// Rows of the accounting tables written as another workstation would, and the text of a printed
// report read back from its PDF.
struct AccountFixture : DmFixture {
    // Without a code the firm gets F and its number, so firm 2 is F2. The contact name is fixed,
    // and tests compare against it.
    void firm(int number, const QString& title, const QString& code = {}) {
        exec(QStringLiteral(
                 "INSERT INTO CARI (BLRSKODU, UNVANI, CARIKODU, ADI, SOYADI) VALUES (?, ?, ?, ?, ?)"),
             {number, title, code.isEmpty() ? QStringLiteral("F%1").arg(number) : code,
              QStringLiteral("Ayşe"), QStringLiteral("Kaya")});
    }
    // The firm's number goes in twice, as a number in BILKOD and as text in CARINO; the tests
    // query by either.
    void debt(int number, double amount, const QDate& day = QDate(2024, 3, 1)) {
        exec(QStringLiteral("INSERT INTO CARIKART (BILKOD, CARINO, TUTAR, ISLEMTAR, OZELKOD, TUTARTUR) "
                            "VALUES (?, ?, ?, ?, 'Malzeme', 'TL')"),
             {number, QString::number(number), amount, day});
    }
    // A general entry; carino empty: an entry made before the number column existed.
    void entry(const QString& operation, int sira, double amount, const QDate& day, const QString& grup = {},
               const QString& carino = {}, const QString& item = QStringLiteral("1"),
               const QString& itemName = QStringLiteral("Kira"),
               const QString& payment = QStringLiteral("Nakit")) {
        // An empty grup or carino is stored as NULL, not as empty text.
        exec(QStringLiteral(
                 "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, TUTAR, GRUP, CARINO, ODEMETURU, "
                 "ODEMEAD, ISLEMTUR, PARABIRIMI) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'TL')"),
             {sira, operation, day, amount, grup.isEmpty() ? QVariant() : QVariant(grup),
              carino.isEmpty() ? QVariant() : QVariant(carino), item, itemName, payment});
    }
    void expense(int sira, double amount, const QDate& day, const QString& grup = {},
                 const QString& carino = {}) {
        entry(accounting::kExpenseOperation, sira, amount, day, grup, carino);
    }
    void income(int sira, double amount, const QDate& day, const QString& grup = {},
                const QString& carino = {}) {
        entry(accounting::kIncomeOperation, sira, amount, day, grup, carino);
    }
    void item(const QString& table, int sira, const QString& number, const QString& name) {
        // A placeholder can't stand for a table name, so the name is put into the statement's
        // text.
        exec(QStringLiteral("INSERT INTO %1 (SIRA, GRUPAD, ACIKLAMA) VALUES (?, ?, ?)").arg(table),
             {sira, number, name});
    }
    // The surname is fixed: a customer named Elif is listed as "Elif Demir".
    void customer(int sira, const QString& code, const QString& name, const QString& institution = {}) {
        exec(QStringLiteral(
                 "INSERT INTO KART (SIRA, CARIKODU, ADI, SOYADI, KOOPID) VALUES (?, ?, ?, 'Demir', ?)"),
             {sira, code, name, institution.isEmpty() ? QVariant() : QVariant(institution)});
    }
    // A customer's service line: paid amount TUTAR of BORCTUTAR.
    void line(int sira, int card, double paid, const QDate& day, double owed = -1,
              const QString& practitioner = QStringLiteral("Şule"),
              const QString& payment = QStringLiteral("Nakit")) {
        // A negative owed means paid in full: the debt equals the payment and nothing remains.
        // Paid 300 of 500 stores 200 as remaining.
        exec(QStringLiteral(
                 "INSERT INTO BORC (SIRA, KARTID, ISLEMTIPI, ISLEMTAR, TUTAR, BORCTUTAR, KALANTUTAR, "
                 "ODEMETURU, ODEMEAD, PERSONEL, ISLEMTUR, PARABIRIMI, ADI, SOYADI) VALUES (?, ?, "
                 "'Lazer Epilasyon', ?, ?, ?, ?, 'L1', 'Bacak', ?, ?, 'TL', 'Elif', 'Demir')"),
             {sira, card, day, paid, owed < 0 ? paid : owed, owed < 0 ? 0.0 : owed - paid, practitioner,
              payment});
    }

    // The report's text as pdftotext reads it ("" when nothing was printed).
    QString printed(const accounting::PrintJob& job) {
        // The counter is shared by all fixtures of the run, so each report gets a file name of its
        // own.
        static int n = 0;
        const QString path = testsupport::scratchDir() + QStringLiteral("/report%1.pdf").arg(++n);
        reports::ReportContext context;
        context.institutionTitle = QStringLiteral("Lavinta Güzellik");
        if (!reports::exportPdf(job.tpl, job.data, context, path))
            return {};
        // Runs of spaces and line breaks become one space, so a test can search for a phrase
        // whatever the layout.
        return pdftest::text(path).simplified();
    }
};

// The reports a screen previews, read back as text, in order.
struct PreviewTexts {
    // The handler keeps this object's address, so the object must stay in place while the fixture
    // can still show previews. Declare it after the fixture.
    explicit PreviewTexts(AccountFixture& f) {
        f.messages.onPreview([this, &f](PrintPreview& shown) {
            // A cast to a reference throws when the preview is not a report document, so another
            // kind of preview can't pass unnoticed.
            auto& document = dynamic_cast<reports::ReportDocument&>(shown);
            texts << f.printed({document.report(), document.data()});
            return true;
        });
    }
    QStringList texts;
};
