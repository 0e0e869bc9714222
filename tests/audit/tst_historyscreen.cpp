/*
 * Drives the history screen, and the two screens that log the reading of health pages, against a
 * real database. Each test builds its own TrailFixture, so entry counts start at zero. Listing,
 * printing and exporting are checked on entries written directly through the audit writer with
 * predictable values. The treatment and card tests instead switch tabs and customers and count the
 * "okuma" entries that appear, and the card test ends by opening the history from the card's menu.
 */
#include "audit/screen/HistoryModel.h"
#include "audit/screen/Tfrmislemgecmisi.h"
#include "customers/Tfrmkart.h"
#include "tests/audit/TrailFixture.h"
#include "treatments/TreatmentKind.h"
#include "treatments/TreatmentScreen.h"
#include "ui/DateEdit.h"
#include "ui/Screenshot.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using audit::Tfrmislemgecmisi;
using Kind = testsupport::RecordingMessages::Kind;

namespace {
// Entries written straight through the writer: count changes of TUTAR on the customer's line 1.
void addChanges(TrailFixture& f, int count, int customer = 7) {
    // Entry i records the change from i to i + 1, so the newest of 210 entries reads 209 to 210
    // and the oldest 0 to 1. The tests rely on this to tell which entry a row shows. The key stays
    // 1 for every customer passed in, since only the customer field matters to the filter.
    QVERIFY(db::runUnit(f.dm->database(), [&](db::Work& w) {
        for (int i = 0; i < count; ++i)
            audit::record(
                w, {.table = QStringLiteral("BORC"),
                    .key = 1,
                    .kind = audit::Kind::Change,
                    .customer = customer,
                    .columns = {{QStringLiteral("TUTAR"), QString::number(i), QString::number(i + 1)}}});
    }));
}

QStringList rowOf(const Tfrmislemgecmisi& s, int row) {
    QStringList out;
    for (int c = 0; c < s.model()->columnCount(); ++c)
        out << s.model()->index(row, c).data().toString();
    return out;
}

int reads(TrailFixture& f) {
    // Counts read entries of all customers and pages, so a test can spot one entry too many as
    // well as one missing.
    return f.scalar(QStringLiteral("SELECT COUNT(*) FROM LAV_ISLEM_GECMISI WHERE ISLEM = 'okuma'")).toInt();
}
} // namespace

class HistoryScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsACustomerInPages();
    // Qt Test runs the function with the _data suffix first, then the test of the same name once
    // for each row it added.
    void refusesWhatTheFieldsCannotMean_data();
    void refusesWhatTheFieldsCannotMean();
    void printsAndExportsEveryLine();
    void captionsAreShownWhole();
    void treatmentScreenRecordsEachOpeningOfThePreInterview();
    void cardRecordsTheHealthPagesAndOpensTheHistory();
};

void HistoryScreen::listsACustomerInPages() {
    TrailFixture f;
    // Ten entries more than one page leave something for the second page. The three for customer 8
    // must not show up while the list is filtered on 7.
    addChanges(f, Tfrmislemgecmisi::kPageEntries + 10);
    addChanges(f, 3, 8);
    Tfrmislemgecmisi s(*f.dm);
    // Attached before the customer is set, so the model's later resets and insertions are checked
    // too; a violation is reported as a test failure.
    QAbstractItemModelTester tester(s.model());
    s.setCustomer(7);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.model()->rowCount(), Tfrmislemgecmisi::kPageEntries);
    QCOMPARE(s.customerNameLabel()->text(), QStringLiteral("AYŞE KAYA"));
    QCOMPARE(s.model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Eski Değer"));
    const QStringList newest = rowOf(s, 0);
    // Column 0 is left out of the comparison. The literals 209 and 210 assume a page of 200
    // entries, so changing kPageEntries means changing them, and the 204 and 205 of the print
    // test.
    QCOMPARE(newest.mid(1), (QStringList{"Deniz Yılmaz", "RESEPSIYON/deniz", "değişiklik", "BORC", "1", "7",
                                         "Toplam Ödenen (TUTAR)", "209", "210"}));
    QVERIFY(s.moreButton()->isEnabled());
    QVERIFY(s.noteLabel()->text().contains(QStringLiteral("Daha Fazla")));
    QVERIFY(ui::saveScreenshot(&s, QStringLiteral(SCREENSHOT_DIR "/islemgecmisi.png")));
    QTest::mouseClick(s.moreButton(), Qt::LeftButton);
    // The second page is added below the first instead of replacing it: 200 + 10 rows, ending with
    // the oldest change, 0 to 1.
    QCOMPARE(s.model()->rowCount(), Tfrmislemgecmisi::kPageEntries + 10);
    QCOMPARE(rowOf(s, s.model()->rowCount() - 1).mid(8), (QStringList{"0", "1"}));
    QVERIFY(!s.moreButton()->isEnabled());
    // Everyone's, then the other customer's.
    s.customerEdit()->clear();
    QVERIFY(s.list());
    // All 213 entries match now, but a new listing starts again with a single page, although two
    // had been loaded before.
    QCOMPARE(s.model()->rowCount(), Tfrmislemgecmisi::kPageEntries);
    s.customerEdit()->setText(QStringLiteral("8"));
    QVERIFY(s.list());
    QCOMPARE(s.model()->rowCount(), 3);
    f.exec(QStringLiteral("DELETE FROM KART WHERE SIRA = 8"));
    QVERIFY(s.list()); // a deleted customer's entries stay
    QCOMPARE(s.model()->rowCount(), 3);
    QCOMPARE(s.customerNameLabel()->text(), QStringLiteral("(kartı silinmiş)"));
    QVERIFY(f.messages.entries().isEmpty());
}

