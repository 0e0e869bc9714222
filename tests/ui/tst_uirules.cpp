/*
 * Checks the rules for raising letters, reading typed dates and numbers, showing values and
 * comparing money, by calling plain functions with tables of input and expected output. QTest
 * pairs each test with the function of the same name ending in _data and runs it once per row.
 * Enum values travel through the tables as int, to be cast back or compared as int. The tests
 * share no state, so their order does not matter.
 */
#include "db/Win1254.h"
#include "ui/DateEdit.h"
#include "ui/Formats.h"
#include "ui/TextRules.h"

#include <QDate>
#include <QTest>
#include <cmath>

class TestUiRules : public QObject {
    Q_OBJECT
private slots:
    void upperAsciiOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("raised");
        QTest::newRow("latin") << "ayse kaya"
                               << "AYSE KAYA";
        // Only a to z change: l and k are raised, while ı lies outside ASCII and is kept.
        QTest::newRow("dotless i stays") << "ılık"
                                         << "ıLıK";
        // Turkish would raise i to İ; here it becomes the plain ASCII I, unlike in upperTurkish
        // below.
        QTest::newRow("dotted i raised as I") << "iz"
                                              << "IZ";
        QTest::newRow("turkish letters stay") << "şçğöü"
                                              << "şçğöü";
        QTest::newRow("mixed") << "ayşe çiçek"
                               << "AYşE çIçEK";
        QTest::newRow("capitals, digits, signs stay") << "İĞ 12-b/ç"
                                                      << "İĞ 12-B/ç";
        QTest::newRow("empty") << ""
                               << "";
    }
    void upperAsciiOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, raised);
        QCOMPARE(ui::upperAsciiOnly(typed), raised);
    }

    // Names typed, imported and shown in capitals: the Turkish pairs, one character for one, and
    // nothing the Windows Turkish code page (the columns' storage) cannot hold.
    void upperTurkish_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("raised");
        QTest::newRow("turkish letters raised") << "çağlar"
                                                << "ÇAĞLAR";
        // Both i's take the dot with them. General Unicode raising would give ISMAIL, a different
        // spelling in Turkish.
        QTest::newRow("dotted i to İ") << "ismail"
                                       << "İSMAİL";
        QTest::newRow("dotless i to I") << "ılık ışık"
                                        << "ILIK IŞIK";
        QTest::newRow("every small turkish letter") << "çğıöşüi"
                                                    << "ÇĞIÖŞÜİ";
        // Raising text that is already in capitals leaves it alone, so a stored name can pass
        // through again unchanged.
        QTest::newRow("stored capitals stay") << "İĞ IŞIK 12-b/ç"
                                              << "İĞ IŞIK 12-B/Ç";
        // Ÿ is outside Latin-1 but part of the Windows Turkish code page, so ÿ may be raised.
        QTest::newRow("western letters of the code page") << "éàÿ"
                                                          << "ÉÀŸ";
        // The capital of µ is the Greek Μ, which the code page lacks. The sign is therefore kept
        // while the m beside it is raised.
        QTest::newRow("capital outside the code page stays") << "5µm"
                                                             << "5µM";
        // Full Unicode raising turns ß into SS, which would make the text longer than what was
        // typed and break the one-for-one rule.
        QTest::newRow("sharp s stays one letter") << "straße"
                                                  << "STRAßE";
        QTest::newRow("empty") << ""
                               << "";
    }
    void upperTurkish() {
        QFETCH(QString, typed);
        QFETCH(QString, raised);
        const QString result = ui::upperTurkish(typed);
        QCOMPARE(result, raised);
        // Holds for every row, so a new row must use only characters that the code page can store.
        QVERIFY(db::fitsWin1254(result));
    }

    // Empty and NoDate both come with an invalid date; only the kind tells a field left blank from
    // one with an unusable entry.
    void parseTypedDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        const int empty = int(ui::TypedDate::Kind::Empty), date = int(ui::TypedDate::Kind::Date),
                  none = int(ui::TypedDate::Kind::NoDate);
        QTest::newRow("dotted") << "14.03.1985" << date << QDate(1985, 3, 14);
        // Without dots the digits are cut by position, 14 03 1985, which takes exactly eight of
        // them.
        QTest::newRow("without dots") << "14031985" << date << QDate(1985, 3, 14);
        QTest::newRow("short day and month") << "1.3.1985" << date << QDate(1985, 3, 1);
        QTest::newRow("blanks around") << " 01.12.2024 " << date << QDate(2024, 12, 1);
        QTest::newRow("leap day") << "29.02.2024" << date << QDate(2024, 2, 29);
        // 2023 has no 29 February. The entry is refused, not moved on to 1 March.
        QTest::newRow("no leap day") << "29.02.2023" << none << QDate();
        QTest::newRow("no such day") << "31.02.2020" << none << QDate();
        QTest::newRow("day zero") << "00.01.2020" << none << QDate();
        QTest::newRow("no such month") << "14.13.2020" << none << QDate();
        // The century is not guessed: 85 becomes neither 1985 nor 2085.
        QTest::newRow("two-digit year") << "14.03.85" << none << QDate();
        // Seven digits do not tell whether the day is 1 or 14, so nothing is read.
        QTest::newRow("short without dots") << "1431985" << none << QDate();
        QTest::newRow("one dot missing") << "14.031985" << none << QDate();
        QTest::newRow("empty") << "" << empty << QDate();
        // Blanks count as nothing typed, which keeps a field holding only spaces from being
        // reported as a wrong date.
        QTest::newRow("blanks only") << "  " << empty << QDate();
    }
    void parseTypedDate() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QDate, date);
        const ui::TypedDate parsed = ui::parseTypedDate(typed);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.date, date);
    }

    // Money has dots between thousands, a comma, two decimals and the unit. Number and Auto show
    // no grouping and only the decimals that are there.
    void formatValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money grouped") << QVariant(1234.56) << int(ui::Format::Money) << "1.234,56 TL";
        QTest::newRow("money millions")
            << QVariant(1234567.891) << int(ui::Format::Money) << "1.234.567,89 TL";
        QTest::newRow("money negative") << QVariant(-1234.5) << int(ui::Format::Money) << "-1.234,50 TL";
        QTest::newRow("money whole") << QVariant(7) << int(ui::Format::Money) << "7,00 TL";
        // A null amount shows as nothing, so it can be told from a real zero, which is "0,00 TL".
        QTest::newRow("money null") << QVariant() << int(ui::Format::Money) << "";
        QTest::newRow("number") << QVariant(12.5) << int(ui::Format::Number) << "12,5";
        // Numbers and counts are identifiers as often as quantities: no grouping, and a whole
        // float (customer numbers live in float columns) without a fraction.
        QTest::newRow("number integer") << QVariant(12345) << int(ui::Format::Number) << "12345";
        QTest::newRow("whole float number") << QVariant(1042.0) << int(ui::Format::Number) << "1042";
        QTest::newRow("fraction ungrouped") << QVariant(1234.5) << int(ui::Format::Number) << "1234,5";
        // The sum is 0.30000000000000004 as a double; the digits beyond its useful precision must
        // not reach the screen.
        QTest::newRow("float noise trimmed") << QVariant(0.1 + 0.2) << int(ui::Format::Number) << "0,3";
        QTest::newRow("auto whole float") << QVariant(20000.0) << int(ui::Format::Auto) << "20000";
        // Text may arrive as raw bytes; they are decoded as UTF-8, or the Turkish letters would
        // come out as pairs of wrong characters.
        QTest::newRow("text blob bytes")
            << QVariant(QStringLiteral("Şükrü İğdır").toUtf8()) << int(ui::Format::Text) << "Şükrü İğdır";
        QTest::newRow("check has no text")
            << QVariant(QStringLiteral("True")) << int(ui::Format::Check) << "";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 7)) << int(ui::Format::Date) << "07.03.2024";
        QTest::newRow("auto date") << QVariant(QDate(2024, 12, 31)) << int(ui::Format::Auto) << "31.12.2024";
        QTest::newRow("auto text") << QVariant(QStringLiteral("Şule")) << int(ui::Format::Auto) << "Şule";
        // Money is shown rounded to kuruş: a float residue is no "-0,00 TL".
        QTest::newRow("money residue below zero")
            << QVariant(107.9892 - (99.99 + 99.99 * 8 / 100.0)) << int(ui::Format::Money) << "0,00 TL";
        QTest::newRow("money a third of a kuruş below zero")
            << QVariant(-0.004) << int(ui::Format::Money) << "0,00 TL";
        QTest::newRow("money half a kuruş up") << QVariant(2.345) << int(ui::Format::Money) << "2,35 TL";
        // Halves go away from zero on both sides: 2.345 to 2,35 and -2.345 to -2,35.
        QTest::newRow("money half a kuruş down, negative")
            << QVariant(-2.345) << int(ui::Format::Money) << "-2,35 TL";
        // The nearest double to 1.005 lies slightly below it, so simply rounding the binary value
        // would give 1,00. The decimal value as written decides.
        QTest::newRow("money 1,005") << QVariant(1.005) << int(ui::Format::Money) << "1,01 TL";
    }
    void formatValue() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatValue(value, ui::Format(format)), shown);
    }

    // The program's one reading of typed numbers: the Turkish comma, thousands only in groups of
    // three, nothing guessed at.
    void readTypedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        const int empty = int(ui::TypedNumber::Empty), number = int(ui::TypedNumber::Number),
                  none = int(ui::TypedNumber::NotANumber);
        QTest::newRow("whole") << "1500" << number << 1500.0;
        QTest::newRow("comma fraction") << "1250,50" << number << 1250.5;
        // A dot before exactly three digits separates thousands, so this is 1500 and not one and a
        // half.
        QTest::newRow("thousands") << "1.500" << number << 1500.0;
        QTest::newRow("thousands and fraction") << "1.250,5" << number << 1250.5;
        QTest::newRow("millions") << "1.234.567,89" << number << 1234567.89;
        QTest::newRow("negative") << "-12,5" << number << -12.5;
        QTest::newRow("negative thousands") << "-1.000" << number << -1000.0;
        QTest::newRow("fraction alone") << ",5" << number << 0.5;
        QTest::newRow("zero point five") << "0,5" << number << 0.5;
        // Accepted because the user may still be typing the decimals.
        QTest::newRow("comma not followed yet") << "5," << number << 5.0;
        QTest::newRow("blanks around") << "  42 " << number << 42.0;
        QTest::newRow("many decimals") << "46,2962962963" << number << 46.2962962963;
        QTest::newRow("minus zero is zero") << "-0" << number << 0.0;
        QTest::newRow("empty") << "" << empty << 0.0;
        QTest::newRow("blanks") << "   " << empty << 0.0;
        // Two digits after the dot make no thousands group. Reading 99.99 or 9999 would be a
        // guess, so the entry is refused.
        QTest::newRow("point as the decimal sign") << "99.99" << none << 0.0;
        QTest::newRow("point before one digit") << "1.5" << none << 0.0;
        QTest::newRow("point before two digits") << "1.50" << none << 0.0;
        QTest::newRow("group of four") << "1.5000" << none << 0.0;
        QTest::newRow("first group too long") << "1234.567" << none << 0.0;
        // A number with groups cannot start with a zero group; 0.500 might be meant as a half.
        QTest::newRow("leading zero group") << "0.500" << none << 0.0;
        QTest::newRow("point first") << ".5" << none << 0.0;
        QTest::newRow("uneven groups") << "12.34.567" << none << 0.0;
        QTest::newRow("point after the comma") << "1,234.5" << none << 0.0;
        QTest::newRow("two commas") << "1,2,3" << none << 0.0;
        QTest::newRow("exponent") << "1e5" << none << 0.0;
        QTest::newRow("letters") << "12a" << none << 0.0;
        QTest::newRow("words") << "üç" << none << 0.0;
        QTest::newRow("blank inside") << "1 500" << none << 0.0;
        QTest::newRow("plus sign") << "+5" << none << 0.0;
        QTest::newRow("two minus signs") << "--5" << none << 0.0;
        QTest::newRow("minus alone") << "-" << none << 0.0;
        QTest::newRow("comma alone") << "," << none << 0.0;
        // These are Arabic-Indic digits. Unicode classes them as digits, but only 0 to 9 are read.
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << none << 0.0;
        // A 1 with 400 zeros exceeds the largest double, about 1.8e308, and must be refused, not
        // returned as infinity.
        QTest::newRow("beyond a double")
            << QStringLiteral("1") + QString(400, QLatin1Char('0')) << none << 0.0;
    }
    void readTypedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(double, value);
        // No row expects -1, so a Number result that leaves the output unwritten fails the
        // comparison. For other kinds the value is not checked, and the 0.0 in those rows is only
        // filler.
        double read = -1;
        QCOMPARE(int(ui::readTypedNumber(typed, &read)), kind);
        if (kind == int(ui::TypedNumber::Number)) {
            QCOMPARE(read, value);
            // Needed because -0.0 equals 0.0 in a comparison. A sign bit is allowed only on a
            // value other than zero, so "-0" must give a plain zero.
            QVERIFY(!std::signbit(read) || read != 0);
        }
    }

    void quotedStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("short") << "Kontrol seansı"
                               << "Kontrol seansı";
        // The limit itself still fits: forty characters are returned whole, without the ellipsis.
        QTest::newRow("exactly forty") << QString(40, QLatin1Char('a')) << QString(40, QLatin1Char('a'));
        // The ellipsis comes on top of the forty characters kept, so the result is 41 long.
        QTest::newRow("long") << QString(5000, QLatin1Char('b'))
                              << QString(40, QLatin1Char('b')) + QChar(0x2026);
        // The emoji takes two UTF-16 units, at places 40 and 41. Cutting after 40 would leave half
        // a pair, so the cut moves back to 39.
        QTest::newRow("never half a character")
            << QString(39, QLatin1Char('c')) + QStringLiteral("\U0001F600") + QStringLiteral("dd")
            << QString(39, QLatin1Char('c')) + QChar(0x2026);
    }
    void quotedStart() {
        QFETCH(QString, text);
        QTEST(ui::quotedStart(text), "quoted");
    }

    void moneyEditText_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // In an edit field there is neither grouping nor unit: 1234.5 is "1234,50" here but
        // "1.234,50 TL" from formatValue.
        QTest::newRow("ungrouped") << 1234.5 << "1234,50";
        QTest::newRow("residue") << -1e-9 << "0,00";
        QTest::newRow("rounded") << 46.2962962963 << "46,30";
    }
    void moneyEditText() {
        QFETCH(double, amount);
        QTEST(ui::moneyEditText(amount), "shown");
        // Amounts are the same money when they agree in whole kuruş: 46.2962962963 matches its
        // rounded 46.30, although the doubles differ.
        QVERIFY(ui::sameMoney(amount, ui::roundedToKurus(amount)));
    }

    void isChecked_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("NULL") << QVariant() << false;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("zero") << QVariant(0) << false;
        // Text counts as checked only when it is the stored word True; being non-empty is not
        // enough.
        QTest::newRow("any other text") << QVariant(QStringLiteral("Evet")) << false;
    }
    void isChecked() {
        QFETCH(QVariant, stored);
        QFETCH(bool, checked);
        QCOMPARE(ui::isChecked(stored), checked);
    }
};

// The tests call functions and create no widgets, so a QCoreApplication is enough and no display
// is needed. A test that builds a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestUiRules)
#include "tst_uirules.moc"
