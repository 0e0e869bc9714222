/*
 * Drives record screens the way a user does, with key presses, clicks and triggered commands, and
 * checks three results: the editors on screen, the dataset's state and the rows in the database.
 * Most tests build a small screen over a new database. Those that need a form of their own bind a
 * Dataset to a FormView directly, so no screen rule or command bar takes part. Messages go to a
 * recorder in most tests, and an answer has to be queued before the action that asks for it. An
 * edit moves the dataset from Browse to Edit or Insert, and posting it runs the screen's rule,
 * writes the row and returns to Browse.
 */
#include "KitTable.h"
#include "Typing.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/WhenShown.h"
#include "ui/BoxMessages.h"
#include "ui/DateEdit.h"
#include "ui/FormView.h"
#include "ui/Formats.h"
#include "ui/LengthNotice.h"
#include "ui/PictureBox.h"
#include "ui/RecordScreen.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// The data table of closingWithAPendingEditAsks has columns of these two types. QTest keeps such
// cells by their meta type, so addColumn and QFETCH need both types to be known to it.
Q_DECLARE_METATYPE(Messages::Answer)
Q_DECLARE_METATYPE(ui::Dataset::State)

using ui::Command;
using ui::Dataset;
using ui::Editor;

namespace {
// The kit's test screen: every kind of editor over KITDENEME.
class Tfrmkitdeneme : public ui::RecordScreen {
public:
    // The base class gets the table, key column, column list and order; the body then adds the
    // form, the grid and the one command that differs from the defaults. Nothing is read here:
    // rows arrive with load() or with the first show().
    Tfrmkitdeneme(QSqlDatabase database, Messages& messages)
        : RecordScreen(database, messages,
                       {.table = "KITDENEME",
                        .keyColumn = "SIRA",
                        .columns = kittable::columns(),
                        .orderBy = "SIRA",
                        .declaration = &kittable::declaration()}) {
        setWindowTitle(QStringLiteral("Deneme Kartı"));
        // Numbers a new row from the SIRA values already in the table. emptyTableStartsANewRecord
        // relies on an empty table giving 1.
        dataset().setNewKey(Dataset::nextNumberKey("KITDENEME", "SIRA"));
        // The field order matters to the tests: Enter walks it from AD to ONAY. SIRA is read-only
        // because its number comes from the new-key rule above, so numberTyping needs a form of
        // its own to type into that column.
        addForm({{.column = "SIRA", .caption = "Sıra No", .editor = Editor::Number, .readOnly = true},
                 {.column = "AD", .caption = "Adı", .upperCase = true},
                 {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
                 {.column = "TARIH", .caption = "Tarih", .editor = Editor::Date},
                 {.column = "TUR",
                  .caption = "Türü",
                  .editor = Editor::ChoiceTyping,
                  .values = {"Lazer Epilasyon", "Botox", "Kavitasyon"}},
                 {.column = "ONAY", .caption = "Onaylı", .editor = Editor::Check},
                 {.column = "NOTLAR", .caption = "Notlar", .editor = Editor::Memo},
                 {.column = "RESIM", .caption = "Resim", .editor = Editor::Picture}},
                2);
        addGrid({{.column = "SIRA", .caption = "Sıra No"},
                 {.column = "AD", .caption = "Adı"},
                 {.column = "TUTAR",
                  .caption = "Tutar",
                  .format = ui::Format::Money,
                  .summary = ui::Summary::Sum}});
        // Changes the caption and key of this one command and leaves the other defaults alone.
        // defaultCaptionsAndScreenCaptions checks both halves of that.
        setCommand(Command::Save, QStringLiteral("Kaydet"), Qt::Key_F2);
        resize(640, 560);
    }
    // Counts the calls of onNew, so a test can tell that a new record was started exactly once.
    int newRecords = 0;
    // One entry for each call of afterSave: true for an inserted row, false for an updated one. It
    // stays empty when a save is refused or finds its row gone.
    QList<bool> saves;
    // Turns the name rule off for tests that have to save an empty AD, such as
    // emptiedFieldStoresNull with the column AD.
    bool requireName = true;

protected:
    // An empty result lets the save go on; any other text is shown as the message and refuses it.
    // A NULL name reads as an empty string through toString(), so NULL and empty text are refused
    // alike.
    QString validate() override {
        return requireName && dataset().value("AD").toString().isEmpty()
                   ? QStringLiteral("Adı Alanını Boş Geçmeyiniz!")
                   : QString();
    }
    // The default goes in through the dataset and the editor has to follow it. Such a value does
    // not count as the user's edit: closingWithoutAnEditAsksNothing closes a new row holding only
    // "Botox" and expects no question.
    void onNew() override {
        ++newRecords;
        dataset().setValue("TUR", QStringLiteral("Botox"));
    }
    // Keeps the flag instead of a mere count, so that the tests can tell an insert from an update.
    void afterSave(bool inserted) override { saves.append(inserted); }
};

// The shape a plain screen takes: a table of fields, a grid, one rule.
class Tfrmgruptanim : public ui::RecordScreen {
public:
    // Unlike the screen above, this one passes no column declaration, yet screenOverAStoredTable
    // still expects the editor of GRUPAD to stop at 80 characters. Ordering by GRUPAD means that a
    // saved row can land at another position than the one it was entered at.
    Tfrmgruptanim(QSqlDatabase db, Messages& m, QWidget* parent = nullptr)
        : RecordScreen(db, m,
                       {.table = "GRUPTANIM",
                        .keyColumn = "SIRA",
                        .columns = {"SIRA", "GRUPAD", "ACIKLAMA"},
                        .orderBy = "GRUPAD"},
                       parent) {
        setWindowTitle(QStringLiteral("Uygulanan Bölge Tanımı"));
        dataset().setNewKey(ui::Dataset::nextNumberKey("GRUPTANIM", "SIRA"));
        addForm({{.column = "SIRA", .caption = "Sıra", .editor = ui::Editor::Number, .readOnly = true},
                 {.column = "GRUPAD",
                  .caption = "Adı",
                  .editor = ui::Editor::ChoiceTyping,
                  .values = {"Lazer Epilasyon", "Botox", "Genel Gider Masrafları"}},
                 {.column = "ACIKLAMA", .caption = "Açıklama"}});
        addGrid({{.column = "GRUPAD", .caption = "Adı"}, {.column = "ACIKLAMA", .caption = "Açıklama"}});
    }

protected:
    // Only GRUPAD is required. ACIKLAMA may stay empty and is then stored as NULL.
    QString validate() override {
        if (dataset().value("GRUPAD").toString().isEmpty())
            return QStringLiteral("Grup Adı Alanını Boş Geçmeyiniz!");
        return {};
    }
};

// Gives null when the editor is of another class than T, because of qobject_cast. The tests use
// the result mostly without a check, so T has to match the editor kind declared in addForm:
// QLineEdit for Money, ui::DateEdit for Date, QComboBox for ChoiceTyping.
template <typename T> T* editorOf(ui::RecordScreen& s, const char* column) {
    return qobject_cast<T*>(s.form()->editor(QString::fromLatin1(column)));
}
} // namespace

class TestRecordScreen : public QObject {
    Q_OBJECT

