/*
 * Drives the diet menu screen through its editors and checks what comes out: the stored BESLENME
 * rows, the recorded messages and the text of the printed PDF. Each test builds its own DmFixture
 * before the screen, because the screen works on the fixture's data module and must not outlive
 * it. Rows a test needs are inserted through the fixture before the screen is built. Questions are
 * answered in advance and the print preview is replaced by a PDF writer, so no test stops at a
 * dialog.
 */
#include "diet/DietMenu.h"
#include "diet/Tfrmbeslenmemenu.h"
#include "reports/ReportRenderer.h"
#include "tests/reports/PdfText.h"
#include "tests/support/DmFixture.h"
#include "tests/ui/Typing.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using testsupport::RecordingMessages;

namespace {
// A null editor fails the test here, but QVERIFY returns only from this helper, so the calling
// test runs on.
void typeInto(QWidget* editor, const QString& text) {
    QVERIFY(editor);
    editor->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        retypeText(line, text);
    else
        typeText(editor, text);
}

const QString kSaved = QStringLiteral("Bilgiler Kayıt Edildi");
const QString kNameRequired = QStringLiteral("Lütfen Menü Adı Alanını Boş Geçmeyiniz!");
} // namespace

class Diet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstMenuIsOneAndNameIsRequired();
    void mealsAreStoredOnTheirPages();
    void everyPageTitleIsInView();
    // Qt Test pairs this with deleteAsks by the _data suffix and runs that test once per row.
    void deleteAsks_data();
    void deleteAsks();
    void printShowsTheMenuAndItsMeals();
};

void Diet::firstMenuIsOneAndNameIsRequired() {
    DmFixture f;
    Tfrmbeslenmemenu screen(*f.dm);
    QVERIFY(screen.load());
    screen.show();
    // The focus check at the end needs an active window, as focusWidget() is null without one.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(screen.dataset().state(), ui::Dataset::State::Insert); // an empty library starts a menu
    QCOMPARE(screen.dataset().value(QStringLiteral("SIRA")).toInt(), 1);
    typeInto(screen.editor(QStringLiteral("KALORISI")), QStringLiteral("1500"));
    QVERIFY(!screen.save());
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Warning), QStringList{kNameRequired});
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM BESLENME")).toInt(), 0);
    QCOMPARE(screen.dataset().value(QStringLiteral("KALORISI")).toString(), QStringLiteral("1500")); // kept

    // A name alone is enough; the meals stay empty.
    typeInto(screen.editor(QStringLiteral("MENUAD")), QStringLiteral("Şeker Diyeti"));
    QVERIFY(screen.save());
    QCOMPARE(f.messages.last(), kSaved);
    const QList<db::Row> rows =
        f.rows(QStringLiteral("SELECT SIRA, MENUAD, KALORISI, SABAH, AKSAMARA FROM BESLENME"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toInt(), 1);
    QCOMPARE(rows.first().at(1).toString(), QStringLiteral("Şeker Diyeti"));
    // Columns 3 and 4 are SABAH and AKSAMARA: an untouched meal is stored as NULL, not as an empty
    // text.
    QVERIFY(rows.first().at(3).isNull());
    QVERIFY(rows.first().at(4).isNull());

    screen.newRecord();
    QCOMPARE(screen.dataset().value(QStringLiteral("SIRA")).toInt(), 2);
    QCOMPARE(QApplication::focusWidget(), screen.editor(QStringLiteral("MENUAD")));
}

void Diet::everyPageTitleIsInView() {
    DmFixture f;
    Tfrmbeslenmemenu screen(*f.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* pages = screen.findChild<QTabWidget*>();
    QVERIFY(pages);
    // Tab rectangles are in the bar's own coordinates and right() is left + width - 1. In a bar
    // 400 wide, a tab at 300 that is 100 wide ends at 399 and passes; one pixel more fails.
    const QTabBar* bar = pages->tabBar();
    // No page hides behind the tab bar's scroll arrows.
    for (int i = 0; i < bar->count(); ++i)
        QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(bar->tabText(i)));
}

