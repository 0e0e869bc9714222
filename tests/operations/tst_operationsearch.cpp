#include "LineFixture.h"
#include "operations/OperationStore.h"

#include <QtTest>

using namespace operations;

Q_DECLARE_METATYPE(operations::OperationFilter)

namespace {
// The amounts of the lines a filter finds, in the order asked for.
QStringList amountsFound(DmFixture& f, const OperationFilter& filter, const QString& order = {}) {
    reports::ReportData data;
    const Query q = detailQuery({QStringLiteral("TUTAR")}, filter, order);
    const db::Outcome o = readReport(f.dm->database(), q, {QStringLiteral("TUTAR")}, data);
    if (!o)
        qFatal("%s", qPrintable(o.serverError));
    QStringList out;
    for (const QVariantList& row : data.rows)
        out << QString::number(row.at(0).toDouble());
    return out;
}
} // namespace

class OperationSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data();
    void conditions();
};

void OperationSearch::conditions_data() {
    QTest::addColumn<OperationFilter>("filter");
    QTest::addColumn<QStringList>("found"); // amounts, in the lines' order of SIRA
    const QStringList all = {"100", "100.004", "99.99", "250", "40"};
    QTest::newRow("no box filled: every customer line, never a general entry") << OperationFilter{} << all;
    QTest::newRow("amount 100 to 100: exactly 100 as shown")
        << OperationFilter{.amountFrom = 100, .amountTo = 100} << QStringList{"100", "100.004"};
    QTest::newRow("amount with one end adds nothing") << OperationFilter{.amountFrom = 100} << all;
    QTest::newRow("date range, both ends included")
        << OperationFilter{.from = QDate(2026, 3, 2), .to = QDate(2026, 3, 3)} << QStringList{"99.99", "250"};
    QTest::newRow("date with one end adds nothing") << OperationFilter{.to = QDate(2026, 3, 1)} << all;
    QTest::newRow("practitioner") << OperationFilter{.practitioner = QStringLiteral("Çağrı Öztürk")}
                                  << QStringList{"250"};
    QTest::newRow("kind and payment method")
        << OperationFilter{.kind = QStringLiteral("Botox"), .paymentMethod = QStringLiteral("Kredi Kartı")}
        << QStringList{"40"};
    QTest::newRow("currency and result")
        << OperationFilter{.currency = QStringLiteral("€"), .result = QStringLiteral("İşlem Beklemede")}
        << QStringList{"99.99"};
    QTest::newRow("card's surname") << OperationFilter{.surname = QStringLiteral("Demir")}
                                    << QStringList{"250", "40"};
    QTest::newRow("customer number") << OperationFilter{.customerNumber = QStringLiteral("1")}
                                     << QStringList{"100", "100.004", "99.99"};
    // Longer than the column: nothing can match, and the server is not asked to compare it.
    QTest::newRow("service longer than its column")
        << OperationFilter{.service = QString(71, QLatin1Char('x'))} << QStringList{};
}

void OperationSearch::conditions() {
    QFETCH(OperationFilter, filter);
    QFETCH(QStringList, found);
    DmFixture f;
    addCustomer(f, 1, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
    addCustomer(f, 2, QStringLiteral("Fatma"), QStringLiteral("Demir"));
    f.inOneUnit([&] {
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 1), .amount = 100});
        addLine(f, {.kartid = 1, .date = QDate(2026, 3, 1), .amount = 100.004});
        addLine(f, {.kartid = 1,
                    .date = QDate(2026, 3, 2),
                    .amount = 99.99,
                    .currency = QStringLiteral("€"),
                    .result = QStringLiteral("İşlem Beklemede")});
        addLine(f, {.kartid = 2,
                    .date = QDate(2026, 3, 3),
                    .practitioner = QStringLiteral("Çağrı Öztürk"),
                    .amount = 250});
        addLine(f, {.kartid = 2,
                    .date = QDate(2026, 3, 4),
                    .kind = QStringLiteral("Botox"),
                    .amount = 40,
                    .method = QStringLiteral("Kredi Kartı")});
        // A general entry matches every condition but is never listed.
        addLine(f, {.kartid = 0, .date = QDate(2026, 3, 1), .amount = 100});
    });
    QCOMPARE(amountsFound(f, filter, QStringLiteral("b.SIRA")), found);
}

QTEST_MAIN(OperationSearch)
#include "tst_operationsearch.moc"