    int m_connection = 0;
    // The counter is raised before it is used, so the connections are called rs1, rs2 and so on,
    // and no test takes over the connection of an earlier one. A row lists SIRA, AD and TUTAR in
    // that order; columns beyond these start as NULL. Without rows the table is empty, which makes
    // load() start a new record.
    QSqlDatabase freshDb(const QList<db::Row>& rows = {}) {
        return kittable::open(QStringLiteral("rs%1").arg(++m_connection), rows);
    }

private slots:
    // Reads the bar straight after construction, with no load() or show() before it: captions and
    // keys are settled by then.
    void defaultCaptionsAndScreenCaptions() {
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(freshDb(), messages);
        QStringList captions;
        for (QAction* a : screen.commandBar()->actions())
            captions.append(a->text());
        QCOMPARE(captions, QStringList({"İlk Kayıt", "Önceki Kayıt", "Sonraki Kayıt", "Son Kayıt",
                                        "Yeni Kayıt", "Kaydet", "Üye Kaydını Sil", "Kapat"}));
        QCOMPARE(screen.action(Command::Save)->shortcut(), QKeySequence(Qt::Key_F2));
    }

    // One declaration gives the bar its order, captions and keys, the screen's own commands and a
    // report menu of the entries the screen offers. A record command it leaves out leaves the bar,
    // not its key; a declaration made again replaces the bar and the commands of the last one.
    void commandBarDeclared() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QStringList ran;
        // Makes a callback that notes its own name in ran. The list is captured by reference and
        // therefore has to outlive the screen's commands; the name is kept as a plain pointer,
        // which is fine for the string literals passed here.
        auto runs = [&ran](const char* what) {
            return [&ran, what] { ran.append(QString::fromUtf8(what)); };
        };
        // The list mixes record commands, given by their Command value, with the screen's own
        // commands, which tests find again by .name. Last stands before First on purpose, to show
        // that the bar follows the declaration and not the order of the enum. New, Save and Delete
        // are left out.
        screen.setCommands(
            {{Command::Last, "Son"},
             {Command::First, "İlk"},
             {.caption = "Yazdır", .key = Qt::Key_F9, .run = runs("Yazdır"), .name = "print"},
             {.caption = "Raporlar {Dökümler}",
              .menu = {{"Müşteri Listesi", runs("Liste")},
                       {"Onay Formu", runs("Onay"), false},
                       {"Ödeme Makbuzu", runs("Makbuz")}},
              .name = "reports"},
             {.caption = "Sms Gönder", .run = runs("Sms"), .name = "sms", .visible = false},
             {.caption = "Uygulama İşlemleri", .opensMenu = true, .name = "later", .visible = false},
             {Command::Close, "Çıkış", Qt::Key_F5}});
        // Key presses reach a shortcut only in a window that is really on screen, hence the wait
        // before F9 is tried.
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Lists the captions the user sees, left to right. Hidden actions are skipped, and for a
        // command with a menu the caption is read from its tool button, since that is where it is
        // displayed.
        auto shown = [&screen] {
            QStringList bar;
            for (QAction* a : screen.commandBar()->actions()) {
                if (!a->isVisible())
                    continue;
                auto* button = qobject_cast<QToolButton*>(screen.commandBar()->widgetForAction(a));
                bar.append(button && button->menu() ? button->text() : a->text());
            }
            return bar;
        };
        QCOMPARE(shown(), QStringList({"Son", "İlk", "Yazdır", "Raporlar {Dökümler}", "Çıkış"}));
        QCOMPARE(screen.action(Command::Close)->shortcut(), QKeySequence(Qt::Key_F5));
        // The key is added to the tooltip by the bar: the declaration gives only "Yazdır" and F9.
        QCOMPARE(screen.command("print")->toolTip(), QStringLiteral("Yazdır (F9)"));
        QStringList entries;
        for (QAction* a : screen.menu("reports")->actions())
            entries.append(a->text());
        // "Onay Formu" was declared with false as its third value, so the menu is built without it
        // instead of showing it disabled.
        QCOMPARE(entries, QStringList({"Müşteri Listesi", "Ödeme Makbuzu"}));
        screen.menu("reports")->actions().last()->trigger();
        QLineEdit* name = editorOf<QLineEdit>(screen, "AD");
        // The focus is put into a text field first, to show that F9 still runs the command while
        // the user is typing in a record.
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F9);
        QCOMPARE(ran, QStringList({"Makbuz", "Yazdır"}));
        screen.command("sms")->setVisible(true);
        // The positions are counted over visible entries: Son 0, İlk 1, Yazdır 2, Raporlar 3, so
        // the command shown now takes 4 and the later menu takes 5, both ahead of Çıkış.
        QCOMPARE(shown().value(4), QStringLiteral("Sms Gönder"));
        // A menu whose entries come later shows once it has one.
        QVERIFY(screen.menu("later")->isEmpty());
        // The menu object exists from the declaration on, even while it is empty and its command
        // is hidden, so entries can be added to it at run time.
        screen.menu("later")->addAction(QStringLiteral("Lazer Epilasyon"), &screen, runs("Lazer"));
        screen.command("later")->setVisible(true);
        QCOMPARE(shown().value(5), QStringLiteral("Uygulama İşlemleri"));
        screen.menu("later")->actions().first()->trigger();
        QCOMPARE(ran.last(), QStringLiteral("Lazer"));
        // "Kaydet" is off the bar; its key still saves.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("X"));
        QTest::keyClick(name, Qt::Key_F2);
        QCOMPARE(messages.texts(), QStringList{ui::texts::saved()});
        QCOMPARE(kittable::stored(database, "AD").value(0).value(0).toString(), QStringLiteral("ALIX"));

