/*
 * Checks how single values, lists of changed columns and whole history entries turn into the text
 * that is kept and shown. Each data function fills named rows, and the test of the same name runs
 * once per row. Column lists are packed to text and read back, have chosen values blanked, and are
 * laid out as lines that depend on the kind of entry. Through all of it a null text, an empty text
 * and a flag without values must stay distinguishable.
 */
#include "audit/HistoryLines.h"
#include "audit/TrailValues.h"

#include <QtTest>

using audit::ColumnChange;

// The values of the trail as kept and shown, without a database.
class TrailValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueText_data();
    void valueText();
    void packedColumnsComeBackAsWritten();
    void blankingKeepsTheColumnAndTheOtherValues();
    void linesOfEachKind_data();
    void linesOfEachKind();
};

void TrailValues::valueText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("empty text") << QVariant(QString("")) << QString("");
    QTest::newRow("text") << QVariant(QStringLiteral("Işıl Çağ")) << QStringLiteral("Işıl Çağ");
    // A whole amount shows neither decimals nor a grouping point, so 1500.0 reads 1500, while
    // 1234.56 gets both.
    QTest::newRow("whole amount") << QVariant(1500.0) << QStringLiteral("1500");
    QTest::newRow("amount with kuruş") << QVariant(1234.56) << QStringLiteral("1.234,56");
    QTest::newRow("negative") << QVariant(-0.5) << QStringLiteral("-0,5");
    QTest::newRow("integer") << QVariant(42) << QStringLiteral("42");
    QTest::newRow("date") << QVariant(QDate(2026, 3, 9)) << QStringLiteral("09.03.2026");
    QTest::newRow("moment") << QVariant(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)))
                            << QStringLiteral("09.03.2026 14:05:07");
    // Raw bytes are expected to be read as UTF-8, so the two bytes of Ş come back as one letter.
    QTest::newRow("text blob bytes") << QVariant(QStringLiteral("Şeker hastası").toUtf8())
                                     << QStringLiteral("Şeker hastası");
}

void TrailValues::valueText() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    const QString got = audit::valueText(value);
    // QString counts null and empty as equal, so this comparison alone would accept a null where
    // an empty text is due.
    QCOMPARE(got, text);
    QCOMPARE(got.isNull(), text.isNull()); // NULL and an empty text stay apart
}

void TrailValues::packedColumnsComeBackAsWritten() {
    // After name, before and after come three flags: the first marks a picture, the second a
    // blanked value, the third a password, as the lines expected in linesOfEachKind show.
    const QList<ColumnChange> columns = {
        {QStringLiteral("TUTAR"), QStringLiteral("100"), QStringLiteral("120")},
        {QStringLiteral("ACIKLAMA"), QString(), QStringLiteral("")},
        {QStringLiteral("NOT"), QStringLiteral("\"tırnak\" ve ; ile\nsatır"), QString()},
        {QStringLiteral("RESIM"), {}, {}, true},
        {QStringLiteral("ADI"), {}, {}, false, true},
        {QStringLiteral("PAROLA"), {}, {}, false, false, true},
    };
    const QList<ColumnChange> back = audit::unpackColumns(audit::packColumns(columns));
    QCOMPARE(back, columns);
    // Comparing strings cannot tell null from empty, so the pair in ACIKLAMA, null before and
    // empty after, is checked by hand.
    QCOMPARE(back.at(1).before.isNull(), true);
    QCOMPARE(back.at(1).after.isNull(), false);
    // The readable form shows null and empty alike, as nothing on either side of the arrow; only
    // the packed form keeps them apart.
    QCOMPARE(audit::readableColumns(audit::packColumns(columns.mid(0, 2))),
             QStringLiteral("TUTAR: 100 → 120\nACIKLAMA:  → "));
    // Text that cannot be unpacked gives an empty list, just as a null text does.
    QVERIFY(audit::unpackColumns(QStringLiteral("bozuk")).isEmpty());
    QVERIFY(audit::unpackColumns(QString()).isEmpty());
}

