/*
 * Checks the text rules for customer cards and for bulk transfer as plain function calls, without
 * a database or a window. Most tests are pairs: a _data slot fills a table and Qt Test runs its
 * partner once per row. The small rules for names, mobiles and dates come first; checkTransfer is
 * then tested on whole boxes of pasted lines, where line n of each box belongs to the same
 * customer. It yields either records or a single error with a line number and a box title.
 */
#include "customers/CustomerRules.h"
#include "customers/TransferRules.h"

#include <QtTest>

using namespace customers;

class CustomerRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header_data();
    void header();
    void missingFields_data();
    void missingFields();
    void customerId_data();
    void customerId();
    void splitName_data();
    void splitName();
    void mobile_data();
    void mobile();
    void date_data();
    void date();
    void check_data();
    void check();
    void refusedCharacterIsNamed_data();
    void refusedCharacterIsNamed();
};

void CustomerRules::header_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("header");
    QTest::newRow("turkish capitals") << "ayşe"
                                      << "kaya"
                                      << "AYŞE KAYA";
    // Turkish capitals keep the two letters apart: i becomes İ and ı becomes I. Locale-neutral
    // upper-casing would turn "ismail" into ISMAIL.
    QTest::newRow("dotted and dotless i") << "ismail"
                                          << "ılgaz"
                                          << "İSMAİL ILGAZ";
    QTest::newRow("stored capitals") << "ŞÜKRÜ"
                                     << "ÇELİK"
                                     << "ŞÜKRÜ ÇELİK";
    // Transferred first names are stored with a trailing blank, as splitFullName returns them, so
    // the header must not add a second one.
    QTest::newRow("imported name keeps no double blank") << "AYŞE "
                                                         << "KAYA"
                                                         << "AYŞE KAYA";
    // With one part empty the header is the other part alone, with no blank at its edge.
    QTest::newRow("surname only") << ""
                                  << "KAYA"
                                  << "KAYA";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void CustomerRules::header() {
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QTEST(customerHeader(name, surname), "header");
}

void CustomerRules::missingFields_data() {
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<bool>("refused");
    QTest::newRow("complete") << QVariant(12) << "AYŞE"
                              << "KAYA" << false;
    QTest::newRow("no number") << QVariant() << "AYŞE"
                               << "KAYA" << true;
    QTest::newRow("no name") << QVariant(12) << ""
                             << "KAYA" << true;
    // A surname made only of blanks counts as empty.
    QTest::newRow("blank surname") << QVariant(12) << "AYŞE"
                                   << "  " << true;
}

// One fixed message covers all three fields, whichever is missing. An empty result means the card
// may be stored.
void CustomerRules::missingFields() {
    QFETCH(QVariant, number);
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QFETCH(bool, refused);
    const QString text = missingCardFields(number, name, surname);
    QCOMPARE(text, refused ? QStringLiteral("Lütfen Müşteri No, Adı ve Soyadı Alanını Boş Geçmeyiniz!")
                           : QString());
}

// SIRA is held as a double, yet its text must look like a whole number: 12.0 gives "12", with no
// decimals. A null key gives an empty text rather than "0".
void CustomerRules::customerId_data() {
    QTest::addColumn<QVariant>("sira");
    QTest::addColumn<QString>("text");
    QTest::newRow("double key") << QVariant(12.0) << "12";
    QTest::newRow("large") << QVariant(100000.0) << "100000";
    QTest::newRow("none") << QVariant() << "";
}

void CustomerRules::customerId() {
    QFETCH(QVariant, sira);
    QTEST(customerIdText(sira), "text");
}

