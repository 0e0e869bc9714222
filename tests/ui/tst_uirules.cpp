#include "ui/Formats.h"
#include "ui/TextRules.h"

#include <QDate>
#include <QTest>

class TestUiRules : public QObject {
    Q_OBJECT
private slots:
    void upperAsciiOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("raised");
        QTest::newRow("latin") << "ayse kaya"
                               << "AYSE KAYA";
        QTest::newRow("dotless i stays") << "ılık"
                                         << "ıLıK";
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

    void formatValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money grouped") << QVariant(1234.56) << int(ui::Format::Money) << "1.234,56 TL";
        QTest::newRow("money millions")
            << QVariant(1234567.891) << int(ui::Format::Money) << "1.234.567,89 TL";
        QTest::newRow("money negative") << QVariant(-1234.5) << int(ui::Format::Money) << "-1.234,50 TL";
        QTest::newRow("money whole") << QVariant(7) << int(ui::Format::Money) << "7,00 TL";
        QTest::newRow("money null") << QVariant() << int(ui::Format::Money) << "";
        QTest::newRow("number") << QVariant(12.5) << int(ui::Format::Number) << "12,5";
        QTest::newRow("number integer") << QVariant(12345) << int(ui::Format::Number) << "12.345";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 7)) << int(ui::Format::Date) << "07.03.2024";
        QTest::newRow("auto date") << QVariant(QDate(2024, 12, 31)) << int(ui::Format::Auto) << "31.12.2024";
        QTest::newRow("auto text") << QVariant(QStringLiteral("Şule")) << int(ui::Format::Auto) << "Şule";
    }
    void formatValue() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatValue(value, ui::Format(format)), shown);
    }

    void parseNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma decimal") << "12,5" << true << 12.5;
        QTest::newRow("grouped money") << "1.234,56 TL" << true << 1234.56;
        QTest::newRow("not a number") << "on iki" << false << 0.0;
    }
    void parseNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool parsed = false;
        const double v = ui::parseNumber(typed, &parsed);
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(v, value);
    }
};

QTEST_GUILESS_MAIN(TestUiRules)
#include "tst_uirules.moc"