void TrailValues::blankingKeepsTheColumnAndTheOtherValues() {
    QList<ColumnChange> columns = {
        {QStringLiteral("ADI"), QStringLiteral("AYŞE"), QStringLiteral("AYŞEGÜL")},
        {QStringLiteral("TUTAR"), QStringLiteral("100"), QStringLiteral("120")},
        {QStringLiteral("EVCEP"), QString(), QString()},
    };
    // Answers true for a column whose values must go, here ADI and EVCEP; TUTAR has to come
    // through unchanged.
    const auto personal = [](const QString& c) { return c != QLatin1String("TUTAR"); };
    QVERIFY(audit::blankValues(columns, personal));
    QCOMPARE(columns.size(), 3);
    // The parentheses around the braces are needed, as the preprocessor would otherwise split
    // their commas into further macro arguments.
    QCOMPARE(columns.at(0), (ColumnChange{QStringLiteral("ADI"), QString(), QString(), false, true}));
    QCOMPARE(columns.at(1),
             (ColumnChange{QStringLiteral("TUTAR"), QStringLiteral("100"), QStringLiteral("120")}));
    QVERIFY(!columns.at(2).blanked);                 // nothing was there to blank
    QVERIFY(!audit::blankValues(columns, personal)); // once blanked, nothing is left to do
}

void TrailValues::linesOfEachKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<ColumnChange>>("columns");
    QTest::addColumn<QStringList>("lines"); // column|before|after
    const QList<ColumnChange> changed = {
        {QStringLiteral("TUTAR"), QStringLiteral("100"), QStringLiteral("120")},
        {QStringLiteral("RESIM"), {}, {}, true},
        {QStringLiteral("ADI"), {}, {}, false, true},
        {QStringLiteral("PAROLA"), {}, {}, false, false, true}};
    QTest::newRow("change") << QStringLiteral("değişiklik") << changed
                            << QStringList{"TUTAR|100|120", "RESIM||(resim değişti)",
                                           "ADI|(anonimleştirildi)|(anonimleştirildi)",
                                           "PAROLA||(parola değişti)"};
    // The same picture flag reads as deleted here and as changed above, since the wording follows
    // the kind of entry.
    QTest::newRow("delete") << QStringLiteral("silme") << QList<ColumnChange>{{"RESIM", {}, {}, true}}
                            << QStringList{"RESIM||(resim silindi)"};
    QTest::newRow("read") << QStringLiteral("okuma") << QList<ColumnChange>{}
                          << QStringList{"Okunan Sayfa||Ön Görüşme İşlemi"};
    // The row count lands in the before part and the statement in the after part.
    QTest::newRow("statement") << QStringLiteral("konsol") << QList<ColumnChange>{}
                               << QStringList{"Komut|3 satır|DELETE FROM BORC WHERE SIRA = 5"};
    // An entry without columns still gives one line, its three parts empty, so user and kind are
    // not lost.
    QTest::newRow("nothing left") << QStringLiteral("yeni") << QList<ColumnChange>{} << QStringList{"||"};
}

void TrailValues::linesOfEachKind() {
    QFETCH(QString, kind);
    QFETCH(QList<ColumnChange>, columns);
    QFETCH(QStringList, lines);
    // Page, statement and row count are set for every kind, so the expected lines also prove that
    // a kind ignores the fields it does not show.
    audit::HistoryEntry e;
    e.kind = kind;
    e.user = QStringLiteral("Deniz Yılmaz");
    e.table = QStringLiteral("BORC");
    e.columns = columns;
    e.page = QStringLiteral("Ön Görüşme İşlemi");
    e.statement = QStringLiteral("DELETE FROM BORC WHERE SIRA = 5");
    e.rows = 3;
    QStringList got;
    for (const audit::HistoryLine& l : audit::linesOf(e)) {
        QCOMPARE(l.user, e.user);
        QCOMPARE(l.kind, kind);
        got << l.column + QLatin1Char('|') + l.before + QLatin1Char('|') + l.after;
    }
    QCOMPARE(got, lines);
}

QTEST_GUILESS_MAIN(TrailValues)
#include "tst_trailvalues.moc"
