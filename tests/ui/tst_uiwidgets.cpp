/*
 * Drives the ui widgets the way a user would, with simulated keys, clicks and triggered actions,
 * and compares the result with exact Turkish texts, stored rows and recorded messages. The
 * database tests follow one path: fill a fresh table, build a dataset over it, attach a grid or
 * form, then open the dataset so that the widget fills from it. Edits go in through the dataset or
 * an editor and are read back through the widget or straight from the table. Messages, file
 * choices and scanner choices go to a recorder in place of real dialogs, so answers must be queued
 * before the action that asks for them. The SANE environment has to be set before the scanner test
 * first touches the library.
 */
#include "KitTable.h"
#include "Typing.h"
#include "tests/support/RecordingMessages.h"
#include "ui/DataGrid.h"
#include "ui/Dataset.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FormView.h"
#include "ui/PictureBox.h"
#include "ui/PopupPicker.h"
#include "ui/Progress.h"
#include "ui/SaneScanner.h"
#include "ui/Texts.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using ui::Dataset;

// Qt Test runs each private slot as a test, in the order of declaration, and a slot ending in
// _data supplies the rows for the slot of the same name. The tests build their own databases and
// widgets; what they share is the connection counter, the clipboard, the scratch directory and the
// process environment.
class TestUiWidgets : public QObject {
    Q_OBJECT

    int m_connection = 0;
    // The counter is raised before use, so the names run uw1, uw2 and so on. A data-driven test
    // comes through here once per data row, so each of its runs gets a name of its own too.
    QSqlDatabase freshDb(const QList<db::Row>& rows = {}) {
        return kittable::open(QStringLiteral("uw%1").arg(++m_connection), rows);
    }
    // TUR and ONAY are left out here; a test that needs them appends them to its own copy. The
    // declaration goes in by address, so it must outlive the datasets built from this spec.
    static ui::DatasetSpec spec() {
        return {.table = "KITDENEME",
                .keyColumn = "SIRA",
                .columns = {"SIRA", "AD", "TUTAR", "TARIH"},
                .orderBy = "SIRA",
                .declaration = &kittable::declaration()};
    }
    // The order matters: tests address these columns by position as well as by name, so 0 is AD, 1
    // is TUTAR and 2 is TARIH in headerData and sortByColumn.
    static QList<ui::GridColumn> gridColumns() {
        return {
            {.column = "AD", .caption = "Adı", .summary = ui::Summary::Count},
            {.column = "TUTAR", .caption = "Tutar", .format = ui::Format::Money, .summary = ui::Summary::Sum},
            {.column = "TARIH", .caption = "Tarih", .format = ui::Format::Date}};
    }

    // A scratch SANE configuration that enables only the test backend, before SANE starts.
    static void enableSaneTestBackend() {
        // Works in the scratch directory, so the system's own SANE configuration is read at most
        // and stays as it is.
        const QString dir = QDir(testsupport::scratchDir()).filePath("sane.d");
        // QFile creates a file but not the directories above it, so the path has to exist before
        // dll.conf is opened.
        QDir().mkpath(dir);
        QFile dll(QDir(dir).filePath("dll.conf"));
        // A failing QVERIFY returns from this helper only, not from its caller. That is enough
        // here because the caller does nothing afterwards and the failure is recorded all the
        // same.
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.write("test\n");
        // Closing flushes the line to disk; SANE reads the file by its path later.
        dll.close();
        // The backend's own settings are optional: without the system file it runs on its built-in
        // defaults. QFile::copy does not overwrite, so a copy already in the scratch directory
        // stays.
        if (QFile::exists("/etc/sane.d/test.conf"))
            QFile::copy("/etc/sane.d/test.conf", QDir(dir).filePath("test.conf"));
        // SANE reads this variable when it looks for its configuration. The value does not end in
        // a colon, so the default directories are not searched after this one and their dll.conf
        // cannot bring in real scanners.
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir));
    }