void Diet::mealsAreStoredOnTheirPages() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO DOKTORTANIM (SIRA, AD) VALUES (1, 'Dyt. Ayşe Çınar')"));
    Tfrmbeslenmemenu screen(*f.dm);
    QVERIFY(screen.load());
    typeInto(screen.editor(QStringLiteral("MENUAD")), QStringLiteral("Akdeniz"));
    auto* preparer = qobject_cast<QComboBox*>(screen.editor(QStringLiteral("HAZIRLAYANKISI")));
    QVERIFY(preparer);
    const int at = preparer->findText(QStringLiteral("Dyt. Ayşe Çınar"));
    // findText gives -1 for a missing name; 0 is refused too, so the doctor may not be the first
    // entry.
    QVERIFY(at > 0);
    // Setting the index from code does not emit activated, which Qt keeps for user choices, so the
    // signal is sent by hand.
    preparer->setCurrentIndex(at);
    emit preparer->activated(at); // as a pick from the list
    // Each text carries its meal's caption, so two swapped columns would show up.
    for (const diet::Meal& m : diet::meals())
        typeInto(screen.editor(m.column), m.caption + QStringLiteral(": yoğurt, ıspanak"));
    QVERIFY(screen.save());
    const QList<db::Row> rows = f.rows(QStringLiteral(
        "SELECT HAZIRLAYANKISI, SABAH, SABAHARA, OGLE, OGLEARA, AKSAM, AKSAMARA FROM BESLENME"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toString(), QStringLiteral("Dyt. Ayşe Çınar"));
    // Column 0 is the preparer, hence i + 1; the SELECT must name the meals in the order of
    // diet::meals().
    for (int i = 0; i < diet::meals().size(); ++i)
        QCOMPARE(QString::fromUtf8(rows.first().at(i + 1).toByteArray()),
                 diet::meals().at(i).caption + QStringLiteral(": yoğurt, ıspanak"));
}

void Diet::deleteAsks_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps the menu") << false;
    QTest::newRow("yes deletes it") << true;
}

void Diet::deleteAsks() {
    QFETCH(bool, yes);
    DmFixture f;
    // The lower number has the later date, so opening on Detoks proves the order is not by SIRA.
    f.exec(QStringLiteral("INSERT INTO BESLENME (SIRA, MENUAD, TARIH) VALUES (1, 'Protein', '2026-01-05')"));
    f.exec(QStringLiteral("INSERT INTO BESLENME (SIRA, MENUAD, TARIH) VALUES (2, 'Detoks', '2026-01-02')"));
    Tfrmbeslenmemenu screen(*f.dm);
    QVERIFY(screen.load());
    QCOMPARE(screen.dataset().value(QStringLiteral("MENUAD")).toString(),
             QStringLiteral("Detoks")); // by date
    // The answer must be set first, as the question is asked inside deleteRecord().
    f.messages.answerNext(yes);
    QCOMPARE(screen.deleteRecord(), yes);
    QCOMPARE(f.messages.texts(RecordingMessages::Kind::Question),
             QStringList{QStringLiteral("Bu Kayıt Silinecektir.\rDevam Etmek İsiyor musunuz ?")});
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM BESLENME WHERE MENUAD = 'Detoks'")).toInt(),
             yes ? 0 : 1);
    // The total shows that the other menu survives: one of two rows is left after yes.
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM BESLENME")).toInt(), yes ? 1 : 2);
}

void Diet::printShowsTheMenuAndItsMeals() {
    DmFixture f;
    f.exec(QStringLiteral("INSERT INTO BESLENME (SIRA, MENUAD, TARIH, CINSIYET, KALORISI, OGLE) VALUES "
                          "(1, 'Akdeniz', '2026-02-03', 'Kadın', '1400 kcal', ?)"),
           {QStringLiteral("Izgara balık\nMevsim salatası")});
    Tfrmbeslenmemenu screen(*f.dm);
    QVERIFY(screen.load());
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/menu.pdf");
    // Writes the report to a file in place of a preview and hands back whether that worked.
    screen.setPreviewer([&](const reports::ReportTemplate& tpl, const reports::ReportData& data,
                            const reports::ReportContext& context,
                            QWidget*) { return reports::writePdf(tpl, data, context, pdf).written; });
    QVERIFY(screen.printMenu());
    // Only lunch is filled, yet the caption of the empty last meal is expected too. The two lunch
    // lines are looked for separately, so their line break does not matter.
    const QString text = pdftest::text(pdf);
    for (const char* expected : {"BESLENME MENÜSÜ", "Akdeniz", "03.02.2026", "Kadın", "1400 kcal",
                                 "Öğle Menü", "Izgara balık", "Mevsim salatası", "Akşam Ara Öğün"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

// The screen is a widget and needs the QApplication that this macro creates.
QTEST_MAIN(Diet)
#include "tst_diet.moc"