// The line is cut at its first blank. The first word, with one trailing blank, becomes the name
// and the rest becomes the surname; both are put in Turkish capitals.
void CustomerRules::splitName_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::newRow("first blank kept with the name") << "AYŞE KAYA"
                                                    << "AYŞE "
                                                    << "KAYA";
    // Only the first word goes to the name, so a second first name ends up in the surname.
    QTest::newRow("two first names") << "ayşe nur kaya"
                                     << "AYŞE "
                                     << "NUR KAYA";
    // A single word is taken as the surname, which leaves the name empty.
    QTest::newRow("no blank") << "KAYA"
                              << ""
                              << "KAYA";
    QTest::newRow("tab between the words") << "AYŞE\tKAYA"
                                           << "AYŞE "
                                           << "KAYA";
    // Tabs count as blanks and a mixed run shrinks to one blank, so "NUR", blank, tab, blank,
    // "KAYA" becomes "NUR KAYA".
    QTest::newRow("tab and blanks in the surname") << "AYŞE\tNUR \t KAYA"
                                                   << "AYŞE "
                                                   << "NUR KAYA";
    QTest::newRow("several blanks") << "AYŞE   KAYA"
                                    << "AYŞE "
                                    << "KAYA";
    // U+00A0 looks like a blank but is a different character, and it must separate the words just
    // the same.
    QTest::newRow("no-break space") << QStringLiteral("AYŞE\u00A0KAYA") << "AYŞE "
                                    << "KAYA";
}

void CustomerRules::splitName() {
    QFETCH(QString, line);
    const auto [name, surname] = splitFullName(line);
    QTEST(name, "name");
    QTEST(surname, "surname");
}

void CustomerRules::mobile_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leading 0 dropped") << "05321234567"
                                       << "5321234567";
    // Only a leading 0 is removed; a number that already starts with 5 loses no digit.
    QTest::newRow("without trunk 0 kept whole") << "5321234567"
                                                << "5321234567";
    QTest::newRow("empty") << ""
                           << "";
}

void CustomerRules::mobile() {
    QFETCH(QString, line);
    QTEST(transferMobile(line), "stored");
}

void CustomerRules::date_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // null: not a date
    QTest::newRow("short form") << "05.03.1980" << QDate(1980, 3, 5);
    QTest::newRow("without leading zeros") << "5.3.1980" << QDate(1980, 3, 5);
    // The form is right but February has no 31st day, so the text is refused rather than moved
    // into March.
    QTest::newRow("no such day") << "31.02.1990" << QDate();
    QTest::newRow("month first") << "1980-03-05" << QDate();
    QTest::newRow("words") << "bilinmiyor" << QDate();
}

void CustomerRules::date() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QDate parsed;
    // The return value alone tells whether the text was a date. The output is compared only on
    // success, so nothing is asserted about it after a refusal.
    QCOMPARE(parseTransferDate(text, &parsed), date.isValid());
    if (date.isValid())
        QCOMPARE(parsed, date);
}

void CustomerRules::check_data() {
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("mobiles");
    QTest::addColumn<QString>("dates");
    QTest::addColumn<QString>("emails");
    QTest::addColumn<int>("records"); // -1: refused
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("box");
    // Two names with a final line end make two records, not three. The \r of each Windows line end
    // must not count as part of the text.
    QTest::newRow("good, Windows line ends, trailing newline") << "AYŞE KAYA\r\nALİ VELİ\r\n"
                                                               << "0532\r\n0533\r\n"
                                                               << "01.01.1990\r\n\r\n"
                                                               << "a@b\r\n\r\n"
                                                               << 2 << 0 << "";
    QTest::newRow("bad date on line 3") << "A B\nC D\nE F"
                                        << "1\n2\n3"
                                        << "01.01.1990\n\n31.02.1990"
                                        << "\n\n"
                                        << -1 << 3 << "Doğum Tarihi";
    QTest::newRow("mobile box one line short") << "A B\nC D\nE F"
                                               << "1\n2"
                                               << "\n\n"
                                               << "\n\n"
                                               << -1 << 3 << "Cep Tel";
    // An empty name between two filled ones is refused, because skipping it would hide a gap in
    // the pasted columns.
    QTest::newRow("empty name line in the middle") << "A B\n\nE F"
                                                   << "1\n2\n3"
                                                   << "\n\n"
                                                   << "\n\n"
                                                   << -1 << 2 << "Adı Soyadı";
    QTest::newRow("e-mail longer than its column")
        << "A B"
        << "1"
        << "" << QString(101, QLatin1Char('e')) << -1 << 1 << "E-Mail";
    // The name part is 25 letters plus the blank that splitting keeps, 26 characters in all.
    QTest::newRow("first name longer than its column")
        << QString(25, QLatin1Char('A')) + QStringLiteral(" B") << "1"
        << ""
        << "" << -1 << 1 << "Adı Soyadı";
    QTest::newRow("character outside the Turkish set") << "A B"
                                                       << "1"
                                                       << "" << QStringLiteral("x😀@y") << -1 << 1 << "E-Mail";
    // A byte-order mark is accepted as the very first character of a box. Anywhere later it is
    // refused, as refusedCharacterIsNamed shows.
    QTest::newRow("byte-order mark before the first name")
        << QStringLiteral("\uFEFFAYŞE KAYA\nALİ VELİ") << "1\n2"
        << "\n"
        << QStringLiteral("\uFEFFa@b\n") << 2 << 0 << "";
    // No name at all concerns the whole input rather than one line, so the reported line is 0.
    QTest::newRow("nothing to transfer") << "\n\n"
                                         << ""
                                         << ""
                                         << "" << -1 << 0 << "Adı Soyadı";
}