        // After this call the names and keys of the first declaration must be gone. The pointers
        // that command() and menu() gave earlier should not be kept across it.
        screen.setCommands(ui::shortRecordCommands());
        QCOMPARE(shown(), QStringList({"İlk", "Önce", "Sonra", "Son", "Yeni", "Kaydet", "Sil", "Çıkış"}));
        QVERIFY(!screen.command("print") && !screen.menu("reports"));
        QTest::keyClick(name, Qt::Key_F9);
        // Still the three runs from before: Makbuz, Yazdır and Lazer. F9 pressed after the new
        // declaration adds none.
        QCOMPARE(ran.size(), 3);
        QVERIFY(screen.action(Command::Close)->shortcut().isEmpty()); // declared without a key
        screen.closeDiscardingEdits();
    }

    void emptyTableStartsANewRecord() {
        QSqlDatabase database = freshDb();
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        // With no rows to show, load() itself begins the new record, which is why the state is
        // Insert and onNew has run once without any command.
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
        QCOMPARE(screen.newRecords, 1);
        QCOMPARE(editorOf<QComboBox>(screen, "TUR")->currentText(),
                 QStringLiteral("Botox")); // on-new default shown
        // The field is declared with upperCase, so the lower-case letters are turned into capitals
        // as they are typed; ş has to become Ş, which needs more than ASCII rules.
        typeText(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("şule"));
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("ŞULE")); // Turkish capitals
        screen.action(Command::Save)->trigger();
        QCOMPARE(messages.texts(), QStringList({ui::texts::saved()}));
        // A single true: the row was inserted once, and the save did not also count as an update.
        QCOMPARE(screen.saves, QList<bool>({true}));
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(editorOf<QLineEdit>(screen, "SIRA")->text(), QStringLiteral("1"));
        const QList<db::Row> rows = kittable::stored(database, "SIRA, AD, TUR, ONAY");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(1).toString(), QStringLiteral("ŞULE"));
        QCOMPARE(rows.first().at(2).toString(), QStringLiteral("Botox"));
        QVERIFY(rows.first().at(3).isNull()); // an untouched check box stays empty
    }

    void editorsEditAndNavigationPosts() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}, {3, "CAN", 30.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        // In Browse there is nothing to save, so Save is off. The first edit turns it on, as
        // checked further down.
        QVERIFY(!screen.action(Command::Save)->isEnabled());
        QCOMPARE(editorOf<QLineEdit>(screen, "TUTAR")->text(), QStringLiteral("10,00"));
        QLineEdit* amount = editorOf<QLineEdit>(screen, "TUTAR");
        // The displayed "10,00" is selected so that the typed text replaces it. Otherwise the keys
        // would be added to the old amount.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("12,5"));
        editorOf<QCheckBox>(screen, "ONAY")->click();
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        QVERIFY(screen.action(Command::Save)->isEnabled());
        screen.action(Command::Next)->trigger(); // posts the pending edit, no save message
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("VELI"));
        QVERIFY(messages.entries().isEmpty());
        // One entry and it is false: moving on saved the edit through the same path as Save, as an
        // update.
        QCOMPARE(screen.saves, QList<bool>({false}));
        const QList<db::Row> rows = kittable::stored(database, "SIRA, TUTAR, ONAY");
        QCOMPARE(rows.at(0).at(1).toDouble(), 12.5);
        // The check box writes the text "True" and not a number, so queries on ONAY have to
        // compare with that text.
        QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("True"));
        screen.action(Command::Last)->trigger();
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("CAN"));
        // On the last of the three rows there is nowhere further to go, so the command is
        // disabled.
        QVERIFY(!screen.action(Command::Next)->isEnabled());
        screen.action(Command::First)->trigger();
        QCOMPARE(editorOf<QLineEdit>(screen, "AD")->text(), QStringLiteral("ALI"));
        // A record's text shows from its beginning (a long address is read from its start).
        QCOMPARE(editorOf<QLineEdit>(screen, "AD")->cursorPosition(), 0);
        QVERIFY(editorOf<QCheckBox>(screen, "ONAY")->isChecked());
    }

    void refusedSaveKeepsTheRow() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        editorOf<QLineEdit>(screen, "AD")->clear();
        // A letter is typed and removed again so that the field ends up empty through real key
        // strokes. clear() alone changes the text from the program, and QLineEdit does not report
        // that as the user's editing.
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("x"));
        QTest::keyClick(editorOf<QLineEdit>(screen, "AD"), Qt::Key_Backspace);
        // Next has to post the edit before it moves. validate() refuses the empty name, so the
        // move is given up: the row stays 0, the state stays Edit and the table keeps "ALI".
        screen.action(Command::Next)->trigger();
        QCOMPARE(messages.texts(), QStringList({"Adı Alanını Boş Geçmeyiniz!"}));
        QCOMPARE(screen.dataset().currentRow(), 0);
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("ALI"));
    }

    // The save of a card that another workstation deleted meanwhile is never reported as saved.
    void saveOfARecordDeletedElsewhere() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        // Typing puts row 1 into Edit before it is deleted elsewhere, so the screen is holding
        // work for a row that no longer exists when Save comes.
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("CAN"));
        QString error;
        // A second connection to the same database plays the other workstation. It deletes the row
        // in a unit of work of its own and is closed before the save, so the screen learns of the
        // loss only from its own attempt to write.
        QVERIFY(db::openConnection(QStringLiteral("rs-other"), testsupport::specFor(database.databaseName()),
                                   &error));
        QVERIFY(db::runUnit(QSqlDatabase::database(QStringLiteral("rs-other")),
                            [](db::Work& w) { w.exec("DELETE FROM KITDENEME WHERE SIRA = 1"); }));
        db::closeConnection(QStringLiteral("rs-other"));
        screen.action(Command::Save)->trigger();
        // The loss is told once, as a warning. afterSave is not called, and the dataset drops the
        // row as well: one row is left and the screen stands on VELI.
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries().first().kind, testsupport::RecordingMessages::Kind::Warning);
        QVERIFY2(messages.last().contains(QStringLiteral("başka bir iş istasyonunda silinmiş")),
                 qPrintable(messages.last()));
        QVERIFY(!messages.texts().contains(ui::texts::saved()));
        QVERIFY(screen.saves.isEmpty());
        QCOMPARE(kittable::stored(database).size(), 1);
        QCOMPARE(screen.dataset().rowCount(), 1);
        QCOMPARE(screen.dataset().value("AD").toString(), QStringLiteral("VELI"));
    }

    void closingWithAPendingEditAsks_data() {
        // The last two columns tell what must hold after the answer: the name in the table and the
        // dataset's state. Typing goes to the end of "ALI", so "CAN" gives "ALICAN" when it is
        // saved, while "ALI" means that nothing was written. An empty typed text means that the
        // field is emptied, which validate() refuses.
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<QString>("typed"); // what the name field gets
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Dataset::State>("state");
        QTest::newRow("Evet saves") << Messages::Answer::Yes << "CAN" << true << "ALICAN"
                                    << Dataset::State::Browse;
        QTest::newRow("Hayır discards")
            << Messages::Answer::No << "CAN" << true << "ALI" << Dataset::State::Browse;
        QTest::newRow("Vazgeç stays with the edit")
            << Messages::Answer::Cancel << "CAN" << false << "ALI" << Dataset::State::Edit;
        // A save that the screen refuses keeps the screen open with what was typed.
        QTest::newRow("Evet with a refused save stays")
            << Messages::Answer::Yes << "" << false << "ALI" << Dataset::State::Edit;
    }
    void closingWithAPendingEditAsks() {
        QFETCH(Messages::Answer, answer);
        QFETCH(QString, typed);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        QFETCH(Dataset::State, state);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        screen.show();
        QCOMPARE(screen.dataset().rowCount(), 1); // shown: loaded
        auto* name = editorOf<QLineEdit>(screen, "AD");
        // A loaded field has its cursor at the beginning. Moving it to the end without a selection
        // makes the typed text follow the name: "ALI" and "CAN" give "ALICAN".
        name->end(false);
        if (typed.isEmpty()) {
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
        } else {
            QTest::keyClicks(name, typed);
        }
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        // The answer has to be waiting before Close is triggered, since the question is asked
        // while the command runs.
        messages.answerNext(answer);
        screen.action(Command::Close)->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Question),
                 QStringList{ui::texts::saveBeforeClosing()});
        QCOMPARE(screen.isVisible(), !closed);
        // Saving and discarding both end in Browse. After Cancel, or after a refused save, the
        // edit is still pending and the state is Edit.
        QCOMPARE(screen.dataset().state(), state);
        QCOMPARE(kittable::stored(database).first().at(1).toString(), stored);
        if (!closed)
            QCOMPARE(name->text(), typed.isEmpty() ? QString() : QStringLiteral("ALICAN"));
    }

    // With the desktop's message box: once the box is closed the focus is back in the refused
    // field, not in the field the Enter moved to.
    void refusedFieldKeepsTheFocusPastTheMessageBox() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        // The real message boxes are used here because the point is what a window opened and
        // closed on top of the form does to the focus. A recorder opens no window and could not
        // show it.
        ui::BoxMessages messages;
        Dataset ds(database, messages,
                   {.table = "KITDENEME",
                    .keyColumn = "SIRA",
                    .columns = kittable::columns(),
                    .orderBy = "SIRA",
                    .declaration = &kittable::declaration()});
        QVERIFY(ds.open());
        // AD stands second so that Enter in the amount has a field to move to; with a single field
        // the focus would have nowhere else to be.
        ui::FormView form(ds, messages,
                          {{.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
                           {.column = "AD", .caption = "Adı"}});
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* amount = qobject_cast<QLineEdit*>(form.editor("TUTAR"));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("abc"));
        int boxes = 0;
        // The field is left twice: the first refusal must not use up the check, and the focus must
        // come back the second time as well.
        for (int leave = 0; leave < 2; ++leave) {
            // Set up before the key press so that the box meets its handler whenever it appears,
            // during the key or from a later event. Without it the box would stay open and wait
            // for a user.
            whenShown<QMessageBox>([&boxes](QMessageBox* box) {
                ++boxes;
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
            });
            QTest::keyClick(amount, Qt::Key_Return);
            QTRY_COMPARE(boxes, leave + 1);
            // The field the window gives the focus to when it is active again.
            QApplication::setActiveWindow(&form);
            // Gives focus changes that are still queued time to run. Checked at once, the focus
            // could look right and be moved away a moment later.
            QTest::qWait(100);
            // Two different things are checked: which field the window remembers as its focus
            // widget, and whether that field has the keyboard focus now.
            QCOMPARE(form.focusWidget(), amount);
            QVERIFY(amount->hasFocus());
        }
        QCOMPARE(amount->text(), QStringLiteral("abc"));
        // The refused text stays in the editor only; the dataset still holds the amount that was
        // loaded.
        QCOMPARE(ds.value("TUTAR").toDouble(), 10.0);
    }

    // A refused number stores nothing, yet it is typed work: closing asks before it is lost.
    void closingWithARefusedNumberAsks() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        screen.show();
        auto* amount = editorOf<QLineEdit>(screen, "TUTAR");
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("12a"));
        // "12a" never becomes a value, so comparing the dataset with the stored row would find no
        // difference. The question on closing must therefore also look at text that an editor is
        // still holding.
        QCOMPARE(screen.dataset().value("TUTAR").toDouble(), 10.0);
        messages.answerNext(Messages::Answer::Cancel);
        screen.action(Command::Close)->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Question),
                 QStringList{ui::texts::saveBeforeClosing()});
        QVERIFY(screen.isVisible());
        QCOMPARE(amount->text(), QStringLiteral("12a"));
        // Cancel has left the screen open with the refused text in it, so it is closed here by the
        // way that asks nothing.
        screen.closeDiscardingEdits();
    }

    void closingWithoutAnEditAsksNothing() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        // The same screen is shown and closed several times below. Closing only hides it, so each
        // part goes on from the state the previous one left.
        screen.show();
        screen.action(Command::Next)->trigger(); // moving is no edit
        screen.action(Command::Close)->trigger();
        QVERIFY(!screen.isVisible());
        QVERIFY(messages.entries().isEmpty());
        // A session that ends closes without the question and forgets the edit.
        screen.show();
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("X"));
        // The typed X is dropped without a question and without a write, which is why the table is
        // compared with "ALI" afterwards.
        screen.closeDiscardingEdits();
        QVERIFY(!screen.isVisible());
        QVERIFY(messages.entries().isEmpty());
        QCOMPARE(kittable::stored(database).first().at(1).toString(), QStringLiteral("ALI"));

        // A new row holding only its defaults is no edit either; a typed value is.
        screen.show();
        screen.action(Command::New)->trigger();
        QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
        QCOMPARE(screen.dataset().value("TUR").toString(), QStringLiteral("Botox"));
        screen.action(Command::Close)->trigger();
        QVERIFY(!screen.isVisible());
        QVERIFY(messages.entries().isEmpty());
        QCOMPARE(kittable::stored(database).size(), 1);
        screen.show();
        screen.action(Command::New)->trigger();
        QTest::keyClicks(editorOf<QLineEdit>(screen, "AD"), QStringLiteral("Y"));
        // The answer No discards the new row. The table still holds one row, so starting a record
        // writes nothing until it is saved.
        messages.answerNext(Messages::Answer::No);
        screen.action(Command::Close)->trigger();
        QCOMPARE(messages.texts(testsupport::RecordingMessages::Kind::Question),
                 QStringList{ui::texts::saveBeforeClosing()});
        QCOMPARE(kittable::stored(database).size(), 1);
    }

    void deleteAsksFirst_data() {
        // Two rows are loaded and the first is current, so 2 rows left means that nothing was
        // deleted and 1 means that ALI is gone.
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("No keeps the row") << false << 2;
        QTest::newRow("Yes deletes it") << true << 1;
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(int, rowsLeft);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        // A yes-or-no question takes its queued answer as a bool, whereas the closing question,
        // which can also be cancelled, takes a Messages::Answer.
        messages.answerNext(answer);
        screen.action(Command::Delete)->trigger();
        QCOMPARE(messages.entries().size(), 1);
        QCOMPARE(messages.entries().first().kind, testsupport::RecordingMessages::Kind::Question);
        QCOMPARE(messages.last(), QStringLiteral("Bu Kayıt Silinecektir.\rDevam Etmek İsiyor musunuz ?"));
        QCOMPARE(kittable::stored(database).size(), rowsLeft);
        // Table and dataset are compared separately: a row removed from only one of them would
        // leave the screen showing something the database does not have.
        QCOMPARE(screen.dataset().rowCount(), rowsLeft);
        // After the deletion the screen moves to the row that followed, VELI. After a No it stays
        // where it was.
        QCOMPARE(screen.dataset().value("AD").toString(),
                 answer ? QStringLiteral("VELI") : QStringLiteral("ALI"));
    }

    void clearedPictureIsStoredAsNull() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        // A small picture of one colour is enough: 8 by 6 points, so the point (3, 3) read back
        // later lies well inside it.
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = QDir(testsupport::scratchDir()).filePath("red.png");
        QVERIFY(red.save(file));
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        auto* picture = editorOf<ui::PictureBox>(screen, "RESIM");
        // Stands in for the user's choice in the file dialog and has to be queued before
        // LoadFromFile, which asks for the file.
        messages.answerFile(file);
        picture->action(ui::PictureBox::Command::LoadFromFile)->trigger();
        QCOMPARE(messages.fileQuestions().size(), 1);
        QCOMPARE(messages.fileQuestions().first().kind, FileQuestion::Kind::Open);
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit); // loading puts the row in edit
        QVERIFY(picture->changed());
        QVERIFY(screen.save());
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME", {}, rows));
        const QByteArray stored = rows.first().first().toByteArray();
        QVERIFY(stored.startsWith("BM")); // kept as a Windows bitmap whatever was loaded
        QCOMPARE(QImage::fromData(stored).pixelColor(3, 3), QColor(Qt::red));

        // Clearing counts as an edit like loading does, so save() has something to write. The
        // column must then be NULL and not a byte array without content.
        picture->action(ui::PictureBox::Command::Clear)->trigger();
        QVERIFY(screen.save());
        QVERIFY(db::readRows(database, "SELECT RESIM FROM KITDENEME", {}, rows));
        QVERIFY(rows.first().first().isNull());
        QVERIFY(picture->image().isNull());
    }

    void enterMovesToTheNextFieldAndWraps() {
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(freshDb({{1, "ALI", 10.0}}), messages);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // SIRA is read-only, NOTLAR a memo, the picture takes no keys: none of them is a stop.
        const QList<QWidget*> stops = {screen.form()->editor("AD"), screen.form()->editor("TUTAR"),
                                       screen.form()->editor("TARIH"), screen.form()->editor("TUR"),
                                       screen.form()->editor("ONAY")};
        // Starts at index 0 of the stops; each Enter should reach the stop at i % 5. The steps 1
        // to 4 lead to TUTAR, TARIH, TUR and ONAY, and step 5 gives index 0, which is AD again.
        screen.form()->editor("AD")->setFocus();
        for (int i = 1; i <= stops.size(); ++i) {
            // The key goes to the widget that holds the focus and not to the editor itself, since
            // a composed editor such as the date field passes the focus to a line edit inside it.
            // For the same reason the check accepts a focus anywhere within the expected editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* expected = stops.at(i % stops.size());
            QVERIFY2(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("step %1: focus on %2")
                                    .arg(i)
                                    .arg(QApplication::focusWidget()
                                             ? QApplication::focusWidget()->metaObject()->className()
                                             : "none")));
        }
        QVERIFY(messages.entries().isEmpty()); // Enter pressed no button
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        // In the memo Enter makes a new line.
        auto* memo = editorOf<QPlainTextEdit>(screen, "NOTLAR");
        memo->setFocus();
        // Typing a, Enter, b must give one value with a line break in it, with the focus still in
        // the memo.
        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        QVERIFY(memo->hasFocus());
        QCOMPARE(screen.dataset().value("NOTLAR").toString(), QStringLiteral("a\nb"));
    }

    // A date typed into the kit's date field and the field left with Enter, then saved.
    void dateTyping_data() {
        QTest::addColumn<QDate>("before"); // null: the column is empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // after leaving the field
        QTest::addColumn<QDate>("stored");  // null: NULL in the column
        QTest::addColumn<bool>("refused");
        // A default QDate is null and invalid. It is used both for a column that starts empty and
        // for one that must end as NULL.
        const QDate none;
        const QDate day(1985, 3, 14);
        QTest::newRow("dotted into an empty field") << none << "14.03.1985"
                                                    << "14.03.1985" << day << false;
        QTest::newRow("without dots") << none << "14031985"
                                      << "14.03.1985" << day << false;
        QTest::newRow("short day and month") << none << "1.3.1985"
                                             << "01.03.1985" << QDate(1985, 3, 1) << false;
        QTest::newRow("over a date") << QDate(2020, 2, 14) << "14.03.1985"
                                     << "14.03.1985" << day << false;
        QTest::newRow("without dots over a date") << QDate(2020, 2, 14) << "14031985"
                                                  << "14.03.1985" << day << false;
        QTest::newRow("leap day") << none << "29.02.2024"
                                  << "29.02.2024" << QDate(2024, 2, 29) << false;
        // 2020 is a leap year, yet February has no 31st day. The text is neither moved to a day in
        // March nor cut back to the 29th: it is refused and the old date stays in the column.
        QTest::newRow("no such day over a date") << QDate(2020, 1, 10) << "31.02.2020"
                                                 << "31.02.2020" << QDate(2020, 1, 10) << true;
        QTest::newRow("no such day into an empty field") << none << "29.02.2021"
                                                         << "29.02.2021" << none << true;
        QTest::newRow("no such month") << none << "14.13.1985"
                                       << "14.13.1985" << none << true;
        // Eight digits without dots are read as day, month and year, as 14031985 shows. Four
        // digits are not completed with a year but refused.
        QTest::newRow("too few digits") << QDate(2020, 1, 10) << "1403"
                                        << "1403" << QDate(2020, 1, 10) << true;
        QTest::newRow("words") << none << "14 mart"
                               << "14 mart" << none << true;
        // Emptying the field is a valid entry, unlike a wrong date: no refusal, and the column
        // becomes NULL.
        QTest::newRow("emptied") << QDate(2020, 1, 10) << ""
                                 << "" << none << false;
    }
    void dateTyping() {
        QFETCH(QDate, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QDate, stored);
        QFETCH(bool, refused);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        // The starting date is written to the table before the screen loads it, so the field shows
        // it as a stored value and not as an edit.
        if (before.isValid())
            QVERIFY(db::runUnit(database,
                                [&](db::Work& w) { w.exec("UPDATE KITDENEME SET TARIH = ?", {before}); }));
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* date = editorOf<ui::DateEdit>(screen, "TARIH");
        QVERIFY(date);
        QCOMPARE(date->text(), before.isValid() ? before.toString("dd.MM.yyyy") : QString());
        date->setFocus();
        // The keys have to go to the line edit inside the date field, which also is the widget
        // that gets the focus.
        QLineEdit* line = date->editor();
        QVERIFY(line->hasFocus());
        line->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), typed); // shown as typed while typing, nothing rearranged
        QTest::keyClick(line, Qt::Key_Return);
        // Checked before the events are processed: Enter first moves on to TUR in every case, and
        // a refused date takes the focus back only through a queued event, which the next line
        // runs. Swapping the two lines would make the refused rows fail here.
        QVERIFY(editorOf<QComboBox>(screen, "TUR")->hasFocus());
        QCoreApplication::processEvents();
        QCOMPARE(date->text(), shown);
        // A refused text takes the focus back to its field, selected for the correction.
        QCOMPARE(line->hasFocus(), refused);
        QCOMPARE(line->selectedText(), refused ? typed : QString());
        const QString refusal = ui::dateRefusal(QStringLiteral("Tarih"), typed);
        QCOMPARE(messages.texts(), refused ? QStringList{refusal} : QStringList());
        // Forgets the message given on leaving the field, so that the list checked next holds only
        // what save() itself says: the same refusal again, or the saved message.
        messages.clear();
        QCOMPARE(screen.save(), !refused);
        QCOMPARE(messages.texts(), QStringList{refused ? refusal : ui::texts::saved()});
        QCOMPARE(date->text(), shown); // a refused text is never replaced
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, "SELECT TARIH FROM KITDENEME", {}, rows));
        // A NULL column turns into an invalid QDate, but so would text that is no date. The isNull
        // check that follows tells the two apart.
        QCOMPARE(rows.first().first().toDate(), stored);
        QCOMPARE(rows.first().first().isNull(), !stored.isValid());
        if (refused) // moving on is refused as well: the typed work stays on screen
            QVERIFY(!screen.dataset().next());
    }

    // Numbers stay as typed: what the column cannot hold is refused with a message naming the field
    // (on leaving it and on saving), never dropped key by key nor wrapped round to another number.
    void numberTyping_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored"); // the column afterwards
        QTest::addColumn<QString>("refusal");
        // The full message for "12a". Other rows reuse it with the typed text replaced, since only
        // the quoted part differs.
        const QString letters =
            "\"Tutar\" alanına yazılan \"12a\" bir sayı değil. Sayıyı rakamlarla, kesirini "
            "virgülle ayırarak yazınız (örneğin 1250,50).";
        QTest::newRow("amount") << "TUTAR"
                                << "1250,5" << QVariant(1250.5) << QString();
        // The point groups thousands and the comma starts the fraction, so 1.250,5 is 1250.5.
        QTest::newRow("amount grouped") << "TUTAR"
                                        << "1.250,5" << QVariant(1250.5) << QString();
        QTest::newRow("amount emptied") << "TUTAR"
                                        << "" << QVariant() << QString();
        QTest::newRow("letters") << "TUTAR"
                                 << "12a" << QVariant(10.0) << letters;
        // A point must be followed by a full group of three digits. "1.5" is not, so it is refused
        // instead of being taken for 1.5 or 15, whereas "1.500" below is accepted as 1500.
        QTest::newRow("point for comma") << "TUTAR"
                                         << "1.5" << QVariant(10.0) << QString(letters).replace("12a", "1.5");
        QTest::newRow("point as the decimal sign")
            << "TUTAR"
            << "99.99" << QVariant(10.0) << QString(letters).replace("12a", "99.99");
        QTest::newRow("point groups thousands") << "TUTAR"
                                                << "1.500" << QVariant(1500.0) << QString();
        // A whole-number field's example has no fraction.
        QTest::newRow("letters in a whole number")
            << "SIRA"
            << "abc" << QVariant(1)
            << QStringLiteral("\"Sıra No\" alanına yazılan \"abc\" bir sayı değil. Sayıyı yalnızca "
                              "rakamlarla yazınız (örneğin 18).");
        QTest::newRow("whole") << "SIRA"
                               << "7" << QVariant(7) << QString();
        // The fraction is not rounded to 2 or 3: the entry is refused and the key keeps its 1.
        QTest::newRow("fraction in a whole number")
            << "SIRA"
            << "2,5" << QVariant(1)
            << QStringLiteral("\"Sıra No\" alanına tam sayı yazılır; yazılan \"2,5\" kaydedilemez.");
        // The column holds whole numbers up to 2,147,483,647. Cut down to 32 bits, 99999999999
        // would turn into 1,215,752,191, a number that looks valid, so the entry has to be refused
        // before any conversion.
        QTest::newRow("too large for the column")
            << "SIRA"
            << "99999999999" << QVariant(1)
            << QStringLiteral("\"Sıra No\" alanına yazılan \"99999999999\" bu alana sığmaz: en çok "
                              "2.147.483.647, en az -2.147.483.647 yazılabilir.");
    }
    void numberTyping() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, refusal);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        testsupport::RecordingMessages messages;
        // A dataset and a form are built without a screen, since the test screen makes SIRA
        // read-only and would also announce a successful save.
        Dataset ds(database, messages,
                   {.table = "KITDENEME",
                    .keyColumn = "SIRA",
                    .columns = kittable::columns(),
                    .orderBy = "SIRA",
                    .declaration = &kittable::declaration()});
        QVERIFY(ds.open());
        ui::FormView form(ds, messages,
                          {{.column = "SIRA", .caption = "Sıra No", .editor = Editor::Number},
                           {.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
                           {.column = "AD", .caption = "Adı"}});
        // Bound to the same dataset as the form, so it shows whether keys typed in the field have
        // already changed the row.
        ui::DataGrid grid(ds, {{.column = "SIRA", .format = ui::Format::Number},
                               {.column = "TUTAR", .format = ui::Format::Money}});
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* edit = qobject_cast<QLineEdit*>(form.editor(column));
        edit->setFocus();
        edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed); // nothing held back while typing
        QCOMPARE(ds.state(), Dataset::State::Edit);
        // The grid beside the field shows only what the field stores: a refused text leaves the
        // row as it was, not as the keys typed before the refusal made it.
        QCOMPARE(grid.cellText(0, column),
                 ui::formatValue(stored,
                                 column == QLatin1String("TUTAR") ? ui::Format::Money : ui::Format::Number));
        // Enter moves the focus on; for a refused number it comes back through an event that is
        // processed on the next line. Only then can the message and the focus be compared.
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(edit->hasFocus(), !refusal.isEmpty()); // back to the field for the correction
        if (!refusal.isEmpty()) {
            // Leaving it again is refused again, with the same words: the focus stays.
            QTest::keyClick(edit, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(edit->hasFocus());
            // Exactly two equal messages, one for each attempt to leave the field.
            QCOMPARE(messages.texts(), QStringList(2, refusal));
            QCOMPARE(edit->text(), typed);
        }
        messages.clear();
        // post() on the dataset gives no saved message, so an accepted number leaves the list
        // empty, while a refused one is named again and stops the write.
        QCOMPARE(ds.post(), refusal.isEmpty());
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (!refusal.isEmpty())
            QCOMPARE(edit->text(), typed); // a refused text is never replaced
        QList<db::Row> rows;
        QVERIFY(db::readRows(database, QStringLiteral("SELECT %1 FROM KITDENEME").arg(column), {}, rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first().isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(rows.first().first().toDouble(), stored.toDouble());
    }

    // What a field cannot hold is refused by the field's caption (a field without one by the name
    // it was given), never by its column, and quotes no more than the start of a long value.
    void refusalsNameTheFieldAndQuoteItsStart_data() {
        // The second column holds the name that has to stand in quotes in the message: the caption
        // for TUTAR, and for the field without a caption its .name.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("named");
        QTest::newRow("a memo longer than its column") << "TUR"
                                                       << "Açıklama ve Detaylar";
        QTest::newRow("letters pasted into an amount") << "TUTAR"
                                                       << "Tutar";
    }
    void refusalsNameTheFieldAndQuoteItsStart() {
        QFETCH(QString, column);
        QFETCH(QString, named);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        testsupport::RecordingMessages messages;
        Dataset ds(database, messages,
                   {.table = "KITDENEME",
                    .keyColumn = "SIRA",
                    .columns = kittable::columns(),
                    .orderBy = "SIRA",
                    .declaration = &kittable::declaration()});
        QVERIFY(ds.open());
        ui::FormView form(
            ds, messages,
            {{.column = "TUTAR", .caption = "Tutar", .editor = Editor::Money},
             {.column = "TUR", .caption = "", .editor = Editor::Memo, .name = "Açıklama ve Detaylar"}});
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // One text serves both rows: its 15 first characters and 5000 x make 5015 characters, too
        // long for TUR and no number for TUTAR.
        const QString pasted = QStringLiteral("Uzun bir metin ") + QString(5000, QLatin1Char('x'));
        QApplication::clipboard()->setText(pasted);
        QWidget* editor = form.editor(column);
        editor->setFocus();
        // Everything in the field is selected first, so the paste replaces the old content and the
        // message can quote the pasted text from its start.
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keySequence(editor, QKeySequence::Paste);
        QVERIFY(!ds.post());
        const QString said = messages.last();
        QVERIFY2(said.contains(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(said));
        // The column name must not appear in quotes. In the row for TUTAR it differs from the
        // caption only by case, so the comparison has to stay case-sensitive.
        QVERIFY2(!said.contains(QLatin1Char('"') + column + QLatin1Char('"')), qPrintable(said));
        QVERIFY2(said.contains(ui::quotedStart(pasted)), qPrintable(said));
        // The pasted text alone has more than 5000 characters, so a message under 300 can hold
        // only its start.
        QVERIFY2(said.size() < 300, qPrintable(said));
        // Both columns are read, whichever was typed into: the amount is still 10 and TUR is still
        // NULL, so the refused post wrote nothing.
        const db::Row stored = kittable::stored(database, "TUTAR, TUR").value(0);
        QCOMPARE(stored.value(0).toDouble(), 10.0);
        QVERIFY(stored.value(1).isNull());
    }

    // A text field takes no more than its column holds, and says so when a key or a paste is held back.
    void textLengthIsTold() {
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(freshDb({{1, "ALI", 10.0}}), messages);
        screen.show();
        auto* name = editorOf<QLineEdit>(screen, "AD");
        // The notice is a child of the line edit, which is how it can be found here without the
        // form offering it. It is not there in a field without a length limit to tell, so the
        // pointer is checked.
        auto* notice = name->findChild<ui::LengthNotice*>();
        QVERIFY(notice);
        name->selectAll();
        QTest::keyClicks(name, "ABCDEFGHIJ");
        QCOMPARE(notice->lastNotice(), QString()); // ten letters fit
        // The eleventh letter is the first that does not fit: the text stays at ten letters and
        // the notice names the field by its caption and states the limit.
        QTest::keyClicks(name, "K");
        QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(notice->lastNotice(),
                 QStringLiteral("\"Adı\" alanı en çok 10 karakter alır; fazlası yazılamaz."));
        name->clear();
        // 15 characters for a field that takes 10: the paste is cut to its first ten characters
        // instead of being dropped whole, and the notice has to appear for it too.
        QApplication::clipboard()->setText(QStringLiteral("ÇOK UZUN BİR AD"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text().size(), 10);
        QVERIFY(!notice->lastNotice().isEmpty());
    }

    void dateCalendarOpensAtTheFieldsDate() {
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}, {2, "VELI", 20.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            // Only row 1 gets a date. Row 2 keeps its NULL for the second half of the test, where
            // the calendar has no date to open at.
            w.exec("UPDATE KITDENEME SET TARIH = ? WHERE SIRA = 1", {QDate(1985, 3, 14)});
        }));
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        screen.show();
        auto* date = editorOf<ui::DateEdit>(screen, "TARIH");
        date->showCalendar();
        QVERIFY(date->isCalendarVisible());
        QCOMPARE(date->calendar()->selectedDate(), QDate(1985, 3, 14));
        QCOMPARE(date->calendar()->yearShown(), 1985);
        // The pictures go into a folder beside the test program, which is created when it is
        // missing. They are written for a person to look at; the test checks only that saving them
        // worked.
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
        QDir().mkpath(dir);
        QVERIFY(ui::saveScreenshot(date->calendar()->window(),
                                   QDir(dir).filePath("tst_recordscreen_calendar.png")));
        // Picking a day closes the calendar and writes the date through to the field and the
        // dataset, but not to the table: that takes the save() below.
        date->pick(QDate(1985, 3, 20));
        QVERIFY(!date->isCalendarVisible());
        QCOMPARE(date->text(), QStringLiteral("20.03.1985"));
        QCOMPARE(screen.dataset().value("TARIH").toDate(), QDate(1985, 3, 20));
        QVERIFY(screen.save());
        screen.action(Command::Next)->trigger(); // an empty date: the calendar opens at today
        QCOMPARE(date->text(), QString());
        date->showCalendar();
        QCOMPARE(date->calendar()->selectedDate(), QDate::currentDate());
        // Closing the calendar without a pick must not put the day it opened at into the record,
        // so the state stays Browse.
        date->hideCalendar();
        QCOMPARE(screen.dataset().state(), Dataset::State::Browse);
        QCOMPARE(kittable::stored(database, "TARIH").first().first().toDate(), QDate(1985, 3, 20));
    }

    // Every kind of typed field, emptied by the user, stores NULL (not an empty text or a zero).
    void emptiedFieldStoresNull_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("text") << "AD";
        QTest::newRow("money") << "TUTAR";
        QTest::newRow("date") << "TARIH";
        QTest::newRow("choice with typing") << "TUR";
        QTest::newRow("memo") << "NOTLAR";
    }
    void emptiedFieldStoresNull() {
        QFETCH(QString, column);
        QSqlDatabase database = freshDb({{1, "ALI", 10.0}});
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            // Fills the columns that freshDb leaves NULL. Without this an emptied field could pass
            // only because its column had been empty from the beginning.
            w.exec("UPDATE KITDENEME SET TARIH = ?, TUR = 'Botox', NOTLAR = 'not'", {QDate(2024, 3, 7)});
        }));
        testsupport::RecordingMessages messages;
        Tfrmkitdeneme screen(database, messages);
        // The data row that empties AD would otherwise be refused by validate() and never reach
        // the table.
        screen.requireName = false;
        QVERIFY(screen.load());
        QWidget* editor = screen.form()->editor(column);
        // The date field and the combo box take their text in an inner line edit, so the keys are
        // sent there; the other editors take them directly.
        QWidget* typing = editor;
        if (auto* date = qobject_cast<ui::DateEdit*>(editor))
            typing = date->editor();
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            typing = combo->lineEdit();
        // The content is removed with keys and not with clear(), so that the editor treats it as
        // the user's edit and the dataset goes to Edit.
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(typing, Qt::Key_Delete);
        QCOMPARE(screen.dataset().state(), Dataset::State::Edit);
        QVERIFY(screen.save());
        QList<db::Row> rows;
        // A column name cannot be bound as a parameter, so it is put into the statement as text;
        // it comes from the fixed list in the data function.
        QVERIFY(db::readRows(database, QStringLiteral("SELECT %1 FROM KITDENEME").arg(column), {}, rows));
        QVERIFY2(rows.first().first().isNull(), qPrintable(rows.first().first().toString()));
    }

    void screenOverAStoredTable() {
        // Takes its database from the shared test support instead of the kit table, because
        // GRUPTANIM is not part of the latter. The connection name comes from the same counter, so
        // it cannot clash with one from freshDb.
        QSqlDatabase database = testsupport::openFreshDatabase(QStringLiteral("rs%1").arg(++m_connection));
        testsupport::RecordingMessages messages;
        Tfrmgruptanim screen(database, messages);
        QVERIFY(screen.load());
        QCOMPARE(screen.dataset().state(), Dataset::State::Insert);
        // The result is not looked at here; the refusal shows in the message that follows. The
        // record stays in Insert and is completed and saved below.
        screen.save();
        QCOMPARE(messages.texts(), QStringList({"Grup Adı Alanını Boş Geçmeyiniz!"}));
        auto* name = editorOf<QComboBox>(screen, "GRUPAD");
        QCOMPARE(name->lineEdit()->maxLength(), 80); // the declared length of GRUPTANIM.GRUPAD
        // Index 1 is "Botox" in the list of values that the screen declares; that is the text
        // expected in the stored row.
        name->setCurrentIndex(1);
        typeText(editorOf<QLineEdit>(screen, "ACIKLAMA"), QStringLiteral("Yüz bölgesi"));
        messages.clear();
        QVERIFY(screen.save());
        QCOMPARE(messages.texts(), QStringList({ui::texts::saved()}));
        screen.newRecord();
        // A text outside the list has to be accepted, since the editor offers choices but also
        // allows typing.
        name->setEditText(QStringLiteral("Akapunktur"));
        QVERIFY(screen.save());
        QList<db::Row> rows;
        QVERIFY(
            db::readRows(database, "SELECT SIRA, GRUPAD, ACIKLAMA FROM GRUPTANIM ORDER BY SIRA", {}, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), db::Row({1, QStringLiteral("Botox"), QStringLiteral("Yüz bölgesi")}));
        QCOMPARE(rows.at(1).at(1).toString(), QStringLiteral("Akapunktur"));
        // ACIKLAMA was not touched in the second record, so it is stored as NULL, and the text of
        // the first record has not been carried over.
        QVERIFY(rows.at(1).at(2).isNull());
        QCOMPARE(screen.dataset().value("GRUPAD").toString(), QStringLiteral("Akapunktur"));
        QCOMPARE(screen.dataset().currentRow(), 0); // ordered by GRUPAD: Akapunktur before Botox
    }

    void screenshot() {
        testsupport::RecordingMessages messages;
        QSqlDatabase database = freshDb({{1, "ALI", 1250.5}, {2, "VELI", 20.0}});
        // Fills several kinds of fields in the first row, which is the one on screen after load(),
        // so that the picture shows them with content.
        QVERIFY(db::runUnit(database, [](db::Work& w) {
            w.exec("UPDATE KITDENEME SET TARIH = ?, TUR = ?, NOTLAR = ? WHERE SIRA = 1",
                   {QDate(2024, 3, 7), QStringLiteral("Lazer Epilasyon"), QStringLiteral("İlk seans")});
        }));
        Tfrmkitdeneme screen(database, messages);
        QVERIFY(screen.load());
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
        QDir().mkpath(dir);
        QVERIFY(ui::saveScreenshot(&screen, QDir(dir).filePath("tst_recordscreen.png")));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots above. The test
// class has Q_OBJECT in a .cpp file, so its moc output has to be included after it; otherwise the
// class would lack its meta object when linking.
QTEST_MAIN(TestRecordScreen)
#include "tst_recordscreen.moc"