void HistoryScreen::refusesWhatTheFieldsCannotMean_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("warning");
    QTest::newRow("customer no number")
        << "ali"
        << ""
        << ""
        << "\"Müşteri Kayıt No\" alanına müşterinin numarasını giriniz; \"ali\" bir müşteri "
           "numarası değil.";
    // Each row has just one bad input, so the expected warning can only come from that field. This
    // text is built by ui::dateRefusal, while the other two are spelled out.
    QTest::newRow("no such day") << ""
                                 << "31.02.2026"
                                 << "" << ui::dateRefusal("Başlangıç Tarihi", "31.02.2026");
    QTest::newRow("end before start") << ""
                                      << "10.03.2026"
                                      << "09.03.2026"
                                      << "\"Bitiş Tarihi\" \"Başlangıç Tarihi\"nden önce olamaz.";
}

void HistoryScreen::refusesWhatTheFieldsCannotMean() {
    QFETCH(QString, customer);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, warning);
    TrailFixture f;
    addChanges(f, 2);
    Tfrmislemgecmisi s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.model()->rowCount(), 2);
    s.customerEdit()->setText(customer);
    // Typed into the inner line edit because a day such as 31.02.2026 has no QDate that could be
    // set. An empty string types nothing and leaves the field as it was.
    QTest::keyClicks(s.fromEdit()->findChild<QLineEdit*>(), from);
    QTest::keyClicks(s.toEdit()->findChild<QLineEdit*>(), to);
    QVERIFY(!s.list());
    // Comparing the whole list also proves that only one warning was given.
    QCOMPARE(f.messages.texts(Kind::Warning), QStringList{warning});
    QCOMPARE(s.model()->rowCount(), 2); // what was shown stays
    QCOMPARE(s.customerEdit()->text(), customer);
}

void HistoryScreen::printsAndExportsEveryLine() {
    TrailFixture f;
    addChanges(f, Tfrmislemgecmisi::kPageEntries + 5);
    Tfrmislemgecmisi s(*f.dm);
    s.setCustomer(7);
    reports::ReportData printed;
    QStringList titles;
    // Takes the place of the preview, keeping the report's rows and titles for the checks below.
    // Its true is the answer print() gets back.
    s.setPreviewer([&](const reports::ReportTemplate& t, const reports::ReportData& d,
                       const reports::ReportContext&, QWidget*) {
        printed = d;
        titles = t.titleLines;
        return true;
    });
    QVERIFY(s.print());
    QCOMPARE(printed.rows.size(), Tfrmislemgecmisi::kPageEntries + 5); // not only the page read
    QCOMPARE(titles, (QStringList{"İŞLEM GEÇMİŞİ", "Müşteri Kayıt No: 7 AYŞE KAYA"}));
    QCOMPARE(printed.rows.first().mid(7), (QVariantList{"Toplam Ödenen (TUTAR)", "204", "205"}));

    const QString path = testsupport::scratchDir() + QStringLiteral("/gecmis.csv");
    // The answer has to be queued before exportTo() asks for a file name.
    f.messages.answerFile(path);
    QVERIFY(s.exportTo(ui::ExportFormat::Csv));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header line and 205 entries; the empty part after the last line break is skipped by the
    // split. The entry lines are compared by their ends, which leaves the columns before the kind
    // out of the check.
    QCOMPARE(lines.size(), 1 + Tfrmislemgecmisi::kPageEntries + 5);
    QVERIFY(lines.first().endsWith(QStringLiteral("Müşteri Kayıt No;Alan;Eski Değer;Yeni Değer")));
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(";değişiklik;BORC;1;7;Toplam Ödenen (TUTAR);204;205")),
             qPrintable(lines.at(1)));
    QVERIFY(lines.last().endsWith(QStringLiteral(";Toplam Ödenen (TUTAR);0;1")));
}