private slots:
    // Qt Test calls this once before the first test, and skips the tests if it fails.
    void initTestCase() { enableSaneTestBackend(); }

    // Checks the Turkish number and date formats cell by cell, then the footer at three moments:
    // after loading, after an unsaved edit and after a delete.
    void gridFormatsAndFooter() {
        QSqlDatabase database = freshDb({{1, "Ali", 1234.56}, {2, "Veli", -0.5}, {3, "Can", 1000.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            // Just the first row gets a date, so the second one shows that NULL becomes an empty
            // cell and not a placeholder date.
            w.exec("UPDATE KITDENEME SET TARIH = ? WHERE SIRA = 1", {QDate(2024, 3, 7)});
        }));
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        ui::DataGrid grid(ds, gridColumns());
        QVERIFY(ds.open());
        QCOMPARE(grid.viewModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tutar"));
        QCOMPARE(grid.cellText(0, "TUTAR"), QStringLiteral("1.234,56 TL"));
        QCOMPARE(grid.cellText(1, "TUTAR"), QStringLiteral("-0,50 TL"));
        QCOMPARE(grid.cellText(0, "TARIH"), QStringLiteral("07.03.2024"));
        QCOMPARE(grid.cellText(1, "TARIH"), QString());
        // 1234.56 - 0.50 + 1000.00 = 2234.06, so the negative amount is subtracted, and the date
        // column, which has no summary, adds nothing to the footer.
        QCOMPARE(grid.footerText(), QStringLiteral("Adı: 3     Tutar: 2.234,06 TL"));
        // The footer follows a typed value and the re-read after a delete.
        ds.setValue("TUTAR", 1.0);
        // The dataset stands on the first row after opening, so 1234.56 is replaced by 1.00: 1.00
        // - 0.50 + 1000.00 = 1000.50. Nothing has been saved yet.
        QCOMPARE(grid.footerText(), QStringLiteral("Adı: 3     Tutar: 1.000,50 TL"));
        // The row is deleted while its typed 1.00 is still unsaved, so neither the old nor the
        // typed amount may remain in the total: -0.50 + 1000.00 = 999.50.
        QVERIFY(ds.remove());
        QCOMPARE(grid.footerText(), QStringLiteral("Adı: 2     Tutar: 999,50 TL"));
    }

    // The footer follows each typed value from what the row held and what it holds now, without a
    // query; after the save (or the delete) the database computes it again. Both must agree, and a
    // grid opened afresh on the stored rows must show the same. Steps: "move ROW", "set COLUMN
    // VALUE" ("-" for NULL), "append", "remove".
    void footerAfterEditsEqualsRecomputed_data() {
        // Rows count from 0 in the steps. The starting rows are 0: 100 EURO with ONAY True, 1:
        // 250.50 TL with ONAY False, 2: 7 without a currency and with ONAY True.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("amount") << QStringList{"move 1", "set TUTAR 50"};
        QTest::newRow("amount cleared") << QStringList{"move 0", "set TUTAR -"};
        // A change of currency has to take the amount out of one sum and add it to another: TL
        // falls from 250.50 to 0 while EURO grows from 100 to 350.50.
        QTest::newRow("the only TL line becomes EURO") << QStringList{"move 1", "set TUR EURO"};
        QTest::newRow("EURO line becomes TL, new amount")
            << QStringList{"move 0", "set TUR TL", "set TUTAR 12,5"};
        QTest::newRow("currency taken away") << QStringList{"move 0", "set TUR -"};
        QTest::newRow("currency given") << QStringList{"move 2", "set TUR USD"};
        // The amount itself does not change here, but 250.50 TL has to move from the total with
        // the condition to the one with its negation.
        QTest::newRow("condition turned on") << QStringList{"move 1", "set ONAY True"};
        QTest::newRow("condition and currency") << QStringList{"move 0", "set ONAY False", "set TUR TL"};
        // Four edits that end on the stored values, so the amounts added and taken out on the way
        // must cancel out exactly and leave the opening footer.
        QTest::newRow("typed back to what it was")
            << QStringList{"move 1", "set TUTAR 3", "set TUR EURO", "set TUR TL", "set TUTAR 250,5"};
        // SIRA is the key column, so a new line needs a number that is not taken before it can be
        // saved.
        QTest::newRow("new line") << QStringList{"append", "set SIRA 9", "set TUTAR 5", "set TUR EURO"};
        QTest::newRow("new line without currency") << QStringList{"append", "set SIRA 9", "set TUTAR 5"};
        // The delete makes the footer come from the database again; the edits after it must build
        // on those new sums and not on the ones from before.
        QTest::newRow("delete, then an edit")
            << QStringList{"move 1", "remove", "move 0", "set TUR TL", "set TUTAR 1"};
        QTest::newRow("delete the last EURO line") << QStringList{"move 0", "remove"};
    }
    // Takes the footer three times, after the typing, after the save and from a second grid on the
    // same rows, and requires the same text each time. A mistake in the running totals shows as a
    // difference between the first and the other two.
    void footerAfterEditsEqualsRecomputed() {
        QFETCH(QStringList, steps);
        QSqlDatabase database = freshDb({{1, "Ali", 100.0}, {2, "Veli", 250.5}, {3, "Can", 7.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("UPDATE KITDENEME SET TUR = 'EURO', ONAY = 'True' WHERE SIRA = 1");
            w.exec("UPDATE KITDENEME SET TUR = 'TL', ONAY = 'False' WHERE SIRA = 2");
            w.exec("UPDATE KITDENEME SET ONAY = 'True' WHERE SIRA = 3");
        }));
        testsupport::RecordingMessages messages;
        ui::DatasetSpec lines = spec();
        // Both are added to the dataset because the totals below read them, although neither is a
        // column of the grid.
        lines.columns << "TUR"
                      << "ONAY";
        const QList<ui::GridColumn> columns = {
            {.column = "AD", .caption = "Adı", .summary = ui::Summary::Count},
            {.column = "TUTAR",
             .caption = "Tutar",
             .format = ui::Format::Money,
             .summary = ui::Summary::Sum,
             .currencyColumn = "TUR"}};
        // The first two totals split the same amounts by ONAY, the second being the negation of
        // the first, so each of the three starting lines falls into exactly one of them. The third
        // names no column and counts lines.
        const QList<ui::FooterTotal> totals = {{.caption = "Onaylı",
                                                .column = "TUTAR",
                                                .whenColumn = "ONAY",
                                                .whenValues = {"True"},
                                                .currencyColumn = "TUR"},
                                               {.caption = "Onaysız",
                                                .column = "TUTAR",
                                                .whenColumn = "ONAY",
                                                .whenValues = {"True"},
                                                .whenNot = true,
                                                .currencyColumn = "TUR"},
                                               {.caption = "Satır", .summary = ui::Summary::Count}};
        Dataset ds(database, messages, lines);
        ui::DataGrid grid(ds, columns);
        grid.setFooterTotals(totals);
        QVERIFY(ds.open());
        const QString before = grid.footerText();
        // Sums are kept apart by currency: TL comes first, then the amount without a currency,
        // then EURO. TL is printed even at zero, as in Onaylı, where the matching lines are 100
        // EURO and 7 without a currency; the other parts are left out when no line has them, as in
        // Onaysız.
        QCOMPARE(before,
                 QStringLiteral("Adı: 3     Tutar: 250,50 TL  7,00  100,00 EURO     Onaylı: 0,00 TL  7,00  "
                                "100,00 EURO     Onaysız: 250,50 TL     Satır: 3"));
        for (const QString& step : steps) {
            // The split is at single blanks, so a value in a step cannot contain one itself.
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.at(0) == QLatin1String("move")) {
                QVERIFY(ds.moveTo(words.at(1).toInt()));
            } else if (words.at(0) == QLatin1String("append")) {
                ds.append();
            } else if (words.at(0) == QLatin1String("remove")) {
                QVERIFY(ds.remove());
            } else {
                const QString& v = words.at(2);
                // A default QVariant stands for NULL, which is not the same as an empty text.
                QVariant value = v == QLatin1String("-") ? QVariant() : QVariant(v);
                // Numeric columns get a real number, read the Turkish way with a decimal comma, so
                // "12,5" becomes 12.5 and "250,5" becomes 250.5. TUR and ONAY keep the text as
                // written.
                if (words.at(1) == QLatin1String("TUTAR") || words.at(1) == QLatin1String("SIRA"))
                    value = value.isNull() ? QVariant() : QVariant(QLocale(QLocale::Turkish).toDouble(v));
                ds.setValue(words.at(1), value);
            }
        }
        // Must be read before the save, because the save replaces the running totals with freshly
        // computed ones and the comparison would then prove nothing.
        const QString typed = grid.footerText();
        // Also has to succeed with nothing left to save, as in the case that ends with a delete.
        QVERIFY(ds.postPending());
        // A problem while editing or saving would be reported as a message, so the texts are
        // printed when the list is not empty.
        QVERIFY2(messages.entries().isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(typed, grid.footerText()); // as the database computes it after the save
        // A second dataset has no history of edits and knows the rows just as they are stored.
        Dataset again(database, messages, lines);
        ui::DataGrid fresh(again, columns);
        fresh.setFooterTotals(totals);
        QVERIFY(again.open());
        QCOMPARE(typed, fresh.footerText());
    }

    // Each amount in its own line's currency; check-box columns as a check mark over the stored
    // "True" / "False"; the grid model keeps Qt's model contract through edits, re-reads and deletes.
    void gridCurrencyAndCheckCells() {
        QSqlDatabase database = freshDb({{1, "Ali", 100.0}, {2, "Veli", 1234.5}, {3, "Can", 7.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("UPDATE KITDENEME SET TUR = 'EURO', ONAY = 'True' WHERE SIRA = 1");
            w.exec("UPDATE KITDENEME SET TUR = 'TL', ONAY = 'False' WHERE SIRA = 2");
        }));
        testsupport::RecordingMessages messages;
        ui::DatasetSpec lines = spec();
        lines.columns << "TUR"
                      << "ONAY";
        Dataset ds(database, messages, lines);
        // TUTAR is shown twice, once with the line's currency and once without a currency column,
        // where the format falls back to TL. Looking a cell up by name finds the first of the two,
        // so the second is read by its position.
        ui::DataGrid grid(ds, {{.column = "TUTAR", .format = ui::Format::Money, .currencyColumn = "TUR"},
                               {.column = "TUTAR", .caption = "TL", .format = ui::Format::Money},
                               {.column = "ONAY", .format = ui::Format::Check}});
        // The testers are attached before the dataset opens so that they also watch the first
        // load. They check on each model signal, and in this mode a broken rule fails the test.
        QAbstractItemModelTester tester(grid.gridModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester viewTester(grid.viewModel(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(ds.open());
        QCOMPARE(grid.cellText(0, "TUTAR"), QStringLiteral("100,00 EURO"));
        QCOMPARE(grid.cellText(1, "TUTAR"), QStringLiteral("1.234,50 TL"));
        QCOMPARE(grid.cellText(2, "TUTAR"), QStringLiteral("7,00")); // no currency: the amount alone
        QCOMPARE(grid.viewModel()->index(0, 1).data().toString(), QStringLiteral("100,00 TL"));
        // Goes through the view's model, so the row is the position on screen and changes with the
        // sorting.
        const auto check = [&](int row) {
            return grid.viewModel()->index(row, 2).data(Qt::CheckStateRole).toInt();
        };
        QCOMPARE(check(0), int(Qt::Checked));
        QCOMPARE(check(1), int(Qt::Unchecked));
        QCOMPARE(check(2), int(Qt::Unchecked));        // NULL
        QCOMPARE(grid.cellText(0, "ONAY"), QString()); // never "True"
        // The mark is for display: without this flag a click in the grid cannot tick the box and
        // change the stored value.
        QVERIFY(!(grid.viewModel()->index(0, 2).flags() & Qt::ItemIsUserCheckable));
        ds.setValue("TUR", QStringLiteral("€")); // the typed currency shows at once
        QCOMPARE(grid.cellText(0, "TUTAR"), QStringLiteral("100,00 €"));
        QVERIFY(ds.post());
        grid.view()->sortByColumn(0, Qt::DescendingOrder);
        // Sorted by amount from the top, 1234.50 comes before 100 and 7, so the line of SIRA 2 is
        // now the first on screen.
        QCOMPARE(grid.cellText(0, "TUTAR"), QStringLiteral("1.234,50 TL"));
        ds.append(); // a new line typed and given up
        ds.setValue("TUTAR", 5.0);
        // Taking the half-typed line away again is one more row removal for the model testers to
        // follow.
        ds.cancel();
        // SIRA 3 is last both by key and by falling amount, so the delete hits that line whichever
        // order counts.
        QVERIFY(ds.last());
        QVERIFY(ds.remove());
        QVERIFY(ds.refresh());
        QCOMPARE(grid.gridModel()->rowCount(), 2);
        QCOMPARE(check(1), int(Qt::Checked));              // the first line, sorted after the second
        QCOMPARE(kittable::stored(database, "SIRA, ONAY"), // the stored values stay
                 (QList<db::Row>{{1, QStringLiteral("True")}, {2, QStringLiteral("False")}}));
    }

    // A dialog's fields under the one Enter mechanism: read-only fields and memos are no stops, a
    // check box is one (Enter never ticks it), a push button is pressed, a memo takes its new line.
    void enterInADialog() {
        // Shows where Enter goes from each kind of field, and that it reaches the focused widget
        // and not the default button.
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* name = new QLineEdit;
        auto* shown = new QLineEdit(QStringLiteral("7"));
        shown->setReadOnly(true);
        auto* memo = new QPlainTextEdit;
        auto* box = new QCheckBox(QStringLiteral("Onaylı"));
        auto* ok = new QPushButton(QStringLiteral("Kaydet"));
        auto* other = new QPushButton(QStringLiteral("Kapat"));
        // The default button is deliberately not the one that gets the focus, so a press that went
        // to the default would show up in the second spy.
        other->setDefault(true);
        // Adding a widget to the layout makes it a child of the dialog, which then owns it. The
        // order here also becomes the focus order that Enter follows.
        for (QWidget* w : std::initializer_list<QWidget*>{name, shown, memo, box, ok, other})
            layout->addWidget(w);
        ui::EnterMovesFocus::install(&dialog);
        QSignalSpy pressed(ok, &QPushButton::clicked);
        QSignalSpy defaultPressed(other, &QPushButton::clicked);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // hasFocus is true only inside the active window, so the focus checks below have to wait
        // for the activation.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        // One Enter goes from the first field straight to the check box, past the read-only field
        // and the memo.
        QVERIFY(box->hasFocus());
        // The keypad's Enter is a key code of its own, different from Return, and has to behave
        // the same way.
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(ok->hasFocus());
        QVERIFY(!box->isChecked());
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(defaultPressed.count(), 0);
        QVERIFY(dialog.isVisible());
        // The memo is passed over by Enter but can still be given the focus directly, and then
        // Enter belongs to its text.
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        QVERIFY(memo->hasFocus());
        QCOMPARE(memo->toPlainText(), QStringLiteral("a\n"));
    }

    // While no window is active (a message box has just closed and no window manager handed the
    // activation back) the dialog still takes the keys: Enter moves on all the same and never
    // presses the default button.
    void enterWithNoActiveWindow() {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* number = new QLineEdit;
        auto* next = new QLineEdit;
        auto* editorButton = new QPushButton(QStringLiteral("Masraf Hizmet Tanım"));
        editorButton->setDefault(true);
        for (QWidget* w : std::initializer_list<QWidget*>{number, next, editorButton})
            layout->addWidget(w);
        ui::EnterMovesFocus::install(&dialog);
        QSignalSpy pressed(editorButton, &QPushButton::clicked);
        dialog.show();
        // Waits for the window to be shown, not to be active, since the activation is taken away
        // next.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With no active window, setFocus merely notes the widget inside its own window and the
        // application has no focus widget. The checks therefore ask the dialog and not the
        // application.
        QApplication::setActiveWindow(nullptr);
        number->setFocus();
        QVERIFY(!QApplication::focusWidget());
        QCOMPARE(dialog.focusWidget(), number);
        // The simulated keys are sent to the widget itself, so they arrive without an
        // application-wide focus.
        QTest::keyClicks(number, QStringLiteral("124"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(dialog.focusWidget(), next);
        QCOMPARE(pressed.count(), 0);
    }

    // A barcode reader types the code and presses Enter: the field's hook runs with the code in the
    // row and says whether Enter moves on; leaving runs the other hook only for a value not handled.
    void fieldHooksOnEnterAndLeaving() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        // Both lists store what the dataset holds when the hook runs, so they also prove that the
        // typed text reached the row before the hook was called.
        QStringList entered;
        QStringList left;
        // The Enter hook answers true to move on and false to stay; here the value "yok" is the
        // one it refuses.
        ui::FormView form(ds, messages,
                          {{.column = "AD",
                            .onEnter =
                                [&] {
                                    entered.append(ds.value("AD").toString());
                                    return ds.value("AD").toString() != QStringLiteral("yok");
                                },
                            .onLeave = [&] { left.append(ds.value("AD").toString()); }},
                           {.column = "TUTAR", .editor = ui::Editor::Number}});
        QVERIFY(ds.open());
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* name = qobject_cast<QLineEdit*>(form.editor("AD"));
        name->setFocus();
        retypeText(name, QStringLiteral("K1"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(form.editor("TUTAR")->hasFocus());
        // Gives a delayed leave hook the chance to run, otherwise the empty list below would prove
        // nothing.
        QCoreApplication::processEvents();
        QCOMPARE(entered, QStringList{"K1"});
        QCOMPARE(left, QStringList()); // Enter handled it
        name->setFocus();
        retypeText(name, QStringLiteral("yok"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(name->hasFocus()); // refused: the focus stays
        QCOMPARE(entered, (QStringList{"K1", "yok"}));
        // The text is added to the refused "yok", giving "yokx". No Enter has handled this value,
        // so leaving with Tab must run the other hook.
        typeText(name, QStringLiteral("x"));
        QTest::keyClick(name, Qt::Key_Tab);
        QTRY_COMPARE(left, QStringList{"yokx"});
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Tab); // unchanged: nothing to handle
        QCoreApplication::processEvents();
        QCOMPARE(left, QStringList{"yokx"});
        // Still the two values from the Enter presses: Tab does not run the Enter hook.
        QCOMPARE(entered.size(), 2);
    }

    // A stored value that a drop-down no longer offers is shown as it is and stays stored.
    void choiceShowsAValueNoLongerOffered() {
        QSqlDatabase database = freshDb({{1, "Ali", 1.0}, {2, "Veli", 2.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("UPDATE KITDENEME SET TUR = 'Lazer Epilasyon' WHERE SIRA = 1");
            w.exec("UPDATE KITDENEME SET TUR = 'Botox' WHERE SIRA = 2");
        }));
        testsupport::RecordingMessages messages;
        ui::DatasetSpec kinds = spec();
        kinds.columns << "TUR";
        Dataset ds(database, messages, kinds);
        // "Lazer Epilasyon" is stored in the first row but missing from the offered values;
        // "Botox" in the second row is an ordinary one.
        ui::FormView form(ds, messages,
                          {{.column = "TUR", .editor = ui::Editor::Choice, .values = {"Botox", "Kavitasyon"}},
                           {.column = "AD"}});
        QVERIFY(ds.open());
        auto* choice = qobject_cast<QComboBox*>(form.editor("TUR"));
        QCOMPARE(choice->currentText(), QStringLiteral("Lazer Epilasyon"));
        QVERIFY(ds.next());
        QCOMPARE(choice->currentText(), QStringLiteral("Botox"));
        QCOMPARE(choice->count(), 2); // offered on its own row only
        QVERIFY(ds.first());
        QCOMPARE(choice->currentText(), QStringLiteral("Lazer Epilasyon"));
        // Saving a change in AD must not write the drop-down's value along with it, or the old
        // entry could be lost without the user touching it.
        typeText(qobject_cast<QLineEdit*>(form.editor("AD")), QStringLiteral("x")); // another field edited
        QVERIFY(ds.post());
        QCOMPARE(kittable::stored(database, "SIRA, TUR").first().at(1).toString(),
                 QStringLiteral("Lazer Epilasyon"));
        choice->setCurrentIndex(choice->findText(QStringLiteral("Kavitasyon")));
        // Qt emits activated for a choice made by the user but not for setCurrentIndex, so the
        // signal is sent by hand to play the user's part.
        emit choice->activated(choice->currentIndex());
        QVERIFY(ds.post());
        QCOMPARE(kittable::stored(database, "SIRA, TUR").first().at(1).toString(),
                 QStringLiteral("Kavitasyon"));
    }

    void gridSortsAndKeepsTheCurrentKey() {
        QSqlDatabase database = freshDb({{1, "Veli", 5.0}, {2, "Ali", 30.0}, {3, "Şule", 20.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages, spec());
        ui::DataGrid grid(ds, gridColumns());
        QVERIFY(ds.open());
        // Until a caption is clicked the grid keeps the dataset's order.
        QCOMPARE(grid.cellText(0, "AD"), QStringLiteral("Veli"));
        grid.view()->sortByColumn(1, Qt::DescendingOrder); // by amount, not by its text
        // By amount the order is 30, 20, 5. Compared as text, "5,00 TL" would come before "30,00
        // TL" and put Veli on top.
        QCOMPARE(grid.cellText(0, "AD"), QStringLiteral("Ali"));
        QCOMPARE(grid.cellText(2, "AD"), QStringLiteral("Veli"));
        // Picking a row in the grid moves the dataset.
        grid.view()->selectRow(1);
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Şule"));
        // Another workstation adds rows; after the re-read the grid is still on Şule.
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            // Written straight to the table, so the dataset learns of the row only when it reads
            // again.
            w.exec("INSERT INTO KITDENEME (SIRA, AD, TUTAR) VALUES (4, 'Ece', 25)");
        }));
        QVERIFY(ds.refresh());
        QCOMPARE(ds.value("AD").toString(), QStringLiteral("Şule"));
        const QModelIndex current = grid.view()->currentIndex();
        // With 25 added, the falling order is 30, 25, 20, 5, so Şule moves from row 1 to row 2.
        // Keeping the row number instead of the key would leave the grid on Ece.
        QCOMPARE(current.row(), 2);
        QCOMPARE(grid.viewModel()->index(current.row(), 0).data().toString(), QStringLiteral("Şule"));
    }

    // Follows one picker from the first letter to the pick: loading, filtering over the visible
    // columns, then handing over the whole row.
    void pickerFiltersAndDoubleClickPicks() {
        ui::PopupPicker picker;
        // Two captions for rows of three values: the popup shows as many columns as there are
        // captions.
        picker.setCaptions({"Kodu", "Hizmet"});
        int loads = 0;
        picker.setLoader([&loads] {
            ++loads;
            // A third column (the price) travels with the row but is neither shown nor searched.
            return QList<db::Row>{
                {"L1", "Lazer Epilasyon", 150}, {"B1", "Botox", 900}, {"I1", "İğne Tedavisi", 250}};
        });
        // The field shows the name from this column after a pick, not the code in column 0.
        picker.setValueColumn(1);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy picked(&picker, &ui::PopupPicker::picked);
        typeText(picker.editor(), QStringLiteral("i")); // typing opens the popup, the typing goes on there
        QVERIFY(picker.isPopupVisible());
        // The rows are fetched when the popup opens, and once.
        QCOMPARE(loads, 1);
        QCOMPARE(picker.filterEditor()->text(), QStringLiteral("i"));
        QCOMPARE(picker.popupModel()->rowCount(), 2); // Lazer Epilasyon, İğne Tedavisi
        QCOMPARE(picker.popupModel()->columnCount(), 2);
        QCOMPARE(picker.popupModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Hizmet"));
        picker.filterEditor()->clear();
        typeText(picker.filterEditor(), QStringLiteral("900"));
        QCOMPARE(picker.popupModel()->rowCount(), 0); // the hidden price is not searched
        picker.filterEditor()->clear();
        typeText(picker.filterEditor(), QStringLiteral("i"));
        typeText(picker.filterEditor(), QStringLiteral("ğne"));
        QCOMPARE(picker.popupModel()->rowCount(), 1); // "iğne" finds "İğne" the Turkish way
        picker.filterEditor()->clear();
        QTest::keyClicks(picker.filterEditor(), "o");
        QCOMPARE(picker.popupModel()->rowCount(), 2); // Botox, Lazer Epilasyon (İğne has no o)
        QTableView* view = picker.popupView();
        // The order of the two remaining rows is not taken for granted; Botox is looked for in
        // both.
        const QModelIndex botox = picker.popupModel()->index(0, 1).data().toString() == "Botox"
                                      ? picker.popupModel()->index(0, 1)
                                      : picker.popupModel()->index(1, 1);
        QCOMPARE(botox.data().toString(), QStringLiteral("Botox"));
        // An item view gets its mouse events through its viewport, and visualRect is in the
        // viewport's coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(botox).center());
        QVERIFY(picked.isEmpty()); // a single click only selects
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(botox).center());
        QCOMPARE(picked.size(), 1);
        // The signal carries the complete row, so the receiver can use the code and the hidden
        // price although the field shows just the name.
        QCOMPARE(picked.first().first().value<db::Row>().value(0).toString(), QStringLiteral("B1"));
        QCOMPARE(picked.first().first().value<db::Row>().value(2).toInt(), 900);
        QCOMPARE(picker.text(), QStringLiteral("Botox"));
        QVERIFY(!picker.isPopupVisible());
    }

    // A value no row holds (a firm name written by hand): the typing that opened the popup stays
    // in the field whole however the popup is left, and a pick still replaces it.
    void pickerKeepsWhatWasTyped_data() {
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("movesOn"); // to the next field; else the focus stays in the field
        // "Ağaoğlu Ltd" shares a word with this text but does not match it as a whole, so Enter
        // finds nothing to pick and the text stays.
        QTest::newRow("Enter, no row matches") << int(Qt::Key_Return) << "Çiçekçi Ltd"
                                               << "Çiçekçi Ltd" << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "Çiçekçi Ltd"
                                << "Çiçekçi Ltd" << false;
        // A pick leaves the focus to the field's own hook (a form moves on from there).
        QTest::newRow("Enter on a matching row") << int(Qt::Key_Return) << "kılı"
                                                 << "Kılıç Elektrik" << false;
    }
    // The text is typed in two places, as in real use: the first letter in the field, which opens
    // the popup, and the rest in the popup's filter. However the popup closes, the field must hold
    // both parts together.
    void pickerKeepsWhatWasTyped() {
        QFETCH(int, leave);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, movesOn);
        QDialog form;
        auto* layout = new QVBoxLayout(&form);
        auto* picker = new ui::PopupPicker;
        auto* next = new QLineEdit;
        layout->addWidget(picker);
        layout->addWidget(next);
        ui::EnterMovesFocus::install(&form);
        picker->setCaptions({"Firma Adı"});
        // No value column is set, and a pick fills the field from the first column; the number is
        // never shown because there is a single caption.
        picker->setLoader([] { return QList<db::Row>{{"Kılıç Elektrik", 4}, {"Ağaoğlu Ltd", 7}}; });
        QStringList edited;
        connect(picker, &ui::PopupPicker::textEdited, picker, [&](const QString& t) { edited.append(t); });
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        picker->editor()->setFocus();
        typeText(picker->editor(), typed.left(1));
        QVERIFY(picker->isPopupVisible());
        // For "kılı" the field has received "k" and the filter gets "ılı". Without joining them
        // the field would keep one letter or lose it.
        typeText(picker->filterEditor(), typed.mid(1));
        QTest::keyClick(picker->filterEditor(), Qt::Key(leave));
        QVERIFY(!picker->isPopupVisible());
        QCOMPARE(picker->text(), kept);
        // Whoever stores the text listens to this signal, so its last value must equal what the
        // field shows.
        QCOMPARE(edited.last(), kept); // the field's row holds it too
        QCOMPARE(form.focusWidget(), movesOn ? next : picker->editor());
    }

    // Checks a refused paste, a good paste and a copy in turn on one box, so the refused one must
    // leave it usable.
    void clipboardWithoutAnImageWarns() {
        testsupport::RecordingMessages messages;
        ui::PictureBox box(messages);
        QImage blue(4, 4, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QSignalSpy changed(&box, &ui::PictureBox::pictureChanged);
        QApplication::clipboard()->setText(QStringLiteral("yalnızca metin"));
        // Setting stored bytes is loading and not a user's change; the spy is already connected
        // and has to stay empty.
        box.setStoredBytes(QByteArray());
        box.action(ui::PictureBox::Command::PasteFromClipboard)->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning),
                 QStringList({"Panoda alınabilecek formatta bir görüntü yok !..."}));
        QVERIFY(changed.isEmpty());
        QApplication::clipboard()->setImage(blue);
        box.action(ui::PictureBox::Command::PasteFromClipboard)->trigger();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(box.image().pixelColor(1, 1), QColor(Qt::blue));
        // Emptied first, so that the blue image found afterwards can only come from the box's copy
        // command.
        QApplication::clipboard()->clear();
        box.action(ui::PictureBox::Command::CopyToClipboard)->trigger();
        QCOMPARE(QApplication::clipboard()->image().pixelColor(1, 1), QColor(Qt::blue));
    }

    // A failed load must leave the old picture, the unchanged state and the silence of the change
    // signal as they were, or a bad file could overwrite a stored picture at the next save.
    void unreadableFileKeepsThePicture() {
        testsupport::RecordingMessages messages;
        ui::PictureBox box(messages);
        QImage green(5, 5, QImage::Format_RGB32);
        green.fill(Qt::green);
        QByteArray bmp;
        {
            // The inner block ends the buffer's life before the bytes it wrote are handed to the
            // box.
            QBuffer b(&bmp);
            b.open(QIODevice::WriteOnly);
            green.save(&b, "BMP");
        }
        box.setStoredBytes(bmp);
        const QString bad = QDir(testsupport::scratchDir()).filePath("not-a-picture.bmp");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is plain text, not a bitmap");
        f.close();
        QSignalSpy changed(&box, &ui::PictureBox::pictureChanged);
        // Queued before the trigger, because the action asks for the file at once.
        messages.answerFile(bad);
        box.action(ui::PictureBox::Command::LoadFromFile)->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Error).size(), 1);
        QVERIFY2(messages.last().startsWith(QStringLiteral("Resim yüklenemedi: ")),
                 qPrintable(messages.last()));
        // The message must be longer than its fixed beginning, without tying the test to the
        // wording of the reason.
        QVERIFY(messages.last().size() >
                QStringLiteral("Resim yüklenemedi: ").size()); // the loader's own reason
        QVERIFY(changed.isEmpty());
        QVERIFY(!box.changed());
        QCOMPARE(box.image().pixelColor(2, 2), QColor(Qt::green));
    }

    void scannerAcquisitionThroughSaneTestBackend() {
        ui::SaneScanner sane;
        QString error;
        const QList<ui::Scanner::Device> devices = sane.devices(&error);
        // Prints SANE's own error when no device is found.
        QVERIFY2(!devices.isEmpty(), qPrintable(error));
        // SANE names a device as backend, colon, device, so this prefix shows that the
        // configuration written at the start is in use and no real scanner was listed.
        QVERIFY(devices.first().name.startsWith(QStringLiteral("test:")));

        testsupport::RecordingMessages messages;
        ui::PictureBox box(messages);
        box.setScanner(&sane);
        // Answers the coming source question with the first entry; it is queued ahead because the
        // single trigger below warns, asks and scans in one go.
        messages.answerChoice(0);
        QSignalSpy changed(&box, &ui::PictureBox::pictureChanged);
        // Without a chosen source the acquisition asks to choose first, then scans.
        box.action(ui::PictureBox::Command::AcquireFromScanner)->trigger();
        QVERIFY(box.scannerAvailable());
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Warning),
                 QStringList({"Lütfen önce tarayıcıyı seçiniz..."}));
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Choice), QStringList({"Tarayıcı:"}));
        QCOMPARE(messages.offeredChoices().first().size(), devices.size());
        // The entry may hold more than the name, so containing it is enough.
        QVERIFY(messages.offeredChoices().first().first().contains(devices.first().name));
        QVERIFY(box.sourceSelected());
        QCOMPARE(box.selectedSource(), devices.first().name);
        // Choosing the source does not count as a change of the picture; just the finished scan
        // does.
        QCOMPARE(changed.size(), 1);
        const QImage scanned = box.image();
        QVERIFY(!scanned.isNull());
        QVERIFY(scanned.width() > 10 && scanned.height() > 10);
        // "BM" is the signature at the start of a BMP file, so the scan is kept as a bitmap
        // whatever the scanner delivered.
        QVERIFY(box.storedBytes().startsWith("BM"));
    }

    void scannerCommandsWithoutAScanner() {
        // A scanner that exists but lists no devices, which is a different case from a box that
        // was given no scanner at all.
        struct NoScanner : ui::Scanner {
            QList<Device> devices(QString*) override { return {}; }
            QImage acquire(const QString&, QString* error) override {
                *error = QStringLiteral("yok");
                return {};
            }
        } none;
        testsupport::RecordingMessages messages;
        ui::PictureBox box(messages);
        box.setScanner(&none);
        box.action(ui::PictureBox::Command::SelectScanner)->trigger();
        box.action(ui::PictureBox::Command::AcquireFromScanner)->trigger();
        // One message per command: both end in the same notice, and none of them leaves a source
        // selected.
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Information),
                 QStringList({ui::texts::noScanner(), ui::texts::noScanner()}));
        QVERIFY(!box.scannerAvailable());
        QVERIFY(!box.sourceSelected());
    }

    void progressCancel() {
        ui::Progress progress(QStringLiteral("Mesajlar gönderiliyor"), 10);
        // True means carry on, so a caller can use the result as the condition of its loop.
        QVERIFY(progress.advance(1));
        auto* cancel = progress.dialog()->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("İptal"));
        // Enter, meant for the screen behind, does not cancel; Escape does.
        progress.dialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(progress.dialog()));
        // Both keys go to the dialog and to the button itself, since a focused button would
        // normally take Enter as a press. The casts give the list one common type.
        for (QWidget* w : {static_cast<QWidget*>(progress.dialog()), static_cast<QWidget*>(cancel)}) {
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
        }
        QVERIFY(progress.advance(2));
        QTest::keyClick(progress.dialog(), Qt::Key_Escape);
        // The call after the cancel returns false, which is how the running loop learns that it
        // has to stop.
        QVERIFY(!progress.advance(3));
        QVERIFY(progress.wasCanceled());

        // Started with a total of 0 and never advanced, to show that the button works without any
        // progress made.
        ui::Progress clicked(QStringLiteral("Liste hazırlanıyor"), 0);
        clicked.dialog()->findChild<QPushButton*>()->click();
        QVERIFY(clicked.wasCanceled());
    }
};

// Because QTest is used with widgets, this main creates a QApplication. The moc file has to be
// included below it since the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestUiWidgets)
#include "tst_uiwidgets.moc"
