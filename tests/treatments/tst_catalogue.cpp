/*
 * Drives the service catalogue form against the database of a DmFixture and then reads back the
 * TURTANIM rows and the recorded messages. Tests that need rows insert them before the form is
 * built, and expect to find them in it once it is shown. Input goes through the column's own
 * editor, so the path from keystroke to stored row is covered. The last test uses no form and
 * queries the lookup that feeds the treatment pickers.
 */
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"
#include "treatments/ServiceStore.h"
#include "treatments/Tfrmturtanim.h"
#include "treatments/TreatmentKind.h"
#include "ui/FormView.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace {
// The caller chooses SIRA, so a test can make the numbering disagree with the sort order. Columns
// missing from the list, such as PARABIRIMI, are left to the table's default.
void addService(DmFixture& f, int sira, const QString& group, const QString& code, const QString& name,
                double price = 100) {
    f.exec(
        QStringLiteral("INSERT INTO TURTANIM (SIRA, GRUPAD, TURAD, ACIKLAMA, FIYATI, KDV, INDIRIM, SEANSI) "
                       "VALUES (?, ?, ?, ?, ?, 18, 0, 1)"),
        {sira, group, code, name, price});
}
// The column has to be one edited by a combo box or a line edit; there is no third branch.
QString typed(Tfrmturtanim& s, const char* column) {
    QWidget* w = s.form()->editor(QString::fromLatin1(column));
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return qobject_cast<QLineEdit*>(w)->text();
}
void type(Tfrmturtanim& s, const char* column, const QString& text) {
    QWidget* w = s.form()->editor(QString::fromLatin1(column));
    // Keystrokes go to the line edit inside the combo box, which exists only while the combo box
    // is editable.
    if (auto* c = qobject_cast<QComboBox*>(w))
        w = c->lineEdit();
    typeText(w, text);
}
} // namespace

class Catalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyCatalogueOpensOnServiceOne();
    void opensOnTheLastService();
    void saveNeedsTheKind();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void pickersListOnlyTheirKind();
};

void Catalogue::emptyCatalogueOpensOnServiceOne() {
    DmFixture f;
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // With no rows the form opens in a new record, already numbered 1 and with TL as its currency.
    QCOMPARE(s.dataset().state(), ui::Dataset::State::Insert);
    QCOMPARE(typed(s, "SIRA"), QStringLiteral("1"));
    QCOMPARE(s.dataset().value("PARABIRIMI").toString(), QStringLiteral("TL"));
    QCOMPARE(s.dataset().value("KDV").toInt(), 0);
    QCOMPARE(s.dataset().value("INDIRIM").toInt(), 0);
    type(s, "GRUPAD", QStringLiteral("Lazer Epilasyon"));
    type(s, "TURAD", QStringLiteral("L-01"));
    type(s, "ACIKLAMA", QStringLiteral("Tüm Bacak Lazer"));
    QVERIFY(s.save());
    QCOMPARE(f.messages.last(), QStringLiteral("Bilgileri Kayıt Edildi"));
    const QList<db::Row> rows =
        f.rows("SELECT SIRA, GRUPAD, TURAD, ACIKLAMA, PARABIRIMI, KDV, INDIRIM FROM TURTANIM");
    // Cells are addressed by their place in the SELECT list, so a column added in the middle
    // shifts these indexes.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toInt(), 1);
    QCOMPARE(rows.first().at(1).toString(), QStringLiteral("Lazer Epilasyon"));
    QCOMPARE(rows.first().at(3).toString(), QStringLiteral("Tüm Bacak Lazer"));
    QCOMPARE(rows.first().at(4).toString(), QStringLiteral("TL"));
    QCOMPARE(rows.first().at(5).toInt(), 0);
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(ui::saveScreenshot(&s, dir + QStringLiteral("/Tfrmturtanim.png")));
}

void Catalogue::opensOnTheLastService() {
    DmFixture f;
    // The laser service has the lowest number: sorting by SIRA would end on 3, sorting by GRUPAD
    // ends on 1, and the check below tells the two apart.
    addService(f, 1, "Lazer Epilasyon", "L-01", "Koltuk Altı");
    addService(f, 2, "Botox", "B-01", "Alın");
    addService(f, 3, "Kavitasyon", "K-01", "Karın");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.dataset().rowCount(), 3);
    // Ordered by kind: Botox, Kavitasyon, Lazer Epilasyon; the last is the laser service.
    QCOMPARE(s.dataset().value("SIRA").toInt(), 1);
    QCOMPARE(s.grid()->cellText(0, "GRUPAD"), QStringLiteral("Botox"));
}

void Catalogue::saveNeedsTheKind() {
    DmFixture f;
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    type(s, "ACIKLAMA", QStringLiteral("Adı olan, türü olmayan"));
    QVERIFY(!s.save());
    QVERIFY(f.messages.texts().contains(QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!")));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM TURTANIM").toInt(), 0);
    // The typed name is still there for the correction.
    QCOMPARE(typed(s, "ACIKLAMA"), QStringLiteral("Adı olan, türü olmayan"));
}

void Catalogue::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    // Two rows are seeded, so yes leaves 2 - 1 = 1 and no leaves 2.
    QTest::newRow("Evet deletes") << true << 1;
    QTest::newRow("Hayır keeps") << false << 2;
}

void Catalogue::deleteAsksFirst() {
    QFETCH(bool, yes);
    DmFixture f;
    addService(f, 1, "Botox", "B-01", "Alın");
    addService(f, 2, "Botox", "B-02", "Kaş Arası");
    Tfrmturtanim s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // The answer has to be queued first, because the question is asked and answered inside
    // deleteRecord().
    f.messages.answerNext(yes);
    s.deleteRecord();
    // Comparing the whole list also catches a question that is asked twice.
    QCOMPARE(f.messages.texts(testsupport::RecordingMessages::Kind::Question),
             QStringList{ui::texts::deleteQuestion()});
    QTEST(f.scalar("SELECT COUNT(*) FROM TURTANIM").toInt(), "left");
}

void Catalogue::pickersListOnlyTheirKind() {
    DmFixture f;
    addService(f, 1, "Lazer Epilasyon", "L-02", "Tüm Bacak");
    addService(f, 2, "Genel Gider Masrafları", "G-01", "Kira");
    addService(f, 3, "Lazer Epilasyon", "L-01", "Bıyık");
    addService(f, 4, "Biorezonans", "BR-1", "Alerji Testi");
    QList<db::Row> rows;
    QString error;
    QVERIFY(treatments::servicesOf(f.dm->database(), "Lazer Epilasyon", treatments::laserKind().pickerOrder,
                                   &rows, &error));
    // Laser services are sorted by ACIKLAMA, so Bıyık comes first although it was inserted after
    // Tüm Bacak. Cell 0 is the code, cell 1 the name.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Bıyık"));
    for (const treatments::TreatmentKind& k : treatments::treatmentKinds()) {
        QVERIFY(treatments::servicesOf(f.dm->database(), k.serviceKind, k.pickerOrder, &rows, &error));
        for (const db::Row& r : rows)
            QVERIFY(r.at(0).toString() != QStringLiteral("G-01"));
    }
    // A kind text longer than the column finds nothing instead of failing.
    QVERIFY(
        treatments::servicesOf(f.dm->database(), QString(60, QLatin1Char('x')), "ACIKLAMA", &rows, &error));
    QVERIFY(rows.isEmpty());
}

// The class is declared in this .cpp, so its moc output has to be included below for the
// meta-object to be linked.
QTEST_MAIN(Catalogue)
#include "tst_catalogue.moc"