void HistoryScreen::captionsAreShownWhole() {
    TrailFixture f;
    Tfrmislemgecmisi s(*f.dm);
    s.show();
    auto* grid = s.findChild<QTableView*>();
    QVERIFY(grid);
    const QHeaderView* header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i) {
        const QString caption = header->model()->headerData(i, Qt::Horizontal).toString();
        // Measures the bare text without the header's margins, so this is the least width at which
        // a caption can be whole.
        QVERIFY2(header->sectionSize(i) >= header->fontMetrics().horizontalAdvance(caption),
                 qPrintable(caption));
    }
}

void HistoryScreen::treatmentScreenRecordsEachOpeningOfThePreInterview() {
    TrailFixture f;
    // The screen gets no customer argument; customer and service kind are put on the data module
    // before it is built.
    f.dm->CustomerId = QStringLiteral("7");
    const treatments::TreatmentKind& kind = treatments::laserKind();
    f.dm->ServiceKind = kind.serviceKind;
    treatments::TreatmentScreen s(*f.dm, kind);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(reads(f), 0); // the line's page is on top
    QTabWidget* pages = s.upperPages();
    int interview = -1;
    // Looked up by title, so the test does not depend on the order of the tabs.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == kind.interview.title)
            interview = i;
    QVERIFY(interview >= 0);
    const int line = pages->currentIndex();
    pages->setCurrentIndex(interview);
    QCOMPARE(reads(f), 1);
    // Leaving the page adds nothing and coming back adds one: an entry stands for an opening, not
    // for the first visit only.
    pages->setCurrentIndex(line);
    pages->setCurrentIndex(interview);
    QCOMPARE(reads(f), 2);
    // FIRST 1 has no ORDER BY, but both reads share customer, page and user, so either row gives
    // the same text.
    QCOMPARE(f.scalar(QStringLiteral("SELECT FIRST 1 KARTID || ' ' || SAYFA || ' ' || KULLANICI FROM "
                                     "LAV_ISLEM_GECMISI"))
                 .toString(),
             QStringLiteral("7 %1 Deniz Yılmaz").arg(kind.interview.title));
}

void HistoryScreen::cardRecordsTheHealthPagesAndOpensTheHistory() {
    TrailFixture f;
    f.dm->InstitutionCode = QStringLiteral("7");
    Tfrmkart card(*f.dm);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(reads(f), 0);
    QTabWidget* sub = card.subPages();
    int survey = -1;
    for (int i = 0; i < sub->count(); ++i)
        if (sub->tabText(i) == QStringLiteral("Müşteri Anketi 1"))
            survey = i;
    QVERIFY(survey >= 0);
    sub->setCurrentIndex(survey);
    QCOMPARE(reads(f), 1);
    // Kept so that the check further down can prove that moveTo(1) really changed the customer.
    const int first = card.dataset().key().toInt();
    // No tab changes here; a new customer appearing on the open survey page counts as a read by
    // itself.
    card.list().moveTo(1); // the other customer on the open page
    QCOMPARE(reads(f), 2);
    QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(DISTINCT KARTID) FROM LAV_ISLEM_GECMISI")).toInt(), 2);
    card.pages()->setCurrentIndex(1); // away from the card's pages
    card.pages()->setCurrentIndex(0);
    // Returning to the outer page shows the survey again, now for the second customer. That makes
    // one read for the first customer and two for the second.
    QCOMPARE(reads(f), 3);
    card.dataset().refresh(); // the same page of the same customer read again
    // Reloading the same data is not a new opening, so the count stays at 3.
    QCOMPARE(reads(f), 3);
    QVERIFY(first > 0 && first != card.dataset().key().toInt());

    // "İşlem Geçmişi" of the card's report menu opens on the card's customer.
    QAction* history = nullptr;
    for (QAction* a : card.reportsMenu()->actions())
        if (a->text() == QStringLiteral("İşlem Geçmişi"))
            history = a;
    QVERIFY(history);
    const int shown = card.dataset().key().toInt();
    bool checked = false;
    // Queued before trigger(), because the screen keeps control until it is closed. The timer
    // fires in the screen's own event loop, checks it, and closes it with reject() so that
    // trigger() can return.
    QTimer::singleShot(0, &card, [&] {
        auto* screen = card.findChild<Tfrmislemgecmisi*>();
        QVERIFY(screen);
        QCOMPARE(screen->customerEdit()->text(), QString::number(shown));
        QCOMPARE(screen->model()->rowCount(), 2); // this customer's two reads, not the other's
        checked = true;
        screen->reject();
    });
    history->trigger();
    // Proves that the lambda ran to its end while trigger() was active; without this, a menu entry
    // that opened nothing would pass.
    QVERIFY(checked);
}

// Creates the QApplication that the widgets need and runs the slots.
QTEST_MAIN(HistoryScreen)
#include "tst_historyscreen.moc"