void CustomerRules::check() {
    QFETCH(QString, names);
    QFETCH(QString, mobiles);
    QFETCH(QString, dates);
    QFETCH(QString, emails);
    QFETCH(int, records);
    QFETCH(int, line);
    QFETCH(QString, box);
    // The other boxes have a line for every name.
    const QString blanks = QString(names.count(QLatin1Char('\n')), QLatin1Char('\n'));
    // The values are matched by position, so their order must follow the members of TransferInput.
    const TransferInput in{names, blanks, mobiles, dates, emails, blanks, blanks, blanks};
    const TransferCheck c = checkTransfer(in);
    if (records >= 0) {
        QVERIFY2(c.ok(), qPrintable(c.error));
        QCOMPARE(c.records.size(), records);
        return;
    }
    QVERIFY(!c.ok());
    // A refusal is all or nothing: good lines before the bad one must not be returned as records.
    QVERIFY(c.records.isEmpty());
    QCOMPARE(c.line, line);
    // The title is looked for with its quotation marks, so the same words elsewhere in the message
    // do not count.
    QVERIFY2(c.error.contains(QLatin1Char('"') + box + QLatin1Char('"')), qPrintable(c.error));
    if (line > 0)
        QVERIFY2(c.error.startsWith(QStringLiteral("%1. satır").arg(line)), qPrintable(c.error));
}

// Invisible characters are named by code point alone, since quoting them would show nothing.
// Visible ones are quoted and followed by their code point.
void CustomerRules::refusedCharacterIsNamed_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("named");
    QTest::newRow("zero-width space")
        << QStringLiteral("ayse\u200B@ornek.com") << "görünmeyen U+200B karakteri";
    QTest::newRow("byte-order mark inside the text")
        << QStringLiteral("ayse@\uFEFFornek.com") << "görünmeyen U+FEFF karakteri";
    QTest::newRow("right-to-left mark")
        << QStringLiteral("ayse\u200F@ornek.com") << "görünmeyen U+200F karakteri";
    // The emoji takes two UTF-16 units in a QString, but the message must give the one code point
    // U+1F600 and not two surrogates.
    QTest::newRow("emoji") << QStringLiteral("x😀@y") << "\"😀\" (U+1F600) karakteri";
    QTest::newRow("Arabic letter") << QStringLiteral("ش@y") << "\"ش\" (U+0634) karakteri";
}

void CustomerRules::refusedCharacterIsNamed() {
    QFETCH(QString, email);
    QFETCH(QString, named);
    // The boxes left as {} count as one empty line each, which matches the single name, so the
    // e-mail is the only thing to refuse.
    const TransferCheck c = checkTransfer({QStringLiteral("AYŞE KAYA"), {}, {}, {}, email, {}, {}, {}});
    QVERIFY(!c.ok());
    QCOMPARE(c.line, 1);
    QVERIFY2(c.error.contains(named), qPrintable(c.error));
    QVERIFY2(c.error.contains(QStringLiteral("\"E-Mail\"")), qPrintable(c.error));
}

QTEST_GUILESS_MAIN(CustomerRules)
#include "tst_customerrules.moc"
